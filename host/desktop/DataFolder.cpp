/*
 * Works in two steps: fromProcess() collects what the session says, and defaultFor() builds the
 * path from those values alone, without looking at the process or the disk. It does not create the
 * folder.
 */
#include "DataFolder.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeOfAccount() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to name. The entry's strings lie in this buffer, so
    // pw_dir is returned as a copy.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

DataFolder::Environment DataFolder::Environment::fromProcess() {
    Environment env;
    env.xdgDataHome = variable("XDG_DATA_HOME");
    env.home = variable("HOME");
    if (env.home.empty()) env.accountHome = homeOfAccount();
    return env;
}

std::string DataFolder::defaultFor(const Environment& env) {
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') return env.xdgDataHome + "/" + kName;
    const std::string& home = !env.home.empty() ? env.home : env.accountHome;
    if (home.empty()) return {};
    return home + "/.local/share/" + kName;
}
