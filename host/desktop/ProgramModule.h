#pragma once
#include <string>

// A module of the program's own (a shared object beside it, else where the install put it), loaded
// only when the run needs what it holds: the window, or the offscreen renderers. Its symbols
// stay its own; what it needs of the engine and the game comes from the program. Once loaded
// it stays loaded to the end (SDL registers exit handlers of its own).
class ProgramModule {
public:
    // The module's path; empty when it is in neither place.
    static std::string find(const std::string& fileName);
    // The address of `entry` in the module, loading it the first time; nullptr, with `error`
    // saying why, when it cannot.
    static void* entry(const std::string& fileName, const char* entry, std::string& error);
};
