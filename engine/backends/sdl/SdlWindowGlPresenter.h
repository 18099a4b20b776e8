#pragma once
#include "backends/sdl/SdlWindowLetterbox.h"

namespace gv {

// The GL window's way of showing the game: the game is drawn into a picture of its design size
// (a framebuffer object), which is then drawn once onto the window in the game's place, the
// bands cleared plain. Needs the window's GL ES 2 context current.
class SdlWindowGlPresenter {
public:
    SdlWindowGlPresenter(int designWidth, int designHeight);
    ~SdlWindowGlPresenter();
    SdlWindowGlPresenter(const SdlWindowGlPresenter&) = delete;
    SdlWindowGlPresenter& operator=(const SdlWindowGlPresenter&) = delete;

    bool ok() const { return ok_; }
    // Binds the game's picture: what is drawn now goes there.
    void bindGamePicture();
    // Draws the game's picture onto the window's framebuffer (`windowWidth` x `windowHeight`
    // pixels) in `box`'s place; the caller swaps buffers.
    void drawToWindow(const SdlWindowLetterbox& box, int windowWidth, int windowHeight);

private:
    int width_, height_;
    unsigned framebuffer_ = 0, picture_ = 0, program_ = 0, buffer_ = 0;
    int posAttr_ = -1;
    bool ok_ = false;
};

}  // namespace gv
