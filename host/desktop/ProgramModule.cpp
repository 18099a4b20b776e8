/*
 * Finds a shared object by the running program's own location and hands out the address of one
 * symbol in it.
 */
#include "ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

std::string ProgramModule::find(const std::string& fileName) {
    std::error_code ec;
    // The link names the running executable itself, so neither the working directory nor the way
    // the program was called matters.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const auto& candidate : {exe.parent_path() / fileName, exe.parent_path() / GV_MODULES_FROM_PROGRAM / fileName})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    return {};
}

void* ProgramModule::entry(const std::string& fileName, const char* entry, std::string& error) {
    const std::string file = find(fileName);
    if (file.empty()) {
        error = "the module " + fileName + " is not beside the program";
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call. A module already loaded gives the same handle again.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = std::string("the module ") + fileName + " does not load: " + ::dlerror();
        return nullptr;
    }
    void* address = ::dlsym(module, entry);
    if (!address) {
        error = "the module " + fileName + " has no " + entry;
        ::dlclose(module);
    }
    return address;
}
