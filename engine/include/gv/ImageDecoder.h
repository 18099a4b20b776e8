#pragma once
#include <string>

#include "gv/Image.h"

namespace gv {

// Turns a picture file into pixels. The platform provides it (SDL_image on the desktop, a
// small decoder in the browser); the core only asks.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The file's pixels; false, with `error` saying why, when it is not a readable picture.
    virtual bool decode(const std::string& path, Image& out, std::string& error) = 0;
};

}  // namespace gv
