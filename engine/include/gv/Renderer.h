#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/Geometry.h"
#include "gv/Ref.h"

namespace gv {

// A picture in memory. What backs it (an SDL texture of the current renderer) is the
// backend's business; the game only passes Texture pointers around.
class Texture : public Ref {
public:
    ~Texture() override;
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    const std::string& fileName() const { return file_; }
    // Backend handle and the pixels kept for re-upload after a lost surface.
    struct Backing;
    Backing* backing() const { return backing_.get(); }
    static Texture* createFromBacking(std::unique_ptr<Backing> b, int w, int h, const std::string& file);

private:
    Texture() = default;
    std::unique_ptr<Backing> backing_;
    int width_ = 0, height_ = 0;
    std::string file_;
};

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

// Loads pictures by file name once and keeps them. Names are resolved by the Files service
// (override folder first, then the resource folder).
class TextureCache {
public:
    static TextureCache& instance();
    // nullptr and one log line when the file is missing or not a readable picture.
    Texture* addImage(const std::string& fileName);
    Texture* textureForKey(const std::string& fileName) const;
    // Text rendered to a texture (labels); cached by the caller.
    Texture* textTexture(const std::string& text, const std::string& fontName, float size);
    void removeAllTextures();
    // After the rendering surface was lost: upload every texture again from kept pixels.
    void reloadAllTextures();
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture*> textures_;  // retained
};

}  // namespace gv
