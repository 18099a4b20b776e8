#include "WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kModuleFile = "libgrillvane_window.so";
constexpr const char* kEntry = "grillvane_run_window";

}  // namespace

std::string WindowModule::find() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const auto& candidate : {exe.parent_path() / kModuleFile, exe.parent_path() / ".." / "lib" / "grillvane" / kModuleFile})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    return {};
}

int WindowModule::run(const WindowOptions& options) {
    const std::string file = find();
    if (file.empty()) {
        std::fprintf(stderr, "grillvane: the window module %s is not beside the program\n", kModuleFile);
        return 1;
    }
    // Its symbols stay its own; what it needs of the engine and the game comes from the program.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "grillvane: the window module does not load: %s\n", ::dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<int (*)(const WindowOptions*)>(::dlsym(module, kEntry));
    if (!entry) {
        std::fprintf(stderr, "grillvane: the window module has no %s\n", kEntry);
        ::dlclose(module);
        return 1;
    }
    // Stays loaded to the end: SDL and the mixer register exit handlers of their own.
    return entry(&options);
}
