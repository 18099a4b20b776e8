#pragma once
#include <memory>
#include <string>

#include "backends/gles2/Gles2Renderer.h"
#include "gv/Image.h"

namespace gv {

// GL ES 2 with no display: an EGL pbuffer on Mesa's surfaceless platform (llvmpipe where there
// is no graphics device), with the GLES2 renderer drawing into it. For screenshots and for
// checking the GL path where no window can open, CI included.
class EglOffscreen {
public:
    // nullptr, with `error` saying why, when no such context can be made.
    static std::unique_ptr<EglOffscreen> open(int width, int height, std::string& error);
    // GL_RENDERER of a small such context, made in a child process of its own: the driver it
    // loads (Mesa's llvmpipe maps some 55 MiB) never comes into this process, which may draw
    // without it. Empty, with `error` saying why, when there is no context to be had (or no
    // answer within kProbeMilliseconds).
    static std::string probeDriver(std::string& error);
    static constexpr int kProbeMilliseconds = 10000;
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    Gles2Renderer& renderer() { return *renderer_; }
    // Makes this context current again (after another one was).
    bool makeCurrent();
    // Throws the context away and makes a new one, as a phone does when it gives the game a
    // new surface: the renderer is told (Gles2Renderer::contextLost) and uploads again. With
    // tellRenderer false the caller tells it, later (a host that hears of the surface late).
    bool replaceContext(std::string& error, bool tellRenderer = true);
    // Sends the frame and waits until the GPU has drawn it (for measurements).
    void finish();
    // The last frame drawn (RGBA, top row first); waits for the GPU.
    Image capture();
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& glRenderer() const { return glRenderer_; }

private:
    EglOffscreen() = default;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string glRenderer_;
    std::unique_ptr<Gles2Renderer> renderer_;
};

}  // namespace gv
