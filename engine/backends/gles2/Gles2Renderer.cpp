#include "backends/gles2/Gles2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "backends/gles2/GlProgram.h"
#include "gv/BandMesh.h"
#include "gv/Director.h"
#include "gv/Log.h"

namespace gv {
namespace {


const char* const kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColour;
uniform vec2 uTarget;
varying vec2 vUv;
varying vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x * 2.0 / uTarget.x - 1.0, 1.0 - aPos.y * 2.0 / uTarget.y, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColour;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColour;
}
)";

// A picture as this renderer uploaded it. The name is deleted only while the context that
// made it lives; after a loss it is simply forgotten.
struct GlUpload : Texture::Upload {
    GLuint name = 0;
    bool ownsName = true;  // false: a place on an atlas page the renderer owns
    float u = 0, v = 0, width = 1, height = 1;  // the picture's place on its GL texture, in 0..1
    float texelsWide = 1, texelsHigh = 1;       // the picture's own pixels
    float texelsX = 1, texelsY = 1;             // its pixels a design unit, each way
    float pixelScale = 1;                       // the picture's own (Texture::pixelScale)
    mutable GLint filter = GL_NEAREST;          // a texture of its own: how it is sampled now
    std::shared_ptr<Gles2Renderer::Context> context;
    // Not deleted here: a picture may let go of its upload while another context is current
    // (a new surface before the renderer heard of it). The renderer deletes it at its next
    // frame, unless the context was lost by then.
    ~GlUpload() override {
        if (!name || !context || !context->alive) return;
        if (ownsName) context->unused.push_back(name);
        else --context->picturesOn(name);
    }
};

// Pictures from files share big textures, so that a floor of many small pictures drawn in
// turn still goes to GL in few calls. Each keeps a rim of its own edge pixels around it, so
// that sampling at its edge never reads a neighbour.
constexpr int kAtlasSide = 2048;
constexpr int kAtlasRim = 1;

void setFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

GLuint makeTexture(int width, int height, const void* rgba, GLint filter = GL_NEAREST) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Clamped, without mipmaps: what GL ES 2 allows for any size. Unfiltered where the
    // pictures' pixels are the target's, as the software renderer copies them; smoothed where
    // they are not.
    setFilter(filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

Affine compose(const Affine& inner, const Affine& outer) {
    return {outer.a * inner.a + outer.c * inner.b, outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d, outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

std::uint32_t packColour(Color3B c, unsigned char opacity) {
    // Bytes in memory r, g, b, a, as the vertex attribute reads them.
    return std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16) | (std::uint32_t{opacity} << 24);
}

// An upright rectangle on whole pixels, as the software renderer places it.
struct PixelRect {
    float x0, y0, x1, y1;
};
// Textured triangles: the software renderer spreads a texture coordinate of 0..1 over the
// texels 0..n-1 (the last texel only at the very edge); so does this.
float texelSpan(float coordinate, float texels) { return texels > 1 ? coordinate * (texels - 1) / texels : coordinate; }

PixelRect snapped(float x, float y, float w, float h) {
    const float left = std::trunc(x), top = std::trunc(y);
    return {left, top, left + std::trunc(w), top + std::trunc(h)};
}

}  // namespace

Gles2Renderer::Gles2Renderer(int width, int height)
    : context_(std::make_shared<Context>()),
      owner_(Texture::newOwnerId()),
      width_(width),
      height_(height),
      framebufferWidth_(width),
      framebufferHeight_(height) {
    vertices_.reserve(6 * 256);
    ready();
}

Gles2Renderer::~Gles2Renderer() {
    Texture::dropUploads(owner_);
    if (context_->alive && built_) {
        deleteUnused();
        for (const AtlasPage& page : pages_) glDeleteTextures(1, &page.name);
        glDeleteProgram(program_);
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &buffer_);
    }
}

std::string Gles2Renderer::currentDriver() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

bool Gles2Renderer::ready() {
    if (built_) return true;
    if (failed_) return false;
    program_ = GlProgram::build(kVertexShader, kFragmentShader, "GL ES");
    if (!program_) {
        failed_ = true;
        return false;
    }
    posAttr_ = glGetAttribLocation(program_, "aPos");
    uvAttr_ = glGetAttribLocation(program_, "aUv");
    colourAttr_ = glGetAttribLocation(program_, "aColour");
    targetUniform_ = glGetUniformLocation(program_, "uTarget");
    samplerUniform_ = glGetUniformLocation(program_, "uTexture");
    const std::uint32_t white = 0xffffffffu;
    white_ = makeTexture(1, 1, &white);
    glGenBuffers(1, &buffer_);
    built_ = true;
    return true;
}

int& Gles2Renderer::Context::picturesOn(unsigned page) {
    for (auto& [name, count] : pictures)
        if (name == page) return count;
    return pictures.emplace_back(page, 0).second;
}

void Gles2Renderer::deleteUnused() {
    // A page whose pictures were all let go of (a screen no longer shown) goes with them.
    std::erase_if(pages_, [this](const AtlasPage& page) {
        int& count = context_->picturesOn(page.name);
        if (count > 0) return false;
        context_->unused.push_back(page.name);
        return true;
    });
    std::erase_if(context_->pictures, [](const auto& entry) { return entry.second <= 0; });
    if (context_->unused.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(context_->unused.size()), context_->unused.data());
    context_->unused.clear();
}

void Gles2Renderer::dropPictures() {
    Texture::dropUploads(owner_);
    deleteUnused();
}

int Gles2Renderer::filterFor(float pixelScale) const {
    return pixelScale == scaleX_ && pixelScale == scaleY_ ? GL_NEAREST : GL_LINEAR;
}

void Gles2Renderer::contextLost() {
    context_->alive = false;
    Texture::dropUploads(owner_);
    context_ = std::make_shared<Context>();
    owner_ = Texture::newOwnerId();
    built_ = failed_ = false;
    program_ = white_ = buffer_ = current_ = 0;
    pages_.clear();
    atlasSide_ = 0;
    artScale_ = 0;
    pageFilter_ = GL_NEAREST;
    vertices_.clear();
}

void Gles2Renderer::setTargetSize(int width, int height) {
    setPlacement(0, 0, width, height, width, height);
}

void Gles2Renderer::setPlacement(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight) {
    placeX_ = x;
    placeY_ = y;
    width_ = width;
    height_ = height;
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
}

Size Gles2Renderer::targetSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void Gles2Renderer::clear(Color3B color) {
    frameCalls_ = 0;
    vertices_.clear();
    current_ = 0;
    const Size design = Director::instance().getWinSize();
    scaleX_ = design.width > 0 ? static_cast<float>(width_) / design.width : 1.0f;
    scaleY_ = design.height > 0 ? static_cast<float>(height_) / design.height : 1.0f;
    if (!ready()) return;
    const Director& director = Director::instance();
    if (director.getArtScaleChanges() != artScaleChanges_ || artScale_ == 0) {
        // The pictures moved to another scale's art (maybe and back, for another target):
        // what the pages hold is of the old one.
        if (artScale_ != 0) dropPictures();
        artScale_ = director.getArtScale();
        artScaleChanges_ = director.getArtScaleChanges();
    }
    deleteUnused();
    // The pages hold art of one scale: copied exactly where that is the target's, else smoothed.
    const GLint pageFilter = filterFor(static_cast<float>(artScale_));
    if (pageFilter != pageFilter_) {
        for (const AtlasPage& page : pages_) {
            glBindTexture(GL_TEXTURE_2D, page.name);
            setFilter(pageFilter);
        }
        pageFilter_ = pageFilter;
    }
    glViewport(placeX_, framebufferHeight_ - placeY_ - height_, width_, height_);  // GL counts rows from the bottom
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha, as the software renderer blends: colour by the source's alpha, and the
    // target's alpha kept opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniform2f(targetUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
}

bool Gles2Renderer::placeOnAtlas(const Image& image, unsigned& name, int& x, int& y) {
    const int w = image.width + 2 * kAtlasRim, h = image.height + 2 * kAtlasRim;
    if (atlasSide_ == 0) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        atlasSide_ = std::min(kAtlasSide, static_cast<int>(largest));
    }
    if (w > atlasSide_ / 2 || h > atlasSide_ / 2) return false;
    if (!pages_.empty() && pages_.back().cursorX + w > atlasSide_) {
        AtlasPage& page = pages_.back();
        page.shelfY += page.shelfHeight;
        page.shelfHeight = page.cursorX = 0;
    }
    if (pages_.empty() || pages_.back().shelfY + h > atlasSide_) {
        pages_.push_back({makeTexture(atlasSide_, atlasSide_, nullptr, pageFilter_), 0, 0, 0});
    }
    AtlasPage& page = pages_.back();
    x = page.cursorX + kAtlasRim;
    y = page.shelfY + kAtlasRim;
    page.cursorX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    // The picture, then its rim: edge pixels repeated outwards (no copy of the whole picture).
    glBindTexture(GL_TEXTURE_2D, page.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const int iw = image.width, ih = image.height;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(std::max(iw, ih) + 2 * kAtlasRim) * 4);
    // A row of the picture with its corner pixels, `kAtlasRim` times above or below it.
    auto row = [&](int sourceY, int atY) {
        const std::uint8_t* from = image.row(sourceY);
        for (int rx = 0; rx < iw + 2 * kAtlasRim; ++rx)
            std::memcpy(&strip[static_cast<std::size_t>(rx) * 4], from + std::clamp(rx - kAtlasRim, 0, iw - 1) * 4, 4);
        for (int r = 0; r < kAtlasRim; ++r)
            glTexSubImage2D(GL_TEXTURE_2D, 0, x - kAtlasRim, atY + r, iw + 2 * kAtlasRim, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            strip.data());
    };
    // A column of the picture, `kAtlasRim` times beside it.
    auto column = [&](int sourceX, int atX) {
        for (int ry = 0; ry < ih; ++ry) std::memcpy(&strip[static_cast<std::size_t>(ry) * 4], image.row(ry) + sourceX * 4, 4);
        for (int r = 0; r < kAtlasRim; ++r)
            glTexSubImage2D(GL_TEXTURE_2D, 0, atX + r, y, 1, ih, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    };
    row(0, y - kAtlasRim);
    row(ih - 1, y + ih);
    column(0, x - kAtlasRim);
    column(iw - 1, x + iw);
    name = page.name;
    return true;
}

const void* Gles2Renderer::prepare(Texture* texture) {
    if (!texture) return nullptr;
    if (auto* known = static_cast<GlUpload*>(texture->upload(owner_))) return known->name ? known : nullptr;
    auto upload = std::make_unique<GlUpload>();
    upload->context = context_;
    if (const Image* image = texture->image()) {
        int x = 0, y = 0;
        unsigned page = 0;
        const Size size = texture->size();
        upload->texelsWide = static_cast<float>(image->width);
        upload->texelsHigh = static_cast<float>(image->height);
        upload->texelsX = size.width > 0 ? upload->texelsWide / size.width : 1;
        upload->texelsY = size.height > 0 ? upload->texelsHigh / size.height : 1;
        upload->pixelScale = texture->pixelScale();
        // Made pictures (labels' text) come and go; only pictures from files, kept for the
        // process by the texture cache, go on the atlas, and only those of the art scale the
        // pages hold (one sampling serves a page).
        if (!texture->fileName().empty() && upload->pixelScale == static_cast<float>(artScale_) &&
            placeOnAtlas(*image, page, x, y)) {
            const float side = static_cast<float>(atlasSide_);
            upload->name = page;
            upload->ownsName = false;
            ++context_->picturesOn(page);
            upload->u = static_cast<float>(x) / side;
            upload->v = static_cast<float>(y) / side;
            upload->width = static_cast<float>(image->width) / side;
            upload->height = static_cast<float>(image->height) / side;
        } else {
            upload->filter = filterFor(upload->pixelScale);
            upload->name = makeTexture(image->width, image->height, image->pixels.data(), upload->filter);
        }
    }
    GlUpload* made = upload->name ? upload.get() : nullptr;
    // An unreadable picture is remembered as such, so it is not tried again every frame.
    texture->setUpload(owner_, std::move(upload));
    return made;
}

void Gles2Renderer::use(const void* prepared) {
    const auto* upload = static_cast<const GlUpload*>(prepared);
    const unsigned name = upload ? upload->name : white_;
    if (name != current_) {
        flush();
        current_ = name;
    }
    if (upload && upload->ownsName) {
        const GLint filter = filterFor(upload->pixelScale);
        if (filter != upload->filter) {
            flush();  // what is batched so far was sampled the old way
            glBindTexture(GL_TEXTURE_2D, name);
            setFilter(filter);
            upload->filter = filter;
        }
    }
    if (upload) place_ = {upload->u, upload->v, upload->width, upload->height};
    else place_ = {0, 0, 1, 1};
}

void Gles2Renderer::push(float x, float y, float u, float v, std::uint32_t rgba) {
    vertices_.push_back({x, y, place_.u + u * place_.width, place_.v + v * place_.height, rgba});
}

void Gles2Renderer::flush() {
    if (vertices_.empty() || !built_) {
        vertices_.clear();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, current_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(static_cast<GLuint>(posAttr_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvAttr_));
    glEnableVertexAttribArray(static_cast<GLuint>(colourAttr_));
    glVertexAttribPointer(static_cast<GLuint>(posAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(uvAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    glVertexAttribPointer(static_cast<GLuint>(colourAttr_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, rgba)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++frameCalls_;
    vertices_.clear();
}

void Gles2Renderer::drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                                unsigned char opacity, bool flipX, bool flipY) {
    if (opacity == 0 || quad.width <= 0 || quad.height <= 0 || !built_) return;
    if (source.size.width <= 0 || source.size.height <= 0) return;
    const Affine toTarget{scaleX_, 0, 0, -scaleY_, 0, static_cast<float>(height_)};
    const Affine m = compose(world, toTarget);
    float ux = m.a, uy = m.b;
    const float vx = m.c, vy = m.d;
    const float lenU = std::hypot(ux, uy), lenV = std::hypot(vx, vy);
    if (lenU <= 0 || lenV <= 0 || outsideTarget(m, quad, targetSize())) return;
    const void* prepared = prepare(texture);
    if (!prepared) return;
    use(prepared);
    const auto* upload = static_cast<const GlUpload*>(prepared);
    const std::uint32_t rgba = packColour(color, opacity);
    // The source in the picture's own pixels.
    const float tw = upload->texelsWide, th = upload->texelsHigh;
    const float tx = upload->texelsX, ty = upload->texelsY;

    const bool mirrored = ux * vy - uy * vx > 0;
    const bool perpendicular = std::fabs(ux * vx + uy * vy) <= 1e-3f * lenU * lenV;
    if (!perpendicular) {
        // Skewed (the orbit-camera flip): the quad's corners where the transform puts them.
        float u0 = source.minX() * tx / tw, u1 = source.maxX() * tx / tw;
        float v0 = source.minY() * ty / th, v1 = source.maxY() * ty / th;  // v0 = top row
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        const Vec2 p0 = m.apply({0, 0}), p1 = m.apply({quad.width, 0}), p2 = m.apply({quad.width, quad.height}),
                   p3 = m.apply({0, quad.height});
        u0 = texelSpan(u0, tw), u1 = texelSpan(u1, tw), v0 = texelSpan(v0, th), v1 = texelSpan(v1, th);
        push(p0.x, p0.y, u0, v1, rgba), push(p1.x, p1.y, u1, v1, rgba), push(p2.x, p2.y, u1, v0, rgba);
        push(p2.x, p2.y, u1, v0, rgba), push(p3.x, p3.y, u0, v0, rgba), push(p0.x, p0.y, u0, v1, rgba);
        return;
    }

    bool flipH = flipX, flipV = flipY;
    if (mirrored) {
        ux = -ux;
        uy = -uy;
        flipH = !flipH;
    }
    // Whole source pixels, as the software renderer copies them.
    const float sx = std::round(source.minX() * tx), sy = std::round(source.minY() * ty);
    const float sw = std::round(source.size.width * tx), sh = std::round(source.size.height * ty);
    float u0 = sx / tw, u1 = (sx + sw) / tw;
    float v0 = sy / th, v1 = (sy + sh) / th;
    // Smoothed, a part of a picture (a plate's slice) samples only its own pixels: half a
    // pixel in from where it meets the next part.
    const bool smoothed = (upload->ownsName ? upload->filter : pageFilter_) == GL_LINEAR;
    if (smoothed) {
        if (sx > 0) u0 += 0.5f / tw;
        if (sx + sw < tw) u1 -= 0.5f / tw;
        if (sy > 0) v0 += 0.5f / th;
        if (sy + sh < th) v1 -= 0.5f / th;
    }
    if (flipH) std::swap(u0, u1);
    if (flipV) std::swap(v0, v1);
    const Vec2 centre = m.apply({quad.width / 2, quad.height / 2});
    const float w = lenU * quad.width, h = lenV * quad.height;
    const bool upright = std::fabs(uy) <= 1e-4f * lenU && ux > 0;
    if (upright) {
        const PixelRect r = snapped(centre.x - w / 2, centre.y - h / 2, w, h);
        push(r.x0, r.y0, u0, v0, rgba), push(r.x1, r.y0, u1, v0, rgba), push(r.x1, r.y1, u1, v1, rgba);
        push(r.x1, r.y1, u1, v1, rgba), push(r.x0, r.y1, u0, v1, rgba), push(r.x0, r.y0, u0, v0, rgba);
        return;
    }
    // Turned: the upright rectangle rotated about its centre (clockwise on the y-down target).
    const float angle = std::atan2(uy, ux), c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float dx, float dy) { return Vec2{centre.x + c * dx - s * dy, centre.y + s * dx + c * dy}; };
    const Vec2 tl = corner(-w / 2, -h / 2), tr = corner(w / 2, -h / 2), br = corner(w / 2, h / 2), bl = corner(-w / 2, h / 2);
    push(tl.x, tl.y, u0, v0, rgba), push(tr.x, tr.y, u1, v0, rgba), push(br.x, br.y, u1, v1, rgba);
    push(br.x, br.y, u1, v1, rgba), push(bl.x, bl.y, u0, v1, rgba), push(tl.x, tl.y, u0, v0, rgba);
}

void Gles2Renderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                                  unsigned char opacity) {
    if (opacity == 0 || vertices.size() < 3 || !built_) return;
    const void* prepared = prepare(texture);
    if (!prepared) return;
    use(prepared);
    const auto* upload = static_cast<const GlUpload*>(prepared);
    const float tw = upload->texelsWide, th = upload->texelsHigh;
    const std::uint32_t rgba = packColour(color, opacity);
    const std::size_t whole = vertices.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const Vertex& v = vertices[i];
        push(v.pos.x * scaleX_, static_cast<float>(height_) - v.pos.y * scaleY_,
             texelSpan(v.uv.x * upload->texelsX / tw, tw), texelSpan(v.uv.y * upload->texelsY / th, th), rgba);
    }
}

void Gles2Renderer::fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) {
    if (opacity == 0 || worldRect.size.width <= 0 || worldRect.size.height <= 0 || !built_) return;
    use(nullptr);
    const Affine toTarget{scaleX_, 0, 0, -scaleY_, 0, static_cast<float>(height_)};
    const Affine m = compose(world, toTarget);
    const std::uint32_t rgba = packColour(color, opacity);
    if (m.b == 0 && m.c == 0) {
        const Vec2 p0 = m.apply(worldRect.origin), p1 = m.apply({worldRect.maxX(), worldRect.maxY()});
        const PixelRect r =
            snapped(std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
        push(r.x0, r.y0, 0, 0, rgba), push(r.x1, r.y0, 1, 0, rgba), push(r.x1, r.y1, 1, 1, rgba);
        push(r.x1, r.y1, 1, 1, rgba), push(r.x0, r.y1, 0, 1, rgba), push(r.x0, r.y0, 0, 0, rgba);
        return;
    }
    const Vec2 p0 = m.apply(worldRect.origin), p1 = m.apply({worldRect.maxX(), worldRect.minY()}),
               p2 = m.apply({worldRect.maxX(), worldRect.maxY()}), p3 = m.apply({worldRect.minX(), worldRect.maxY()});
    push(p0.x, p0.y, 0, 0, rgba), push(p1.x, p1.y, 1, 0, rgba), push(p2.x, p2.y, 1, 1, rgba);
    push(p2.x, p2.y, 1, 1, rgba), push(p3.x, p3.y, 0, 1, rgba), push(p0.x, p0.y, 0, 0, rgba);
}

void Gles2Renderer::fillBands(const EdgeColours& bands) {
    if (!built_) return;
    const std::vector<BandMesh::Vertex> mesh =
        BandMesh::triangles(bands, {placeX_, placeY_, width_, height_}, framebufferWidth_, framebufferHeight_);
    if (mesh.empty()) return;
    use(nullptr);
    flush();
    for (const BandMesh::Vertex& v : mesh) push(v.x, v.y, 0, 0, packColour(v.colour, 255));
    // Drawn over the whole framebuffer, in its pixels; the game's place again after.
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glUniform2f(targetUniform_, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_));
    flush();
    glViewport(placeX_, framebufferHeight_ - placeY_ - height_, width_, height_);
    glUniform2f(targetUniform_, static_cast<float>(width_), static_cast<float>(height_));
}

void Gles2Renderer::present() {
    flush();
    lastFrameCalls_ = frameCalls_;
}

}  // namespace gv
