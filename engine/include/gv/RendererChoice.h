#pragma once
#include <string>

namespace gv {

// Which renderer draws: GL ES 2 where the GL driver is a real device, the software
// renderer where GL would itself be drawn in software on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader), which costs several times what the software renderer does.
class RendererChoice {
public:
    enum class Mode { Auto, Gl, Software };
    // "auto", "gl" or "software"; false for anything else.
    static bool parse(const std::string& text, Mode& out);
    static const char* name(Mode mode);
    // Whether the GL_RENDERER string names a rasterizer that runs on the CPU.
    static bool isSoftwareRasterizer(const std::string& glRenderer);
    // The choice for `mode`. `glRenderer` is the GL_RENDERER string of the context that would
    // draw, empty when no GL ES context could be made (`why` then says why). `reason` is the
    // line for the log, e.g. "Renderer: software (auto: GL is llvmpipe (LLVM 15.0.6, 256 bits),
    // which draws on the CPU)".
    static RendererChoice decide(Mode mode, const std::string& glRenderer, const std::string& why = {});

    bool gl = false;
    std::string reason;
};

}  // namespace gv
