/*
 * Writes an Image as an RGBA PNG through libpng's simplified API, turning its failures into an
 * error text.
 */
#include "backends/media/PngFile.h"

#include <png.h>

namespace gv {

bool PngFile::write(const Image& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = "no picture";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The second 0 is the row stride, which tells libpng that the rows follow each other without
    // gaps.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = png.message[0] ? png.message : "cannot write the file";
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace gv
