#pragma once
#include "gv/ImageDecoder.h"

namespace gv {

// Pictures decoded by stb_image (PNG only: every picture the game ships is one).
class StbImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out, std::string& error) override;
};

}  // namespace gv
