/*
 * Draws a grey, partly see-through frame, at the size the picture list gives, to stand in for a
 * picture without a usable file. TextureCache keeps it under the picture's name.
 */
#include "gv/PictureStandIn.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gv/PictureList.h"

namespace gv {

namespace {

constexpr std::uint8_t kFrameGrey = 160, kFrameAlpha = 140;

}  // namespace

// On false, width and height keep the caller's values.
bool PictureStandIn::listedSize(const std::string& fileName, int& width, int& height) {
    const PictureList::Entry* listed = PictureList::current().find(fileName);
    if (!listed) return false;
    width = listed->width;
    height = listed->height;
    return true;
}

Texture* PictureStandIn::create(const std::string& fileName) {
    int w = 0, h = 0;
    if (!listedSize(fileName, w, h)) return nullptr;
    Image box(w, h);
    // Halves rounded up cap the frame on tiny pictures: 5 by 3 gives at most 2, enough to cover
    // all three rows.
    const int frame = std::min({kFrameWidth, (w + 1) / 2, (h + 1) / 2});
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = box.row(y);
        const bool edgeRow = y < frame || y >= h - frame;
        for (int x = 0; x < w; ++x) {
            if (!edgeRow && x >= frame && x < w - frame) continue;
            std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            px[0] = px[1] = px[2] = kFrameGrey;
            px[3] = kFrameAlpha;
        }
    }
    return Texture::createWithImage(std::move(box), fileName);
}

}  // namespace gv
