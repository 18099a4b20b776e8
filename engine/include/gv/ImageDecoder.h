#pragma once
#include <string>

#include "gv/Image.h"

namespace gv {

// Turns a picture file into pixels. The platform provides it (libpng on the desktop, the
// browser's own decoder on the page); the core only asks.
class ImageDecoder {
public:
    enum class Result {
        Ready,   // the pixels are in `out`
        Later,   // a decoder working beside the game (the page's, in a worker) has begun on the
                 // file: asked again at a later draw, it has them
        Failed,  // not a readable picture; `error` says why
    };
    virtual ~ImageDecoder() = default;
    virtual Result decode(const std::string& path, Image& out, std::string& error) = 0;
};

}  // namespace gv
