#pragma once
#include <cstdint>

#include <SDL.h>

#include "gv/Renderer.h"

namespace gv {

// Drawing on SDL's renderer API: the window's SDL renderer and the headless offscreen
// software renderer both draw through this class. The design space (origin
// bottom-left, y up) is stretched onto the whole target (exact fit) with y flipped. Source
// rectangles are in design units, mapped onto each picture's own pixels; a picture made for
// the target's scale is copied pixel for pixel, any other smoothed.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // takes ownership
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    const char* name() const override { return "sdl"; }
    Size targetSize() const override;
    void clear(Color3B color) override;
    void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world,
                     Color3B color, unsigned char opacity, bool flipX = false,
                     bool flipY = false) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                       unsigned char opacity) override;
    void fillRect(const Rect& worldRect, const Affine& world, Color3B color,
                  unsigned char opacity) override;
    // Where the game is placed in a part of the target (setPlacement), the rest of it.
    void fillBands(const EdgeColours& bands) override;
    void present() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The texture's SDL texture for this renderer (uploaded on first use), or nullptr.
    SDL_Texture* sdlTexture(Texture* texture);
    // Re-reads the target and design sizes; clear() does this at the start of every frame.
    void updateMapping();
    // Draws the game into this rectangle of the target only (pixels, origin top-left), as a
    // window places it between its bands; the clear at a frame's start covers the whole
    // target, fillBands the bands. A rectangle without area: the whole target, as by default.
    void setPlacement(int x, int y, int width, int height);

protected:
    // Destroys the SDL renderer now (for owners whose target must outlive it).
    void releaseRenderer();

private:
    struct Picture;
    Affine designToTarget() const;  // design points -> target pixels (y down)
    Picture* uploaded(Texture* texture);
    const Picture* prepare(Texture* texture, Color3B color, unsigned char opacity);

    SDL_Renderer* renderer_;
    std::uint64_t id_;
    int targetW_ = 0, targetH_ = 0;
    SDL_Rect placement_{0, 0, 0, 0};
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace gv
