#pragma once
#include <cstdint>
#include <vector>

namespace gv {

// Pixels in memory: RGBA, one byte a channel, rows from the top, alpha not premultiplied.
// What decoders and font rasterizers hand the core, and what renderers upload.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
    // No pixel below full alpha (drawn without blending where a renderer can).
    bool opaque() const {
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i] != 0xff) return false;
        return true;
    }
};

}  // namespace gv
