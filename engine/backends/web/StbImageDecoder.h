#pragma once
#include "gv/ImageDecoder.h"

namespace web {

// Pictures decoded by stb_image (PNG only: every picture the game ships is one).
class StbImageDecoder : public gv::ImageDecoder {
public:
    bool decode(const std::string& path, gv::Image& out, std::string& error) override;
};

}  // namespace web
