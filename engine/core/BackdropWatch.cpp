/*
 * Passes drawing calls on to the real renderer and, beside that, works out which colours end up
 * along the four edges of the design area, so that the bands around the game can continue them.
 * begin() sets the target and fills the stops of each edge with the clear colour; whole upright
 * pictures and filled rectangles that reach an edge are then blended over those stops in drawing
 * order. bands() turns the result into bytes. begin() has to come before the drawing calls, since
 * they go through the target it sets.
 */
#include "gv/BackdropWatch.h"

#include <algorithm>
#include <cmath>

#include "gv/PictureList.h"

namespace gv {

namespace {

// Leaves room for rounding in the world matrix: at this limit a point 1000 units away shifts by
// 0.1.
constexpr float kUpright = 1e-4f;

bool upright(const Affine& world) { return std::fabs(world.b) <= kUpright && std::fabs(world.c) <= kUpright; }

// Multiplies two bytes as fractions of 255, with 127 added to round to nearest: 200 tinted by 128
// gives 25727 / 255 = 100, and a tint of 255 changes nothing.
unsigned char tinted(unsigned char value, unsigned char tint) {
    return static_cast<unsigned char>((unsigned{value} * tint + 127) / 255);
}

bool near(float a, float b) { return std::fabs(a - b) <= BackdropWatch::kEdgeSlack; }

}  // namespace

void BackdropWatch::begin(Renderer& target, Size design, Color3B clear, std::uint64_t scene) {
    target_ = &target;
    design_ = design;
    // The picture list is looked up again only after the scene changes, so the list found must
    // outlive the scene's drawing.
    if (scene != scene_) pictures_ = nullptr;
    scene_ = scene;
    // At least one stop is kept even on an edge shorter than half the spacing, because the length
    // is rounded to whole stops.
    const auto along = [&](EdgeColours::Edge side) {
        const float length = side == EdgeColours::kLeft || side == EdgeColours::kRight ? design.height : design.width;
        return static_cast<std::size_t>(std::max(1L, std::lround(length / kStopSpacing)));
    };
    for (std::size_t side = 0; side < EdgeColours::kEdges; ++side)
        mix_[side].assign(along(static_cast<EdgeColours::Edge>(side)),
                          Mix{static_cast<float>(clear.r), static_cast<float>(clear.g), static_cast<float>(clear.b)});
}

// The returned colours live in this object and are overwritten by the next call. The mixes stay
// floats until here, so that many translucent layers do not add up rounding errors.
const EdgeColours& BackdropWatch::bands() {
    for (std::size_t side = 0; side < EdgeColours::kEdges; ++side) {
        std::vector<Color3B>& stops = bands_.stops[side];
        stops.resize(mix_[side].size());
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const Mix& m = mix_[side][i];
            auto byte = [](float v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); };
            stops[i] = {byte(m[0]), byte(m[1]), byte(m[2])};
        }
    }
    return bands_;
}

const PictureList& BackdropWatch::pictures() {
    if (!pictures_) pictures_ = &PictureList::current();
    return *pictures_;
}

// Blends a colour over the stops of one side that lie between `from` and `to`, in design units
// along that side. `colourAt` gets 0 to 1 across the span, from the left or from the top. Stops
// outside the span keep what was drawn before.
template <class ColourAt>
void BackdropWatch::lay(EdgeColours::Edge side, float from, float to, float alpha, const ColourAt& colourAt) {
    std::vector<Mix>& stops = mix_[side];
    const bool column = side == EdgeColours::kLeft || side == EdgeColours::kRight;
    const float length = column ? design_.height : design_.width;
    // Written as a negation so that NaN ends here too, and the division below never has a zero
    // span.
    if (!(to > from)) return;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const float place = EdgeColours::stopPlace(i, stops.size()) * length;
        const float at = column ? length - place : place;  // design y runs up, the stops down
        if (at < from || at > to) continue;
        // On a column 320 high with a span from 80 to 240, a stop 100 from the top is at 220, so u
        // = (240 - 220) / 160 = 0.125.
        const float u = column ? (to - at) / (to - from) : (at - from) / (to - from);
        const Color3B c = colourAt(u);
        Mix& m = stops[i];
        // Moves the mix towards the new colour by alpha: 0 under 200 at half alpha becomes 100,
        // and full alpha replaces it.
        m[0] += (static_cast<float>(c.r) - m[0]) * alpha;
        m[1] += (static_cast<float>(c.g) - m[1]) * alpha;
        m[2] += (static_cast<float>(c.b) - m[2]) * alpha;
    }
}

const char* BackdropWatch::name() const { return target_->name(); }
Size BackdropWatch::targetSize() const { return target_->targetSize(); }

void BackdropWatch::clear(Color3B color) {
    target_->clear(color);
    // A clear covers all that was drawn before, so the stops start again from its colour; passing
    // the same scene keeps the picture list.
    begin(*target_, design_, color, scene_);
}

void BackdropWatch::drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                                unsigned char opacity, bool flipX, bool flipY) {
    target_->drawTexture(texture, source, quad, world, color, opacity, flipX, flipY);
    if (!texture || !texture->fromArt() || opacity == 0 || !upright(world)) return;
    const Size whole = texture->size();
    if (!near(source.minX(), 0) || !near(source.minY(), 0) || !near(source.size.width, whole.width) ||
        !near(source.size.height, whole.height))
        return;  // a part of a picture: its edges are not the picture's
    // A negative scale swaps the two corners, so the span is sorted before it is compared with the
    // edges.
    const Vec2 a = world.apply({0, 0}), b = world.apply({quad.width, quad.height});
    const Span s{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const float w = design_.width, h = design_.height;
    // The picture's own border has to lie on the design's edge. One that overhangs by more than
    // the slack is left out, as its listed edge colours are not those seen at the design's edge.
    const bool onLeft = near(s.x0, 0) && s.x1 > kEdgeSlack, onRight = near(s.x1, w) && s.x0 < w - kEdgeSlack;
    const bool onBottom = near(s.y0, 0) && s.y1 > kEdgeSlack, onTop = near(s.y1, h) && s.y0 < h - kEdgeSlack;
    if (!onLeft && !onRight && !onTop && !onBottom) return;
    const PictureList::Entry* listed = pictures().find(texture->fileName());
    if (!listed || listed->edges.empty()) return;
    const EdgeColours& edges = listed->edges;
    // Which of the picture's edges lies where: mirrored by a negative scale or a flip.
    const bool mirroredX = (world.a < 0) != flipX, mirroredY = (world.d < 0) != flipY;
    const float alpha = static_cast<float>(opacity) / 255.0f;
    auto layEdge = [&](EdgeColours::Edge side, EdgeColours::Edge own, bool reversed, float from, float to) {
        if (!edges.has(own)) return;
        lay(side, from, to, alpha, [&](float u) {
            // The listed colours follow the unmirrored picture, so mirroring along the edge reads
            // them from the other end: u = 0.25 takes the colour at 0.75.
            const Color3B c = edges.at(own, reversed ? 1 - u : u);
            return Color3B{tinted(c.r, color.r), tinted(c.g, color.g), tinted(c.b, color.b)};
        });
    };
    using E = EdgeColours;
    // Mirroring across picks the opposite edge of the picture, while mirroring along the side
    // reverses its order, so each side needs both flags.
    if (onLeft) layEdge(E::kLeft, mirroredX ? E::kRight : E::kLeft, mirroredY, s.y0, s.y1);
    if (onRight) layEdge(E::kRight, mirroredX ? E::kLeft : E::kRight, mirroredY, s.y0, s.y1);
    if (onTop) layEdge(E::kTop, mirroredY ? E::kBottom : E::kTop, mirroredX, s.x0, s.x1);
    if (onBottom) layEdge(E::kBottom, mirroredY ? E::kTop : E::kBottom, mirroredX, s.x0, s.x1);
}

void BackdropWatch::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                                  unsigned char opacity) {
    // Triangles are only drawn; they leave the edge stops as they are.
    target_->drawTriangles(texture, vertices, color, opacity);
}

void BackdropWatch::fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) {
    target_->fillRect(worldRect, world, color, opacity);
    if (opacity == 0 || !upright(world) || worldRect.size.width <= 0 || worldRect.size.height <= 0) return;
    const Vec2 a = world.apply(worldRect.origin), b = world.apply({worldRect.maxX(), worldRect.maxY()});
    const Span s{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const float w = design_.width, h = design_.height, alpha = static_cast<float>(opacity) / 255.0f;
    auto plain = [color](float) { return color; };
    using E = EdgeColours;
    // Unlike a picture, a fill may overhang: it has one colour throughout, so a rectangle from x =
    // -50 to 500 colours the left edge just as one from 0 does.
    if (s.x0 <= kEdgeSlack && s.x1 > kEdgeSlack) lay(E::kLeft, s.y0, s.y1, alpha, plain);
    if (s.x1 >= w - kEdgeSlack && s.x0 < w - kEdgeSlack) lay(E::kRight, s.y0, s.y1, alpha, plain);
    if (s.y1 >= h - kEdgeSlack && s.y0 < h - kEdgeSlack) lay(E::kTop, s.x0, s.x1, alpha, plain);
    if (s.y0 <= kEdgeSlack && s.y1 > kEdgeSlack) lay(E::kBottom, s.x0, s.x1, alpha, plain);
}

void BackdropWatch::fillBands(const EdgeColours& bands) { target_->fillBands(bands); }
void BackdropWatch::present() { target_->present(); }

}  // namespace gv
