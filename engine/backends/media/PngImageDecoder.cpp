/*
 * Reads a PNG in libpng's two steps, header and then pixels, and moves the picture into `out` only
 * after both succeed, so a failed decode leaves `out` as it was.
 */
#include "backends/media/PngImageDecoder.h"

#include <png.h>

namespace gv {

ImageDecoder::Result PngImageDecoder::decode(const std::string& path, Image& out, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message[0] ? png.message : "not a PNG file";
        png_image_free(&png);
        return Result::Failed;
    }
    png.format = PNG_FORMAT_RGBA;
    Image decoded(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 tells libpng that the rows are packed without padding.
    if (decoded.empty() || !png_image_finish_read(&png, nullptr, decoded.pixels.data(), 0, nullptr)) {
        error = png.message[0] ? png.message : "no pixels";
        png_image_free(&png);
        return Result::Failed;
    }
    out = std::move(decoded);
    return Result::Ready;
}

}  // namespace gv
