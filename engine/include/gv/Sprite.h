#pragma once
#include <string>

#include "gv/Node.h"

#include "gv/SpriteFrame.h"

namespace gv {

class Texture;

// A picture. Content size = the frame's size in design points, whatever the art scale drawn.
class Sprite : public Node {
public:
    // nullptr and one log line when the picture is missing or unreadable.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* className() const override { return "Sprite"; }

    // Shows another frame (the game's "display frame of a fresh sprite of picture P").
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame == frame_; }
    // Part of the current frame's rectangle (used by progress timers); design units.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    std::string imageName() const override;
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;

public:
    Sprite() = default;

protected:
    SpriteFrame* frame_ = nullptr;  // retained
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace gv
