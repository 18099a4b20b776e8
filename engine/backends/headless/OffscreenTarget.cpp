/*
 * Draws the Director's running scene into an offscreen renderer and returns or saves the picture.
 * OffscreenTarget::open() settles once between GL and software, and later drawScene() calls follow
 * that choice through useGl. Renderers are kept in maps by scale, so a scale drawn again reuses
 * its renderer and what that has uploaded. saveScene() is drawScene() followed by PngFile.
 */
#include "backends/headless/OffscreenTarget.h"

#include <algorithm>
#include <map>

#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/PngFile.h"
#include "gv/Director.h"

namespace gv {
namespace {

// One of the two renderers, a target of each scale made at its first screenshot.
class Target : public OffscreenTarget {
public:
    Target(int width, int height) : width_(width), height_(height) {}

    std::map<int, std::unique_ptr<OffscreenRenderer>> software;
    std::map<int, std::unique_ptr<EglOffscreen>> gl;
    bool useGl = false;

    Image drawScene(int scale) override {
        scale = std::clamp(scale, 1, Director::kMaxArtScale);
        const int w = width_ * scale, h = height_ * scale;
        Director& director = Director::instance();
        // Set before every draw, since the previous screenshot may have had another scale: 800 x
        // 480 at scale 2 needs an output of 1600 x 960.
        director.setOutputSize({static_cast<float>(w), static_cast<float>(h)});
        if (useGl) {
            std::unique_ptr<EglOffscreen>& target = gl[scale];
            std::string why;
            // A failed open leaves the entry null, so the next screenshot at this scale tries
            // again.
            if (!target) target = EglOffscreen::open(w, h, why);
            if (!target) return {};
            // Each scale has its own EGL context, and the last one drawn or opened may belong to
            // another scale.
            target->makeCurrent();
            director.drawScene(target->renderer());
            return target->capture();
        }
        std::unique_ptr<OffscreenRenderer>& target = software[scale];
        if (!target) target = std::make_unique<OffscreenRenderer>(w, h);
        // Unlike the GL entry, a refused software target stays in the map, so later calls at this
        // scale return an empty picture without a new attempt.
        if (!target->ok()) return {};
        director.drawScene(*target);
        return target->capture();
    }

    bool saveScene(const std::string& path, int scale, std::string& error) override {
        const Image picture = drawScene(scale);
        if (picture.empty()) {
            error = "the picture could not be drawn at scale " + std::to_string(scale);
            return false;
        }
        return PngFile::write(picture, path, error);
    }

    bool isGl() const override { return useGl; }

private:
    int width_, height_;
};

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::open(RendererChoice::Mode mode, int width, int height,
                                                       RendererChoice& choice) {
    auto target = std::make_unique<Target>(width, height);
    if (mode != RendererChoice::Mode::Software) {
        std::string why;
        std::unique_ptr<EglOffscreen> gl = EglOffscreen::open(width, height, why);
        // The driver's name is known only from a context that really opened; without one, decide()
        // gets an empty name and the reason in `why`.
        choice = RendererChoice::decide(mode, gl ? gl->glRenderer() : std::string(), why);
        if (choice.gl) {
            // The context opened to learn the driver becomes the scale 1 target, so it isn't made
            // twice. If software is chosen, it is destroyed at the end of this block.
            target->gl[1] = std::move(gl);
            target->useGl = true;
        }
    } else {
        choice = RendererChoice::decide(mode, {});
    }
    if (!target->useGl) {
        target->software[1] = std::make_unique<OffscreenRenderer>(width, height);
        if (!target->software[1]->ok()) return nullptr;
    }
    return target;
}

}  // namespace gv
