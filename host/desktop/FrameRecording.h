#pragma once
#include <vector>

#include "gv/Renderer.h"
#include "gv/RefPtr.h"

// One frame's drawing as a list of calls, kept so that the window can tell a frame that looks
// like the one on show from one that does not, and spend nothing on the first kind. Textures
// are retained while listed, so a texture in the list is never another one at the same address.
class FrameRecording : public gv::Renderer {
public:
    explicit FrameRecording(gv::Size target) : target_(target) {}

    const char* name() const override { return "recording"; }
    gv::Size targetSize() const override { return target_; }
    void clear(gv::Color3B color) override;
    void drawTexture(gv::Texture* texture, const gv::Rect& source, gv::Size quad, const gv::Affine& world,
                     gv::Color3B color, unsigned char opacity, bool flipX = false, bool flipY = false) override;
    void drawTriangles(gv::Texture* texture, const std::vector<Vertex>& vertices, gv::Color3B color,
                       unsigned char opacity) override;
    void fillRect(const gv::Rect& worldRect, const gv::Affine& world, gv::Color3B color,
                  unsigned char opacity) override;
    void present() override {}

    // Forgets the calls, to record the next frame.
    void restart() { calls_.clear(); }
    // Draws the same calls into another renderer.
    void replay(gv::Renderer& into) const;
    bool operator==(const FrameRecording& other) const;
    std::size_t size() const { return calls_.size(); }

private:
    enum class Kind { Clear, Texture, Triangles, Fill };
    struct Call {
        Kind kind;
        gv::RefPtr<gv::Texture> texture;
        gv::Rect rect;  // texture source, or the filled rectangle
        gv::Size quad;
        gv::Affine world;
        gv::Color3B color;
        unsigned char opacity = 255;
        bool flipX = false, flipY = false;
        std::vector<Vertex> vertices;
        bool operator==(const Call& other) const;
    };

    gv::Size target_;
    std::vector<Call> calls_;
};
