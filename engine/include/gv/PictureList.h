#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "gv/EdgeColours.h"

namespace gv {

// What the resource folder's pictures.json says of the pictures of the art: each one's size in
// design units, the length in bytes of its scale-1 file, and for a picture whose edges are
// opaque (a screen's backdrop) the colours along them. Either form an entry takes:
//   "RQBack.png": [90, 60, 1234]
//   "RQRankBk.png": {"size": [800, 480], "bytes": 56789,
//                    "edges": {"left": ["#6c8ebf", ...], "right": [...], "top": [...], "bottom": [...]}}
// The length may be left out. An entry of another shape, or of a size past the bounds, lists
// nothing; a length that is not a whole number above 0 is not listed; an edge whose stops are
// not all "#rrggbb" has none.
class PictureList {
public:
    static constexpr const char* kFile = "pictures.json";
    static constexpr int kMaxSide = 1 << 15;

    struct Entry {
        int width = 0, height = 0;
        std::uint64_t bytes = 0;  // 0: not listed
        EdgeColours edges;
    };

    // The run's list: read at the first ask, again only when the resource folder (or an
    // override of the file) changes. Empty where there is no file; a file that does not read
    // as a list is said once in the log.
    static const PictureList& current();
    // The resource folder's own list (the same as current() unless an override replaces it).
    static const PictureList& ofResourceFolder();
    // The list in the file at `path`; empty (said once) when it is not one.
    static PictureList read(const std::string& path);

    // nullptr when the list does not name the picture.
    const Entry* find(const std::string& fileName) const;
    // Whether the file at `path`, `bytes` long, is the picture `fileName` this list describes:
    // it lies in the list's folder and has the length listed. Its size is then the listed one,
    // known without opening the file.
    bool vouchesFor(const std::string& path, const std::string& fileName, std::uint64_t bytes, int& width,
                    int& height) const;

private:
    std::string folder_;  // the list's folder, ending with '/'
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace gv
