#pragma once
#include <cstdint>

#include <SDL.h>

#include "gv/Renderer.h"

namespace gv {

// Drawing on SDL's renderer API: the window's SDL renderer and the headless offscreen
// software renderer both draw through this class. The design space (origin
// bottom-left, y up) is stretched onto the whole target (exact fit) with y flipped.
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
    void present() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The texture's SDL texture for this renderer (uploaded on first use), or nullptr.
    SDL_Texture* sdlTexture(Texture* texture);
    // Re-reads the target and design sizes; clear() does this at the start of every frame.
    void updateMapping();

protected:
    // Destroys the SDL renderer now (for owners whose target must outlive it).
    void releaseRenderer();

private:
    Affine designToTarget() const;  // design points -> target pixels (y down)
    SDL_Texture* prepare(Texture* texture, Color3B color, unsigned char opacity);

    SDL_Renderer* renderer_;
    std::uint64_t id_;
    int targetW_ = 0, targetH_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace gv
