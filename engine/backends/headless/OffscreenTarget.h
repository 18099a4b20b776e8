#pragma once
#include <memory>
#include <string>

#include "gv/Image.h"
#include "gv/RendererChoice.h"

namespace gv {

// Where the headless runner draws its screenshots: SDL's software renderer on a picture in
// memory, or GL ES 2 through EGL, as `--renderer` decides (auto: GL only on a graphics device).
// The runner gets one from the module that holds these renderers (loaded at its first
// screenshot): an interface of pure virtual functions, so the program needs none of its code.
class OffscreenTarget {
public:
    // Never nullptr while the software renderer can be made; `choice.reason` is for the log.
    // `width` x `height` is the picture at scale 1.
    static std::unique_ptr<OffscreenTarget> open(RendererChoice::Mode mode, int width, int height,
                                                 RendererChoice& choice);
    virtual ~OffscreenTarget() = default;

    // Draws the running scene at `scale` (1 to Director::kMaxArtScale) times the size of scale 1, for that
    // many pixels a design point (the Director's output: that scale's art, text rasterised at
    // it), and returns its pixels (RGBA, top row first).
    virtual Image drawScene(int scale) = 0;
    // The same, written as a PNG; false, with `error`, when it cannot.
    virtual bool saveScene(const std::string& path, int scale, std::string& error) = 0;
    virtual bool isGl() const = 0;
};

}  // namespace gv
