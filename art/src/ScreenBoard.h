#pragma once
// The contact sheet of the game as a player sees it: the runner's screenshots of every screen,
// then every dish a customer can order, in the bubble at the size it is shown there and
// enlarged beside it.
#include <string>
#include <vector>

#include "Manifest.h"

namespace gvart {

class ScreenBoard {
public:
    // The dishes by order number (1..14), as the customer's bubble shows them.
    static const std::vector<std::string>& dishPictures();
    // Screenshots are every .png in shotsDir, in name order, captioned by their names. At
    // `scale` 2 or 3 the board is drawn that much finer, with screenshots and pictures of that
    // scale. Returns false when the board cannot be written.
    static bool write(const std::string& resDir, const std::string& shotsDir, const std::string& outPath,
                      int scale = 1);
};

}  // namespace gvart
