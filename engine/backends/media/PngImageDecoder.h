#pragma once
#include "gv/ImageDecoder.h"

namespace gv {

// Pictures from PNG files through libpng, whatever their colour type, as 8-bit RGBA.
class PngImageDecoder : public ImageDecoder {
public:
    Result decode(const std::string& path, Image& out, std::string& error) override;
};

}  // namespace gv
