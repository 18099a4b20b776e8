#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/EdgeColours.h"
#include "gv/Geometry.h"
#include "gv/Ref.h"

#include "gv/Texture.h"
#include "gv/TextureCache.h"

namespace gv {

// Draws into the current target (a window, a GL ES surface, an offscreen picture). The scene
// draws itself through these calls in back-to-front order; a backend turns them into pixels
// (SDL's renderer API, or GL ES 2 / WebGL, which batches them by texture). Textures are
// uploaded by the renderer on first use and kept on the Texture under the renderer's owner id.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Short name for the log: "software", "gles2", ...
    virtual const char* name() const = 0;
    // Target size in pixels; world (design) coordinates are mapped onto it with exact fit.
    // A picture's pixels are sampled exactly where it was made for the target's pixels a design
    // unit (Texture::pixelScale), smoothed where not.
    virtual Size targetSize() const = 0;
    virtual void clear(Color3B color) = 0;
    // Draws the source rectangle (design units of the texture, origin top-left) onto the quad
    // given by `world` applied to the rectangle (0, 0)-(w, h) in node space, where w and h are
    // the quad's design size. Colour modulation and alpha only when they differ from white/255.
    virtual void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world,
                             Color3B color, unsigned char opacity, bool flipX = false,
                             bool flipY = false) = 0;
    // Textured triangles (radial progress); positions in world space, uv in the texture's
    // design units.
    struct Vertex { Vec2 pos; Vec2 uv; };
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                               unsigned char opacity) = 0;
    virtual void fillRect(const Rect& worldRect, const Affine& world, Color3B color,
                          unsigned char opacity) = 0;
    // The bands beside or above and below the game, where the target holds the game in a part
    // of itself (a window or a phone's surface of another shape): each band in the colours of
    // the design box's edge it lies on, its stops along that edge (the left and right bands'
    // from the top down, the top and bottom ones' from the left), the end stops' colours out
    // to the target's corners. Called once a frame, after the scene; a target that is the game
    // alone (a screenshot, the page's canvas) has no bands and draws nothing.
    virtual void fillBands(const EdgeColours&) {}
    virtual void present() = 0;

protected:
    // Whether the quad (0, 0)-(quad) under `toTarget` (node space to target pixels) lands
    // wholly outside a target of `target` pixels: drawing it would change no pixel, so a
    // renderer skips it, and its picture needs no upload (a station waiting out of sight).
    static bool outsideTarget(const Affine& toTarget, Size quad, Size target) {
        const Vec2 corners[4] = {toTarget.apply({0, 0}), toTarget.apply({quad.width, 0}),
                                 toTarget.apply({quad.width, quad.height}), toTarget.apply({0, quad.height})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& c : corners) {
            x0 = c.x < x0 ? c.x : x0, x1 = c.x > x1 ? c.x : x1;
            y0 = c.y < y0 ? c.y : y0, y1 = c.y > y1 ? c.y : y1;
        }
        return x1 < 0 || y1 < 0 || x0 > target.width || y0 > target.height;
    }
};

}  // namespace gv
