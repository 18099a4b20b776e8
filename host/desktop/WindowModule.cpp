/*
 * Forwards each call to a C entry point that ProgramModule looks up by name in the window's shared
 * library. Failures come back as text: the lookup fills the reason itself, while an entry point
 * writes its own into a fixed buffer that is then copied to the caller's string.
 */
#include "WindowModule.h"

#include <cstdio>

#include "ProgramModule.h"

namespace {

constexpr const char* kModuleFile = "libgrillvane_window.so";
constexpr const char* kRunEntry = "grillvane_run_window";
constexpr const char* kDisplayEntry = "grillvane_window_display";
constexpr const char* kTellEntry = "grillvane_tell_player";
constexpr unsigned long kReasonBytes = 512;

}  // namespace

std::string WindowModule::find() { return ProgramModule::find(kModuleFile); }

WindowModule::Display WindowModule::display(std::string& why) {
    // The lookup is untyped, so the cast must match the entry's declaration in the header; the
    // compiler cannot check it.
    auto entry = reinterpret_cast<int (*)(char*, unsigned long)>(ProgramModule::entry(kModuleFile, kDisplayEntry, why));
    if (!entry) return Display::ModuleMissing;
    char reason[kReasonBytes] = {};
    if (entry(reason, sizeof reason)) return Display::Reachable;
    why = reason;
    return Display::None;
}

int WindowModule::run(const WindowOptions& options) {
    std::string error;
    auto entry = reinterpret_cast<int (*)(const WindowOptions*)>(ProgramModule::entry(kModuleFile, kRunEntry, error));
    if (!entry) {
        std::fprintf(stderr, "grillvane: %s\n", error.c_str());
        return 1;
    }
    // The options cross by pointer, so the program and the module must be built with the same
    // WindowOptions layout.
    return entry(&options);
}

bool WindowModule::tell(const std::string& text, std::string& why) {
    auto entry = reinterpret_cast<int (*)(const char*, char*, unsigned long)>(
        ProgramModule::entry(kModuleFile, kTellEntry, why));
    if (!entry) return false;
    char reason[kReasonBytes] = {};
    if (entry(text.c_str(), reason, sizeof reason)) return true;
    why = reason;
    return false;
}
