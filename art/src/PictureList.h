#pragma once
// res/pictures.json: every picture's size in design units (the engine stands in a blank of that
// size for a picture that is missing or unreadable, so layouts and tap areas stay as with the
// real one), the length in bytes of its scale-1 file (the engine takes a file of that length at
// its listed size and opens it only to draw it) and, for a picture with opaque edges (a
// screen's backdrop), the colours along them (the bands beside the game continue them).
//
//   {"RQBack.png": [90,60,1234],
//    "RQRankBk.png": {"size":[800,480],"bytes":56789,"edges":{"left":["#6c8ebf",...],"right":[...],...}}}
#include <string>
#include <vector>

#include "EdgeStops.h"
#include "Manifest.h"

namespace gvart {

class PictureList {
public:
    // `edges` beside `pictures`, one for each; the pictures' scale-1 files already written
    // beside `path`.
    static bool write(const std::vector<PictureEntry>& pictures, const std::vector<EdgeStops>& edges,
                      const std::string& path);
};

}  // namespace gvart
