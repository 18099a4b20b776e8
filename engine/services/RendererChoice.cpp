/*
 * Chooses between GL ES and software drawing and words the reason for it. decide makes no GL
 * calls: it goes by the mode asked for and the renderer's name, where an empty name means there is
 * no context. In auto mode a name that betrays a CPU rasterizer turns GL down.
 */
#include "gv/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace gv {
namespace {

// GL_RENDERER words of the rasterizers that run on the CPU.
const char* const kSoftwareRasterizers[] = {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"};

std::string lowered(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool RendererChoice::parse(const std::string& text, Mode& out) {
    // Case counts: "GL" is refused. On false, out keeps what the caller had in it.
    if (text == "auto") out = Mode::Auto;
    else if (text == "gl") out = Mode::Gl;
    else if (text == "software") out = Mode::Software;
    else return false;
    return true;
}

const char* RendererChoice::name(Mode mode) {
    switch (mode) {
    case Mode::Auto: return "auto";
    case Mode::Gl: return "gl";
    case Mode::Software: return "software";
    }
    // For a value outside the enumerators.
    return "auto";
}

bool RendererChoice::isSoftwareRasterizer(const std::string& glRenderer) {
    const std::string text = lowered(glRenderer);
    // A part of the name is enough: "llvmpipe (LLVM)" matches.
    return std::any_of(std::begin(kSoftwareRasterizers), std::end(kSoftwareRasterizers),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

RendererChoice RendererChoice::decide(Mode mode, const std::string& glRenderer, const std::string& why) {
    RendererChoice choice;
    // With why "no display" this reads "no GL ES context (no display)".
    const std::string noGl = "no GL ES context" + (why.empty() ? std::string() : " (" + why + ")");
    switch (mode) {
    case Mode::Software:
        choice.reason = "Renderer: software (asked for)";
        break;
    case Mode::Gl:
        // Asked for by name, GL is taken even on a CPU rasterizer; only a missing context leads to
        // software.
        choice.gl = !glRenderer.empty();
        choice.reason = choice.gl ? "Renderer: gles2 on " + glRenderer + " (asked for)"
                                  : "Renderer: software (gl asked for, but " + noGl + ")";
        break;
    case Mode::Auto:
        if (glRenderer.empty()) {
            choice.reason = "Renderer: software (auto: " + noGl + ")";
        } else if (isSoftwareRasterizer(glRenderer)) {
            choice.reason = "Renderer: software (auto: GL is " + glRenderer + ", which draws on the CPU)";
        } else {
            choice.gl = true;
            choice.reason = "Renderer: gles2 (auto: GL is " + glRenderer + ", a graphics device)";
        }
        break;
    }
    return choice;
}

}  // namespace gv
