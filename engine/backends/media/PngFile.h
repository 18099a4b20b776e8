#pragma once
#include <string>

#include "gv/Image.h"

namespace gv {

// Pictures written as PNG files (screenshots).
class PngFile {
public:
    // False, with `error` saying why, when the file cannot be written.
    static bool write(const Image& image, const std::string& path, std::string& error);
};

}  // namespace gv
