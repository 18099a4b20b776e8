#pragma once
#include <memory>
#include <string>

#include "gv/RendererChoice.h"
#include "gv/Image.h"
#include "gv/Renderer.h"

namespace gv {

class EglOffscreen;
class OffscreenRenderer;

// Where the headless runner draws its screenshots: SDL's software renderer on a picture in
// memory, or GL ES 2 through EGL, as `--renderer` decides (auto: GL only on a graphics device).
// The runner gets one from the module that holds these renderers (loaded at its first
// screenshot), so it calls it only through the virtual functions.
class OffscreenTarget {
public:
    // Never nullptr while the software renderer can be made; `choice.reason` is for the log.
    static std::unique_ptr<OffscreenTarget> open(RendererChoice::Mode mode, int width, int height,
                                                 RendererChoice& choice);
    virtual ~OffscreenTarget();

    virtual Renderer& renderer();
    // Draws the running scene and returns its pixels (RGBA, top row first).
    virtual Image drawScene();
    // Draws the running scene and writes it as a PNG; false, with `error`, when it cannot.
    virtual bool saveScene(const std::string& path, std::string& error);
    virtual bool isGl() const { return gl_ != nullptr; }

private:
    OffscreenTarget() = default;
    std::unique_ptr<OffscreenRenderer> software_;
    std::unique_ptr<EglOffscreen> gl_;
};

}  // namespace gv
