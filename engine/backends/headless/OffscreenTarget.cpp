#include "backends/headless/OffscreenTarget.h"

#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/PngFile.h"
#include "gv/Director.h"

namespace gv {
namespace {

// One of the two renderers, made at open.
class Target : public OffscreenTarget {
public:
    std::unique_ptr<OffscreenRenderer> software;
    std::unique_ptr<EglOffscreen> gl;

    Renderer& renderer() override {
        if (gl) return gl->renderer();
        return *software;
    }

    Image drawScene() override {
        if (gl) {
            gl->makeCurrent();
            Director::instance().drawScene(gl->renderer());
            return gl->capture();
        }
        Director::instance().drawScene(*software);
        return software->capture();
    }

    bool saveScene(const std::string& path, std::string& error) override {
        return PngFile::write(drawScene(), path, error);
    }

    bool isGl() const override { return gl != nullptr; }
};

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::open(RendererChoice::Mode mode, int width, int height,
                                                       RendererChoice& choice) {
    auto target = std::make_unique<Target>();
    if (mode != RendererChoice::Mode::Software) {
        std::string why;
        std::unique_ptr<EglOffscreen> gl = EglOffscreen::open(width, height, why);
        choice = RendererChoice::decide(mode, gl ? gl->glRenderer() : std::string(), why);
        if (choice.gl) target->gl = std::move(gl);
    } else {
        choice = RendererChoice::decide(mode, {});
    }
    if (!target->gl) {
        target->software = std::make_unique<OffscreenRenderer>(width, height);
        if (!target->software->ok()) return nullptr;
    }
    return target;
}

}  // namespace gv
