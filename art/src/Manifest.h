#pragma once
// The lists of pictures and sounds the game loads, read from art/pictures.txt and art/sounds.txt.
#include <string>
#include <vector>

namespace gvart {

struct PictureEntry {
    std::string name;
    int width = 0;
    int height = 0;
    std::string what;
};

struct SoundEntry {
    std::string name;
    double seconds = 0;
    std::string what;
};

class Manifest {
public:
    // Throws std::runtime_error naming the file and line of a malformed entry.
    static std::vector<PictureEntry> readPictures(const std::string& path);
    static std::vector<SoundEntry> readSounds(const std::string& path);
};

}  // namespace gvart
