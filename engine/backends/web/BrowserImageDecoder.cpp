#include "backends/web/BrowserImageDecoder.h"

#include <emscripten.h>

namespace gv {
namespace {

// 1 with its size once the worker has the pixels, 0 while it is at them (begun at the first
// ask), -1 when the browser cannot decode the file.
EM_JS(int, page_picture_state, (const char* path, int* width, int* height), {
    var picture = Module.gvPictures.state(UTF8ToString(path));
    if (picture.state === 'failed') return -1;
    if (picture.state !== 'ready') return 0;
    HEAP32[width >> 2] = picture.width;
    HEAP32[height >> 2] = picture.height;
    return 1;
});

// The pixels, copied into `into`; the page lets go of its copy.
EM_JS(void, page_picture_take, (const char* path, unsigned char* into), {
    Module.gvPictures.take(UTF8ToString(path), into);
});

}  // namespace

ImageDecoder::Result BrowserImageDecoder::decode(const std::string& path, Image& out, std::string& error) {
    int width = 0, height = 0;
    const int state = page_picture_state(path.c_str(), &width, &height);
    if (state < 0) {
        error = "the browser cannot decode it";
        return Result::Failed;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (state == 0 || (limited_ && handed_ > 0 && handed_ + bytes > kBytesAFrame)) {
        waiting_ = true;
        return Result::Later;
    }
    handed_ += bytes;
    Image pixels(width, height);
    page_picture_take(path.c_str(), pixels.pixels.data());
    out = std::move(pixels);
    return Result::Ready;
}

void BrowserImageDecoder::frameBegins(bool limited) {
    handed_ = 0;
    limited_ = limited;
    waiting_ = false;
}

}  // namespace gv
