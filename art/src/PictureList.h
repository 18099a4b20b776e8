#pragma once
// res/pictures.json: every picture's size in design units (the engine stands in a blank of that
// size for a picture that is missing or unreadable, so layouts and tap areas stay as with the
// real one) and, for a picture with opaque edges (a screen's backdrop), the colours along them
// (the bands beside the game continue them).
//
//   {"RQBack.png": [90, 60],
//    "RQRankBk.png": {"size": [800, 480], "edges": {"left": ["#6c8ebf", ...], "right": [...], ...}}}
#include <string>
#include <vector>

#include "EdgeStops.h"
#include "Manifest.h"

namespace gvart {

class PictureList {
public:
    // `edges` beside `pictures`, one for each.
    static bool write(const std::vector<PictureEntry>& pictures, const std::vector<EdgeStops>& edges,
                      const std::string& path);
};

}  // namespace gvart
