#pragma once
#include <functional>
#include <string>
#include <vector>

namespace gv {

// Static calls into the host's Java side. Off Android-like hosts nothing answers: the call is
// recorded (the automation dump's "host" list) and reported as not found.
class HostBridge {
public:
    static HostBridge& instance();
    // A host that can call static methods installs this (the JNI host does). It returns true
    // when the class and method were found and the call was made.
    using StaticIntCall = std::function<bool(const std::string& cls, const std::string& method,
                                             const std::string& signature, int arg)>;
    void setStaticIntCall(StaticIntCall call) { call_ = std::move(call); }
    bool callStaticVoidIntMethod(const std::string& cls, const std::string& method,
                                 const std::string& signature, int arg);
    std::vector<int> takeRecorded();            // codes since the last take
    const std::vector<int>& allRecorded() const { return all_; }

private:
    StaticIntCall call_;
    std::vector<int> pending_, all_;
};

}  // namespace gv
