#pragma once
#include <string>

#include "gv/Texture.h"

namespace gv {

// What is drawn in place of a picture the game asks for that is missing or unreadable: a
// clear box with a faint frame, of the size the resource folder's pictures.json gives that
// picture (PictureList). Layouts, hit areas and taps built on the picture's size work as with the real one,
// and the frame shows the player that something stands (and can be tapped) there.
class PictureStandIn {
public:
    static constexpr int kFrameWidth = 2;

    // Autoreleased; nullptr when the sizes file is missing or does not list the name.
    static Texture* create(const std::string& fileName);
    // The size the sizes file lists for the name; false when it lists none.
    static bool listedSize(const std::string& fileName, int& width, int& height);
};

}  // namespace gv
