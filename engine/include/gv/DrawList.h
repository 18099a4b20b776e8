#pragma once
#include <vector>

#include "gv/Renderer.h"
#include "gv/RefPtr.h"

namespace gv {

// A frame written down instead of drawn: the scene draws into it as into any renderer, and it
// can then be drawn into a real one (replay) or compared with the previous frame's list. Two
// lists that compare equal give the same pixels on the same target, so a host can skip a frame
// in which nothing changed. The pictures named are retained while the list lives, so a picture
// freed and another made at the same address never passes for the old one.
class DrawList : public Renderer {
public:
    explicit DrawList(Size target = {800, 480}) : target_(target) {}

    const char* name() const override { return "draw list"; }
    Size targetSize() const override { return target_; }
    void setTargetSize(Size target) { target_ = target; }
    // Starts a new list.
    void clear(Color3B color) override;
    void drawTexture(Texture* texture, const Rect& source, Size quad, const Affine& world, Color3B color,
                     unsigned char opacity, bool flipX = false, bool flipY = false) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Color3B color,
                       unsigned char opacity) override;
    void fillRect(const Rect& worldRect, const Affine& world, Color3B color, unsigned char opacity) override;
    void fillBands(const EdgeColours& bands) override;
    void present() override {}

    // Draws the list into `target` (clear first, the bands last, present left to the caller).
    void replay(Renderer& target) const;
    std::size_t size() const { return commands_.size(); }
    // The bands the frame gave (none before its fillBands).
    const EdgeColours& bands() const { return bands_; }
    bool operator==(const DrawList& other) const;

private:
    struct Command {
        enum class Kind { Quad, Triangles, Fill } kind;
        RefPtr<Texture> texture;
        Rect rect;  // source (quads) or the filled rectangle
        Size quad;
        Affine world;
        Color3B color;
        unsigned char opacity;
        bool flipX, flipY;
        std::vector<Vertex> vertices;
        bool operator==(const Command& o) const;
    };
    Size target_;
    Color3B clearColor_ = kBlack;
    bool cleared_ = false;
    std::vector<Command> commands_;
    EdgeColours bands_;
    bool banded_ = false;
};

}  // namespace gv
