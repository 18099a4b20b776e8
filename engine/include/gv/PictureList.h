#pragma once
#include <string>
#include <unordered_map>

#include "gv/EdgeColours.h"

namespace gv {

// What the resource folder's pictures.json says of the pictures of the art: each one's size in
// design units, and for a picture whose edges are opaque (a screen's backdrop) the colours
// along them. Either form an entry takes:
//   "RQBack.png": [90, 60]
//   "RQRankBk.png": {"size": [800, 480], "edges": {"left": ["#6c8ebf", ...], "right": [...],
//                                                  "top": [...], "bottom": [...]}}
// An entry of another shape, or of a size past the bounds, lists nothing; an edge whose stops
// are not all "#rrggbb" has none.
class PictureList {
public:
    static constexpr const char* kFile = "pictures.json";
    static constexpr int kMaxSide = 1 << 15;

    struct Entry {
        int width = 0, height = 0;
        EdgeColours edges;
    };

    // The run's list: read at the first ask, again only when the resource folder (or an
    // override of the file) changes. Empty where there is no file; a file that does not read
    // as a list is said once in the log.
    static const PictureList& current();
    // nullptr when the list does not name the picture.
    const Entry* find(const std::string& fileName) const;

private:
    static PictureList read(const std::string& path);
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace gv
