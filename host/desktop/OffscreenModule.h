#pragma once
#include <memory>
#include <string>

#include "gv/RendererChoice.h"

namespace gv {
class OffscreenTarget;
}

// The offscreen renderers (SDL's software renderer, GL ES through EGL) live in a module of
// their own, libgrillvane_offscreen.so, loaded at a run's first screenshot: a run that takes
// none maps neither SDL nor GL.
class OffscreenModule {
public:
    // A target as gv::OffscreenTarget::open makes it; nullptr, with `error` saying why, when
    // the module does not load or no renderer can be made.
    static std::unique_ptr<gv::OffscreenTarget> open(gv::RendererChoice::Mode mode, int width, int height,
                                                     gv::RendererChoice& choice, std::string& error);
};

// The module's one entry point: gv::OffscreenTarget::open; the caller owns the target.
extern "C" gv::OffscreenTarget* grillvane_open_offscreen(int mode, int width, int height, gv::RendererChoice* choice);
