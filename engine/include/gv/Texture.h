#pragma once
#include <memory>
#include <string>

#include "gv/Ref.h"

namespace gv {

// A picture in memory. What backs it (an SDL texture of the current renderer) is the
// backend's business; the game only passes Texture pointers around.
class Texture : public Ref {
public:
    ~Texture() override;
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    const std::string& fileName() const { return file_; }
    // Backend handle and the pixels kept for re-upload after a lost surface.
    struct Backing;
    Backing* backing() const { return backing_.get(); }
    static Texture* createFromBacking(std::unique_ptr<Backing> b, int w, int h, const std::string& file);

private:
    Texture() = default;
    std::unique_ptr<Backing> backing_;
    int width_ = 0, height_ = 0;
    std::string file_;
};

}  // namespace gv
