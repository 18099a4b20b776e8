#pragma once
#include <string>

#include "gv/Geometry.h"
#include "gv/Ref.h"

namespace gv {

class Texture;

// A rectangle of a texture, named after the picture file it came from.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, Rect rect, const std::string& fileName);
    // The whole picture of a file, the same frame however often it is asked for (the texture
    // cache keeps it); nullptr (and one log line) when it cannot be loaded.
    static SpriteFrame* createWithFile(const std::string& fileName);
    ~SpriteFrame() override;
    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }  // design units, origin top-left of the picture
    const std::string& getFileName() const { return file_; }

private:
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
    std::string file_;
};

}  // namespace gv
