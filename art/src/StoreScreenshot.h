#pragma once
// A screenshot as software centres show it: the game's 5:3 screen in a 16:9 picture of
// 1600 x 900 (the largest AppStream takes), scaled to its height, with a frame of the pictures'
// outline brown beside it.
#include <string>

namespace gvart {

class StoreScreenshot {
public:
    static constexpr int kWidth = 1600, kHeight = 900;
    // False when the screenshot cannot be read or the picture cannot be written.
    static bool write(const std::string& shotPath, const std::string& outPath);
};

}  // namespace gvart
