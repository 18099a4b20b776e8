#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gv/Renderer.h"

namespace gv {

// The GL ES 2.0 / WebGL 1 renderer: only what both offer (GLSL ES 1.00, 16-bit indices or
// none, NPOT textures clamped and without mipmaps), so one file serves a desktop GL ES context,
// Android's GLSurfaceView and a browser. It draws into whatever framebuffer is bound when a
// frame starts, in the context current then.
//
// Every draw becomes triangles in one vertex array; consecutive draws of the same texture go
// to the GPU as one call (tint and opacity travel in the vertices, applied in the shader). A
// colour layer is a quad of a 1x1 white texture, so it batches like any picture. Geometry is
// placed as the software renderer places it (upright pictures on whole pixels, skewed and
// radial ones as triangles), so the two draw the same picture. Pictures made for the target's
// scale are sampled unfiltered, pixel for pixel; others (scale-1 art on a finer target, art
// at a scale between two) smoothed, each part of a picture within its own pixels.
class Gles2Renderer : public Renderer {
public:
    // Needs a current context; `width` x `height` is the framebuffer in pixels.
    Gles2Renderer(int width, int height);
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    const char* name() const override { return "gles2"; }
    Size targetSize() const override;
    void clear(Color3B color) override;
    void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                     unsigned char opacity, bool flipX = false, bool flipY = false) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                       unsigned char opacity) override;
    void fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) override;
    // Where the game is placed in a part of the framebuffer (setPlacement), the rest of it.
    void fillBands(const EdgeColours& bands) override;
    // Sends what is batched; the host swaps buffers (or reads the pixels) afterwards.
    void present() override;

    // The target changed size (a resized surface, the page's canvas, a screenshot's
    // framebuffer): the game fills the framebuffer of `width` x `height`, with no bands.
    void setTargetSize(int width, int height);
    // The game drawn into this rectangle (pixels from the framebuffer's top-left corner) of a
    // framebuffer of that size, as a window or a phone's surface places it between its bands;
    // the clear at a frame's start covers the whole framebuffer, fillBands the bands.
    void setPlacement(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight);
    // The context went away (a new Android surface, a lost WebGL context): GL names made so
    // far mean nothing now. Pictures are uploaded again from their kept pixels, and the
    // shader rebuilt, at the next draw in the new context. Pictures that let go of their
    // uploads meanwhile (TextureCache::reloadAllTextures) delete nothing in the new context.
    void contextLost();
    // Draw calls sent to GL in the last frame (after batching).
    int drawCallsLastFrame() const { return lastFrameCalls_; }
    // GL_RENDERER of the context current now ("llvmpipe (LLVM 15.0.6, 256 bits)", "Adreno (TM)
    // 640"), empty when there is none.
    static std::string currentDriver();
    // Whether the shader compiled and linked in the current context.
    bool ready();

    // What the uploads share with the renderer: whether their context still lives, the
    // names they let go of, deleted at the next frame in that context, and how many pictures
    // each atlas page holds (a page that holds none is deleted then too).
    struct Context {
        bool alive = true;
        std::vector<unsigned> unused;
        std::vector<std::pair<unsigned, int>> pictures;  // atlas page name, pictures on it
        int& picturesOn(unsigned page);
    };
    // Atlas pages in use now (for tests and measurements).
    std::size_t atlasPages() const { return pages_.size(); }

private:
    // Deletes the names uploads let go of, and the atlas pages no picture is on any more.
    void deleteUnused();
    // Every upload let go of, and the atlas pages with them.
    void dropPictures();
    // How a picture of that many pixels a design unit is sampled on this target (a GLenum).
    int filterFor(float pixelScale) const;
    void flush();
    // The picture's upload (made now when new), nullptr when it cannot be drawn.
    const void* prepare(Texture* texture);
    // Draws that follow use this upload (nullptr: the white fill texture).
    void use(const void* prepared);
    bool placeOnAtlas(const Image& image, unsigned& name, int& x, int& y);
    // A vertex; u, v in the picture's own 0..1, mapped onto its place on the GL texture.
    void push(float x, float y, float u, float v, std::uint32_t rgba);

    std::shared_ptr<Context> context_;  // shared with the uploads
    std::uint64_t owner_;
    int width_, height_;
    int placeX_ = 0, placeY_ = 0;  // the game in the framebuffer, from its top-left corner
    int framebufferWidth_, framebufferHeight_;
    float scaleX_ = 1, scaleY_ = 1;
    int artScale_ = 0;         // the art scale the atlas pages hold, 0 before the first frame
    std::uint64_t artScaleChanges_ = 0;  // the Director's count of them when it was taken
    int pageFilter_ = 0x2600;  // GL_NEAREST: how the atlas pages are sampled now
    unsigned program_ = 0, white_ = 0, buffer_ = 0;
    int posAttr_ = -1, uvAttr_ = -1, colourAttr_ = -1, targetUniform_ = -1, samplerUniform_ = -1;
    bool built_ = false, failed_ = false;
    unsigned current_ = 0;  // texture of the batch being gathered
    struct Place {
        float u, v, width, height;
    } place_{0, 0, 1, 1};
    struct AtlasPage {
        unsigned name;
        int shelfY, shelfHeight, cursorX;
    };
    std::vector<AtlasPage> pages_;
    int atlasSide_ = 0;
    struct GlVertex {
        float x, y, u, v;
        std::uint32_t rgba;
    };
    std::vector<GlVertex> vertices_;
    int frameCalls_ = 0, lastFrameCalls_ = 0;
};

}  // namespace gv
