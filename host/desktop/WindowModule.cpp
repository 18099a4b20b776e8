/*
 * Finds the window's shared module at run time, loads it and passes the options to its entry
 * point.
 */
#include "WindowModule.h"

#include <cstdio>

#include "ProgramModule.h"

namespace {

constexpr const char* kModuleFile = "libgrillvane_window.so";
constexpr const char* kEntry = "grillvane_run_window";

}  // namespace

std::string WindowModule::find() { return ProgramModule::find(kModuleFile); }

int WindowModule::run(const WindowOptions& options) {
    std::string error;
    // A lookup by name carries no type, so this cast must match the header's extern "C"
    // declaration.
    auto entry = reinterpret_cast<int (*)(const WindowOptions*)>(ProgramModule::entry(kModuleFile, kEntry, error));
    if (!entry) {
        std::fprintf(stderr, "grillvane: %s\n", error.c_str());
        return 1;
    }
    return entry(&options);
}
