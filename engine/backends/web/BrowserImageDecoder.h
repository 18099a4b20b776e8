#pragma once
#include <cstddef>
#include <string>

#include "gv/ImageDecoder.h"

namespace gv {

// The page's pictures, decoded by the browser beside the game: page.js hands a file's bytes
// to its decoding worker at the first ask and has the pixels at a later one (Result::Later
// meanwhile). Once the first frame is on the canvas, pixels are handed out at most
// kBytesAFrame a frame (a larger picture alone), so that the uploads of a new screen's
// pictures spread over frames instead of holding one.
class BrowserImageDecoder : public ImageDecoder {
public:
    static constexpr std::size_t kBytesAFrame = std::size_t{4} << 20;

    Result decode(const std::string& path, Image& out, std::string& error) override;
    // A new frame: its share of pixels starts afresh. `limited`: whether the share applies.
    void frameBegins(bool limited);
    // A picture asked for since the frame began is still being decoded, or was held back for
    // a later frame: the screen is not whole yet.
    bool waiting() const { return waiting_; }

private:
    std::size_t handed_ = 0;
    bool limited_ = false, waiting_ = false;
};

}  // namespace gv
