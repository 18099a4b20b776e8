/*
 * Records draw calls as a list of commands, to be replayed later on another Renderer or compared
 * with another list. The draw calls append to commands_ in call order, and replay() keeps that
 * order, so overlapping pieces cover each other as recorded. The clear and the bands stand outside
 * it: replay() puts the clear first and the bands last, whenever they were set.
 */
#include "gv/DrawList.h"

namespace gv {
namespace {

// Exact comparison with no tolerance: the smallest shift makes two commands differ.
bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameVertices(const std::vector<Renderer::Vertex>& a, const std::vector<Renderer::Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].pos == b[i].pos) || !(a[i].uv == b[i].uv)) return false;
    return true;
}

}  // namespace

// Textures are compared by address, not by pixels, so two textures made from the same picture
// count as different.
bool DrawList::Command::operator==(const Command& o) const {
    return kind == o.kind && texture.get() == o.texture.get() && rect == o.rect && quad == o.quad &&
           sameAffine(world, o.world) && color == o.color && opacity == o.opacity && flipX == o.flipX &&
           flipY == o.flipY && sameVertices(vertices, o.vertices);
}

void DrawList::clear(Color3B color) {
    commands_.clear();
    clearColor_ = color;
    cleared_ = true;
    // The bands are emptied as well as switched off because operator== compares bands_ even while
    // banded_ is false; leftover stops would make matching lists unequal.
    banded_ = false;
    for (auto& stops : bands_.stops) stops.clear();
}

void DrawList::drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                           unsigned char opacity, bool flipX, bool flipY) {
    commands_.push_back({Command::Kind::Quad, texture, source, quad, world, color, opacity, flipX, flipY, {}});
}

void DrawList::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                             unsigned char opacity) {
    commands_.push_back({Command::Kind::Triangles, texture, {}, {}, {}, color, opacity, false, false, vertices});
}

void DrawList::fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) {
    commands_.push_back({Command::Kind::Fill, nullptr, worldRect, {}, world, color, opacity, false, false, {}});
}

// A second call replaces the first, unlike the draw calls, which add up.
void DrawList::fillBands(const EdgeColours& bands) {
    bands_ = bands;
    banded_ = true;
}

void DrawList::replay(Renderer& target) const {
    if (cleared_) target.clear(clearColor_);
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Command::Kind::Quad:
            target.drawTexture(c.texture.get(), c.rect, c.quad, c.world, c.color, c.opacity, c.flipX, c.flipY);
            break;
        case Command::Kind::Triangles: target.drawTriangles(c.texture.get(), c.vertices, c.color, c.opacity); break;
        case Command::Kind::Fill: target.fillRect(c.rect, c.world, c.color, c.opacity); break;
        }
    }
    if (banded_) target.fillBands(bands_);
}

bool DrawList::operator==(const DrawList& other) const {
    return target_ == other.target_ && cleared_ == other.cleared_ && clearColor_ == other.clearColor_ &&
           commands_ == other.commands_ && banded_ == other.banded_ && bands_ == other.bands_;
}

}  // namespace gv
