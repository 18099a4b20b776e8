/*
 * Draws pictures, triangles and plain rectangles through SDL's 2D renderer, turning design points
 * (y up) into target pixels (y down). A frame starts with clear, which measures the target again
 * and fixes the scale; drawTexture and fillRect compose their node's transform with that mapping,
 * and present shows the result. A picture is uploaded on its first draw and kept with the Texture
 * under this renderer's id, so renderers can share a Texture without mixing uploads. Blend mode
 * and tint stay set in SDL between calls, so the drawing methods set what they need anew.
 */
#include "backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "gv/BandMesh.h"
#include "gv/Director.h"

namespace gv {
namespace {

// Makes an SDL texture from RGBA bytes, or returns null with nothing left allocated. The
// conversion writes rows `pitch` bytes apart, because a locked texture may pad its rows beyond
// width * 4.
SDL_Texture* uploadImage(SDL_Renderer* renderer, const Image& image) {
    // In the target's own layout, so that drawing is a plain copy, not a conversion per pixel;
    // converted straight into the texture's pixels, so no third copy of a large picture is
    // ever made on the way.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
    if (!texture) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 ||
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4,
                          SDL_PIXELFORMAT_ARGB8888, pixels, pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

constexpr float kRadiansToDegrees = 57.29577951308232f;

// Affine composed by hand here: this runs for every sprite of every frame.
Affine compose(const Affine& inner, const Affine& outer) {
    // Applies `inner` first, then `outer`. With inner moving by (10, 20) and outer being {2, 0, 0,
    // -2, 0, 640}, the origin lands at x = 2 * 10 = 20 and y = -2 * 20 + 640 = 600.
    return {outer.a * inner.a + outer.c * inner.b, outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d, outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

SDL_FPoint toPoint(Vec2 p) { return {p.x, p.y}; }

}  // namespace

// A picture as this renderer uploaded it.
struct SdlRenderer::Picture : Texture::Upload {
    // Stays null when the picture could not be read or uploaded; uploaded() takes that as a
    // remembered failure.
    SDL_Texture* texture = nullptr;
    float texelsX = 1, texelsY = 1;  // its pixels a design unit, each way
    float pixelScale = 1;            // the picture's own (Texture::pixelScale)
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    ~Picture() override {
        if (texture) SDL_DestroyTexture(texture);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), id_(Texture::newOwnerId()) {
    updateMapping();
}

SdlRenderer::~SdlRenderer() { releaseRenderer(); }

void SdlRenderer::releaseRenderer() {
    // Uploads go before the renderer: SDL_DestroyRenderer frees its remaining textures itself, and
    // a Picture destroyed after that would hand SDL a dead pointer. With renderer_ null, a second
    // call, as from the destructor, destroys no renderer twice.
    Texture::dropUploads(id_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

// Only stored here; the viewport and scale follow at the next updateMapping. A negative size
// becomes 0, which stands for the whole target.
void SdlRenderer::setPlacement(int x, int y, int width, int height) {
    placement_ = {x, y, std::max(0, width), std::max(0, height)};
}

// With a placement, the viewport is set to it and the target size becomes the placement's, so
// later coordinates count from its corner. A 480 x 320 design in a 960 x 640 placement gives a
// scale of 2 both ways. A failed size query leaves a 0 x 0 target.
void SdlRenderer::updateMapping() {
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &targetW_, &targetH_) != 0) {
        targetW_ = targetH_ = 0;
    } else if (placement_.w > 0 && placement_.h > 0) {
        SDL_RenderSetViewport(renderer_, &placement_);
        targetW_ = placement_.w;
        targetH_ = placement_.h;
    }
    Size design = Director::instance().getWinSize();
    scaleX_ = design.width > 0 ? static_cast<float>(targetW_) / design.width : 1.0f;
    scaleY_ = design.height > 0 ? static_cast<float>(targetH_) / design.height : 1.0f;
}

Size SdlRenderer::targetSize() const {
    return {static_cast<float>(targetW_), static_cast<float>(targetH_)};
}

Affine SdlRenderer::designToTarget() const {
    return {scaleX_, 0, 0, -scaleY_, 0, static_cast<float>(targetH_)};
}

void SdlRenderer::clear(Color3B color) {
    updateMapping();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::sdlTexture(Texture* texture) {
    const Picture* picture = uploaded(texture);
    return picture ? picture->texture : nullptr;
}

SdlRenderer::Picture* SdlRenderer::uploaded(Texture* texture) {
    if (!texture || !renderer_) return nullptr;
    if (auto* known = static_cast<Picture*>(texture->upload(id_))) return known->texture ? known : nullptr;
    const Image* image = texture->image();
    auto upload = std::make_unique<Picture>();
    if (image) {
        upload->texture = uploadImage(renderer_, *image);
        const Size size = texture->size();
        // An image 200 pixels wide for a size of 100 gives 2; drawTexture multiplies source
        // rectangles by it.
        upload->texelsX = size.width > 0 ? static_cast<float>(image->width) / size.width : 1;
        upload->texelsY = size.height > 0 ? static_cast<float>(image->height) / size.height : 1;
        upload->pixelScale = texture->pixelScale();
    }
    // Taken before the move below empties `upload`.
    Picture* made = upload->texture ? upload.get() : nullptr;
    // An unreadable picture is remembered as such, so it is not tried again every frame.
    texture->setUpload(id_, std::move(upload));
    return made;
}

// Gets the texture ready for one draw: tint, scale mode and blending are settled for the present
// caller, whatever the last one left.
const SdlRenderer::Picture* SdlRenderer::prepare(Texture* texture, Color3B color, unsigned char opacity) {
    Picture* picture = uploaded(texture);
    if (!picture) return nullptr;
    SDL_Texture* t = picture->texture;
    // Pixels of a picture made for this output's scale are copied exactly; any other is
    // smoothed (scale-1 art on a finer output, any art at a scale between two).
    const SDL_ScaleMode mode =
        picture->pixelScale == scaleX_ && picture->pixelScale == scaleY_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (mode != picture->mode) {
        SDL_SetTextureScaleMode(t, mode);
        picture->mode = mode;
    }
    // Leaving the mods at white/255 keeps SDL's software blitter on its fast path.
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, opacity);
    // A plain copy is only right when the picture is opaque and drawn at full opacity.
    const bool blend = opacity < 255 || !texture->opaque();
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return picture;
}

// Takes one of two ways: a quad whose axes stay at right angles goes to SDL as a copy, rotated and
// flipped as needed; a skewed one goes as triangles, since SDL's copy cannot shear. Empty quads,
// empty sources, collapsed axes and quads outside the target are dropped before any upload.
void SdlRenderer::drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world,
                              Color3B color, unsigned char opacity, bool flipX, bool flipY) {
    if (opacity == 0 || quad.width <= 0 || quad.height <= 0) return;
    if (source.size.width <= 0 || source.size.height <= 0) return;
    const Affine m = compose(world, designToTarget());
    // Node x axis and y axis as they land on the target (y down).
    float ux = m.a, uy = m.b;
    const float vx = m.c, vy = m.d;
    const float lenU = std::hypot(ux, uy), lenV = std::hypot(vx, vy);
    if (lenU <= 0 || lenV <= 0 || outsideTarget(m, quad, targetSize())) return;
    const Picture* picture = prepare(texture, color, opacity);
    if (!picture) return;
    SDL_Texture* t = picture->texture;

    // The sign of the cross product. The y flip makes it negative for an ordinary sprite (ux = 2,
    // vy = -2 gives -4); a positive one means the node is mirrored.
    const bool mirrored = ux * vy - uy * vx > 0;
    // Measured against the lengths, so the cosine of the angle must stay within 0.001 whatever the
    // scale.
    const bool perpendicular = std::fabs(ux * vx + uy * vy) <= 1e-3f * lenU * lenV;
    if (!perpendicular) {
        // Skewed (the orbit-camera flip): two textured triangles.
        const float tw = texture->size().width, th = texture->size().height;
        float u0 = source.minX() / tw, u1 = source.maxX() / tw;
        float v0 = source.minY() / th, v1 = source.maxY() / th;  // v0 = top row
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        const SDL_Color white{255, 255, 255, 255};
        const Vec2 corners[4] = {{0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}};
        const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        SDL_Vertex verts[4];
        for (int i = 0; i < 4; ++i) verts[i] = {toPoint(m.apply(corners[i])), white, uv[i]};
        static const int indices[6] = {0, 1, 2, 2, 3, 0};
        SDL_RenderGeometry(renderer_, t, verts, 4, indices, 6);
        return;
    }

    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // A mirror is drawn as a horizontal flip plus a rotation. With y mirrored, ux = 2 becomes -2:
    // a half turn with a horizontal flip equals the vertical flip wanted. XOR lets a mirrored node
    // with flipX come out unflipped.
    if (mirrored) {
        ux = -ux;
        uy = -uy;
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    // The source in the picture's own pixels.
    const float sx = picture->texelsX, sy = picture->texelsY;
    const SDL_Rect src{static_cast<int>(std::lround(source.minX() * sx)), static_cast<int>(std::lround(source.minY() * sy)),
                       static_cast<int>(std::lround(source.size.width * sx)),
                       static_cast<int>(std::lround(source.size.height * sy))};
    // SDL turns `dst` about its own centre, so the unrotated rectangle is laid around the point
    // where the quad's centre lands.
    const Vec2 centre = m.apply({quad.width / 2, quad.height / 2});
    const float w = lenU * quad.width, h = lenV * quad.height;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const bool upright = std::fabs(uy) <= 1e-4f * lenU && ux > 0;
    if (upright && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    } else {
        const double angle = upright ? 0.0 : std::atan2(uy, ux) * kRadiansToDegrees;
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

// Vertices are already in world space, so only the design mapping applies. Their uv are in design
// units, divided by the picture's size to reach 0 to 1.
void SdlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                                unsigned char opacity) {
    if (opacity == 0 || vertices.size() < 3) return;
    const Picture* picture = prepare(texture, kWhite, 255);
    if (!picture) return;
    SDL_Texture* t = picture->texture;
    const Affine m = designToTarget();
    const float tw = texture->size().width, th = texture->size().height;
    const SDL_Color tint{color.r, color.g, color.b, opacity};
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices) out.push_back({toPoint(m.apply(v.pos)), tint, {v.uv.x / tw, v.uv.y / th}});
    // Decided again, as prepare was told 255: an opaque picture at opacity 128 would otherwise be
    // drawn without blending.
    const bool blend = opacity < 255 || !texture->opaque();
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Only whole triangles are drawn: 8 vertices give 6.
    SDL_RenderGeometry(renderer_, t, out.data(), static_cast<int>(out.size() / 3 * 3), nullptr, 0);
}

void SdlRenderer::fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) {
    if (opacity == 0 || worldRect.size.width <= 0 || worldRect.size.height <= 0) return;
    const Affine m = compose(world, designToTarget());
    SDL_SetRenderDrawBlendMode(renderer_, opacity < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Without rotation or skew a plain rectangle does. The y flip can put p1 above p0, hence the
    // minimum and absolute size: at scale 2 and height 640, a 30 x 40 rectangle at (10, 20)
    // becomes 60 x 80 at (20, 520).
    if (m.b == 0 && m.c == 0) {
        const Vec2 p0 = m.apply(worldRect.origin);
        const Vec2 p1 = m.apply({worldRect.maxX(), worldRect.maxY()});
        const SDL_FRect r{std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x),
                          std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, opacity);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, opacity};
    const Vec2 corners[4] = {worldRect.origin, {worldRect.maxX(), worldRect.minY()},
                             {worldRect.maxX(), worldRect.maxY()}, {worldRect.minX(), worldRect.maxY()}};
    SDL_Vertex verts[4];
    for (int i = 0; i < 4; ++i) verts[i] = {toPoint(m.apply(corners[i])), c, {0, 0}};
    static const int indices[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, nullptr, verts, 4, indices, 6);
}

void SdlRenderer::fillBands(const EdgeColours& bands) {
    if (!renderer_ || placement_.w <= 0 || placement_.h <= 0) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    // Lines of one colour each, not blended triangles: SDL's software rasteriser leaves some
    // of those out (or a line between two) when their corners differ in colour.
    const std::vector<BandMesh::Run> runs = BandMesh::runs(bands, {placement_.x, placement_.y, placement_.w, placement_.h}, w, h);
    if (runs.empty()) return;
    // Drawn over the whole target; the game's place again after.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const BandMesh::Run& run : runs) {
        SDL_SetRenderDrawColor(renderer_, run.colour.r, run.colour.g, run.colour.b, 255);
        const SDL_Rect rect{run.x, run.y, run.width, run.height};
        SDL_RenderFillRect(renderer_, &rect);
    }
    // Put back so that later draws of the frame land in the game's place.
    SDL_RenderSetViewport(renderer_, &placement_);
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

}  // namespace gv
