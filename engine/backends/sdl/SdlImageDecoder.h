#pragma once
#include "gv/ImageDecoder.h"

namespace gv {

// Pictures through SDL_image (PNG, and whatever else it was built to read).
class SdlImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out, std::string& error) override;
};

}  // namespace gv
