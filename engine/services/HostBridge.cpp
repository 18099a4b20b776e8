#include "gv/HostBridge.h"

namespace gv {

bool HostBridge::callStaticVoidIntMethod(const std::string& cls, const std::string& method,
                                         const std::string& signature, int arg) {
    // Every code the game sends is kept, answered or not, so the dump shows what the host heard.
    pending_.push_back(arg);
    all_.push_back(arg);
    if (!call_) return false;
    return call_(cls, method, signature, arg);
}

std::vector<int> HostBridge::takeRecorded() {
    std::vector<int> out;
    out.swap(pending_);
    return out;
}

}  // namespace gv
