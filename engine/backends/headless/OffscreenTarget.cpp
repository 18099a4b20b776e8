#include "backends/headless/OffscreenTarget.h"

#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/PngFile.h"
#include "gv/Director.h"

namespace gv {

std::unique_ptr<OffscreenTarget> OffscreenTarget::open(RendererChoice::Mode mode, int width, int height,
                                                       RendererChoice& choice) {
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    if (mode != RendererChoice::Mode::Software) {
        std::string why;
        std::unique_ptr<EglOffscreen> gl = EglOffscreen::open(width, height, why);
        choice = RendererChoice::decide(mode, gl ? gl->glRenderer() : std::string(), why);
        if (choice.gl) target->gl_ = std::move(gl);
    } else {
        choice = RendererChoice::decide(mode, {});
    }
    if (!target->gl_) {
        target->software_ = std::make_unique<OffscreenRenderer>(width, height);
        if (!target->software_->ok()) return nullptr;
    }
    return target;
}

OffscreenTarget::~OffscreenTarget() = default;

Renderer& OffscreenTarget::renderer() {
    if (gl_) return gl_->renderer();
    return *software_;
}

Image OffscreenTarget::drawScene() {
    if (gl_) {
        gl_->makeCurrent();
        Director::instance().drawScene(gl_->renderer());
        return gl_->capture();
    }
    Director::instance().drawScene(*software_);
    return software_->capture();
}

bool OffscreenTarget::saveScene(const std::string& path, std::string& error) {
    return PngFile::write(drawScene(), path, error);
}

}  // namespace gv
