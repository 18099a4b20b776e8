/*
 * Turns each drawing call into one entry of calls_, in the order it arrives, and draws nothing
 * itself. replay() walks that list and issues the same calls to a real renderer, while operator==
 * compares two lists entry by entry. Order counts in both, since a later draw can cover an earlier
 * one.
 */
#include "FrameRecording.h"

#include <algorithm>

namespace {

// Exact float comparison, with no tolerance: the slightest movement makes two calls differ.
bool sameAffine(const gv::Affine& x, const gv::Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameVertices(const std::vector<gv::Renderer::Vertex>& x, const std::vector<gv::Renderer::Vertex>& y) {
    // Passing both end iterators makes lists of different lengths unequal instead of reading past
    // the shorter one.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const auto& p, const auto& q) { return p.pos == q.pos && p.uv == q.uv; });
}

}  // namespace

// Textures are matched by identity, not by their pixels. Fields a kind does not use get the same
// fixed values in each call of that kind, so comparing all fields suits every kind.
bool FrameRecording::Call::operator==(const Call& o) const {
    return kind == o.kind && texture.get() == o.texture.get() && rect == o.rect && quad == o.quad &&
           sameAffine(world, o.world) && color == o.color && opacity == o.opacity && flipX == o.flipX &&
           flipY == o.flipY && sameVertices(vertices, o.vertices);
}

void FrameRecording::clear(gv::Color3B color) {
    // Filled by position, so the values must follow the order of Call's fields.
    Call call{Kind::Clear, nullptr, {}, {}, {}, color, 255, false, false, {}};
    calls_.push_back(std::move(call));
}

void FrameRecording::drawTexture(gv::Texture* texture, const gv::Rect& source, gv::Size quad, const gv::Affine& world,
                                 gv::Color3B color, unsigned char opacity, bool flipX, bool flipY) {
    Call call{Kind::Texture, texture, source, quad, world, color, opacity, flipX, flipY, {}};
    calls_.push_back(std::move(call));
}

void FrameRecording::drawTriangles(gv::Texture* texture, const std::vector<Vertex>& vertices, gv::Color3B color,
                                   unsigned char opacity) {
    // The vertices are copied, so the caller may reuse its buffer afterwards.
    Call call{Kind::Triangles, texture, {}, {}, {}, color, opacity, false, false, vertices};
    calls_.push_back(std::move(call));
}

void FrameRecording::fillRect(const gv::Rect& worldRect, const gv::Affine& world, gv::Color3B color,
                              unsigned char opacity) {
    Call call{Kind::Fill, nullptr, worldRect, {}, world, color, opacity, false, false, {}};
    calls_.push_back(std::move(call));
}

// Does not call present() on the target; that stays with the caller.
void FrameRecording::replay(gv::Renderer& into) const {
    for (const Call& c : calls_) {
        switch (c.kind) {
        case Kind::Clear: into.clear(c.color); break;
        case Kind::Texture:
            into.drawTexture(c.texture.get(), c.rect, c.quad, c.world, c.color, c.opacity, c.flipX, c.flipY);
            break;
        case Kind::Triangles: into.drawTriangles(c.texture.get(), c.vertices, c.color, c.opacity); break;
        case Kind::Fill: into.fillRect(c.rect, c.world, c.color, c.opacity); break;
        }
    }
}

// Recordings for different target sizes are unequal even when their calls match.
bool FrameRecording::operator==(const FrameRecording& other) const {
    return target_ == other.target_ && calls_ == other.calls_;
}
