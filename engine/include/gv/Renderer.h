#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/Geometry.h"
#include "gv/Ref.h"

#include "gv/Texture.h"
#include "gv/TextureCache.h"

namespace gv {

// Draws into the current target (a window or an offscreen surface). One implementation, on
// SDL's renderer API, serves both the window and the headless screenshots.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Target size in pixels; world (design) coordinates are mapped onto it with exact fit.
    virtual Size targetSize() const = 0;
    virtual void clear(Color3B color) = 0;
    // Draws the source rectangle (texture pixels, origin top-left) of a texture onto the quad
    // given by `world` applied to the rectangle (0, 0)-(w, h) in node space, where w and h are
    // the quad's design size. Colour modulation and alpha only when they differ from white/255.
    virtual void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world,
                             Color3B color, unsigned char opacity, bool flipX = false,
                             bool flipY = false) = 0;
    // Textured triangles (radial progress); positions in world space, uv in texture pixels.
    struct Vertex { Vec2 pos; Vec2 uv; };
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                               unsigned char opacity) = 0;
    virtual void fillRect(const Rect& worldRect, const Affine& world, Color3B color,
                          unsigned char opacity) = 0;
    virtual void present() = 0;
};

}  // namespace gv
