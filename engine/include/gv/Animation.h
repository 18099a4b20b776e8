#pragma once
#include <string>
#include <vector>

#include "gv/Ref.h"

namespace gv {

class SpriteFrame;

// A frame animation: frames shown in turn, delayPerUnit seconds each.
class Animation : public Ref {
public:
    static Animation* create(float delayPerUnit);
    ~Animation() override;
    void addSpriteFrame(SpriteFrame* frame);            // retained
    void addSpriteFrameWithFileName(const std::string& file);  // whole picture as the frame
    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerUnit() const { return delay_; }
    // Restore the sprite's original frame when the animation ends (default false).
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool restoreOriginalFrame() const { return restore_; }
private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0.1f;
    bool restore_ = false;
};

}  // namespace gv
