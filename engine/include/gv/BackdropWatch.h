#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "gv/EdgeColours.h"
#include "gv/Renderer.h"

namespace gv {

class PictureList;

// What the bands beside the game continue, worked out from a frame's draws on their way to the
// target: at stops evenly spaced along each edge of the design box, the colour the frame's
// backdrops give there, laid in the order they are drawn over the frame's clear colour. A
// backdrop is a picture of the art with listed edge colours (PictureList) whose own edge lies
// on the box's edge, drawn upright and whole (its edge's colours, tinted and faded as it is
// drawn, mirrored as it is), or a plain colour fill over the box's edge (a colour layer, a
// screen's dimming). Nothing else changes the bands: figures and text, a picture inset from the
// edge or turned, scenes shrinking in a transition. Every call goes on to the target as it came.
class BackdropWatch : public Renderer {
public:
    static constexpr float kStopSpacing = 20;  // design units between two stops of a band
    // How far a picture's edge may lie from the box's and still be on it, in design units.
    static constexpr float kEdgeSlack = 0.5f;

    // A frame of `scene` (the Director's count of scene changes) begins: draws go on to
    // `target`, every stop at `clear`. The picture list is looked up again for a new scene.
    void begin(Renderer& target, Size design, Color3B clear, std::uint64_t scene);
    // The bands as the frame's draws so far leave them: the left and right ones' stops from the
    // top down, the top and bottom ones' from the left.
    const EdgeColours& bands();

    const char* name() const override;
    Size targetSize() const override;
    void clear(Color3B color) override;
    void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                     unsigned char opacity, bool flipX = false, bool flipY = false) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                       unsigned char opacity) override;
    void fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) override;
    void fillBands(const EdgeColours& bands) override;
    void present() override;

private:
    // Design units the box (the part of it drawn on) spans, y up.
    struct Span {
        float x0, y0, x1, y1;
    };
    using Mix = std::array<float, 3>;
    // Lays colour at `alpha` over the stops of `side` that lie from `from` to `to` along it
    // (design y for the side edges, x for the top and bottom ones); `colourAt(u)` is the colour
    // at the share u of the way from the side's first stop's end (the top, the left).
    template <class ColourAt>
    void lay(EdgeColours::Edge side, float from, float to, float alpha, const ColourAt& colourAt);
    const PictureList& pictures();

    Renderer* target_ = nullptr;
    Size design_;
    std::array<std::vector<Mix>, EdgeColours::kEdges> mix_;
    EdgeColours bands_;
    const PictureList* pictures_ = nullptr;  // looked up at the scene's first picture on an edge
    std::uint64_t scene_ = 0;
};

}  // namespace gv
