#pragma once
// The game's icon at every size it is shipped in: "grillvane-N.png" (a rounded tile, clear
// corners) for desktop menus, favicons and the home screen, and "grillvane-maskable-N.png"
// (the background to every edge, the artwork inside the central 80 % circle) for launchers
// that cut the icon to a shape of their own. The names are what the desktop install and the
// web page's manifest refer to.
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace gvart {

class IconPictures {
public:
    static constexpr int kSizes[] = {16, 32, 48, 64, 128, 180, 192, 256, 512};
    static constexpr int kMaskableSizes[] = {180, 192, 512};  // 180: the home screen's icon on an iPhone
    // The maskable icon's background, flat so that a launcher's shape shows no edge of it.
    static const Colour kMaskableBackground;

    // Every icon file with its size.
    static std::vector<PictureEntry> entries();
    static std::string name(int size);
    static std::string maskableName(int size);
};

}  // namespace gvart
