/*
 * Draws part of a sprite's picture according to a percentage. The sprite is retained but not added
 * as a child; draw reads its frame, rectangle, colour and opacity afresh and combines the last two
 * with the node's own. A bar is one cropped quad, and a radial timer is a fan of triangles, or one
 * quad when full. Node coordinates run upwards and picture rows downwards, so both ways flip y
 * when choosing the source.
 */
#include "gv/ProgressTimer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "gv/Renderer.h"

namespace gv {
namespace {

constexpr float kPi = 3.14159265358979f;

// Takes 255 as the whole and rounds down: 255 leaves the other value as it is, and 200 by 128
// gives 100.
unsigned char multiply(unsigned char a, unsigned char b) { return static_cast<unsigned char>(unsigned(a) * b / 255); }

Color3B multiply(Color3B a, Color3B b) { return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)}; }

// Moves by x and y in the node's own space, before `world` scales or turns it, so only the
// translation changes.
Affine translated(const Affine& world, float x, float y) {
    Affine t = world;
    t.tx += world.a * x + world.c * y;
    t.ty += world.b * x + world.d * y;
    return t;
}

// Where the ray from `centre` going clockwise `angle` radians from straight up leaves the box.
Vec2 edgePoint(Vec2 centre, float angle, Size box) {
    // Sine goes with x and cosine with y because the angle starts at straight up. The nearest side
    // the ray heads for sets t; a component within 1e-6 of zero counts as parallel and is not
    // divided by. From the middle of a 100 by 100 box, an eighth of a turn gives t of about 70.7
    // and the corner (100, 100).
    const float dx = std::sin(angle), dy = std::cos(angle);
    float t = std::numeric_limits<float>::infinity();
    if (dx > 1e-6f) t = std::min(t, (box.width - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
    if (dy > 1e-6f) t = std::min(t, (box.height - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
    if (!std::isfinite(t) || t < 0) t = 0;
    return {centre.x + dx * t, centre.y + dy * t};
}

// Clockwise angle from straight up, in [0, 2 pi).
float clockAngle(Vec2 from, Vec2 to) {
    // With x passed first, atan2 is 0 straight up and grows to the right; the left half comes out
    // negative and gains a full turn, so straight left becomes 3/2 pi.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    if (a < 0) a += 2 * kPi;
    return a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return makeAuto<ProgressTimer>(sprite); }

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    sprite->retain();
    sprite_ = sprite;
    // Copied once: a later change of the sprite's size does not reach this node's box.
    setContentSize(sprite->getContentSize());
    return true;
}

std::string ProgressTimer::imageName() const { return sprite_ ? sprite_->imageName() : std::string(); }

void ProgressTimer::draw(Renderer& r, const Affine& world, unsigned char parentOpacity) {
    if (!sprite_ || !sprite_->displayFrame()) return;
    const float fraction = std::clamp(percentage_, 0.0f, 100.0f) / 100.0f;
    if (fraction <= 0) return;
    Texture* texture = sprite_->displayFrame()->getTexture();
    const Rect& tr = sprite_->getTextureRect();
    const Size box = getContentSize();
    if (box.width <= 0 || box.height <= 0) return;
    const Color3B color = multiply(getColor(), sprite_->getColor());
    const unsigned char opacity = multiply(multiply(getOpacity(), sprite_->getOpacity()), parentOpacity);

    if (type_ == Type::Bar) {
        // Along each axis the shown part is the whole (rate 0) down to `fraction` (rate 1),
        // placed so that it grows out of the midpoint.
        const float rx = std::clamp(barChangeRate_.x, 0.0f, 1.0f), ry = std::clamp(barChangeRate_.y, 0.0f, 1.0f);
        const float mx = std::clamp(midpoint_.x, 0.0f, 1.0f), my = std::clamp(midpoint_.y, 0.0f, 1.0f);
        // At rate 1, fraction 0.25 and midpoint 0.5 the size is 0.25 and the start 0.375, so the
        // part shown runs from 0.375 to 0.625. A midpoint of 0 would pin it to the left or bottom
        // edge.
        const float sizeX = 1 - rx + rx * fraction, sizeY = 1 - ry + ry * fraction;
        const float minX = mx * (1 - sizeX), minY = my * (1 - sizeY);
        const Rect source(tr.minX() + minX * tr.size.width, tr.minY() + (1 - minY - sizeY) * tr.size.height,
                          sizeX * tr.size.width, sizeY * tr.size.height);
        r.drawTexture(texture, source, {sizeX * box.width, sizeY * box.height},
                      translated(world, minX * box.width, minY * box.height), color, opacity);
        return;
    }

    if (fraction >= 1) {
        r.drawTexture(texture, tr, box, world, color, opacity);
        return;
    }
    // Radial: a fan of triangles from the midpoint, clockwise from 12 o'clock, through the
    // corners of the picture the sweep passes.
    const Vec2 centre{std::clamp(midpoint_.x, 0.0f, 1.0f) * box.width, std::clamp(midpoint_.y, 0.0f, 1.0f) * box.height};
    const float sweep = fraction * 2 * kPi;
    std::vector<Vec2> rim{edgePoint(centre, 0, box)};
    std::array<std::pair<float, Vec2>, 4> corners{{{0, {0, 0}}, {0, {box.width, 0}}, {0, {box.width, box.height}}, {0, {0, box.height}}}};
    for (auto& c : corners) c.first = clockAngle(centre, c.second);
    // The order in which the sweep meets the corners depends on the midpoint, so they are sorted
    // by angle. With a centred midpoint and half the circle, two corners fall inside the sweep,
    // which makes four rim points and three triangles.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : corners)
        if (c.first > 0 && c.first < sweep) rim.push_back(c.second);
    rim.push_back(edgePoint(centre, sweep, box));

    auto vertex = [&](Vec2 p) {
        const Vec2 uv{tr.minX() + p.x / box.width * tr.size.width, tr.minY() + (1 - p.y / box.height) * tr.size.height};
        return Renderer::Vertex{world.apply(p), uv};
    };
    std::vector<Renderer::Vertex> triangles;
    triangles.reserve((rim.size() - 1) * 3);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        triangles.push_back(vertex(centre));
        triangles.push_back(vertex(rim[i]));
        triangles.push_back(vertex(rim[i + 1]));
    }
    r.drawTriangles(texture, triangles, color, opacity);
}

}  // namespace gv
