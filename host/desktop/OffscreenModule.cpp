/*
 * Makes an offscreen renderer through a function looked up in the module at run time, so the
 * calling program needs no link to it.
 */
#include "OffscreenModule.h"

#include "ProgramModule.h"
#include "backends/headless/OffscreenTarget.h"

namespace {

constexpr const char* kModuleFile = "libgrillvane_offscreen.so";
constexpr const char* kEntry = "grillvane_open_offscreen";

}  // namespace

std::unique_ptr<gv::OffscreenTarget> OffscreenModule::open(gv::RendererChoice::Mode mode, int width, int height,
                                                           gv::RendererChoice& choice, std::string& error) {
    // decltype takes the signature from the header's declaration without referring to the function
    // itself, which would need linking.
    auto entry = reinterpret_cast<decltype(&grillvane_open_offscreen)>(ProgramModule::entry(kModuleFile, kEntry, error));
    if (!entry) return nullptr;
    std::unique_ptr<gv::OffscreenTarget> target(entry(static_cast<int>(mode), width, height, &choice));
    if (!target) error = "the offscreen renderer could not be created";
    return target;
}
