/*
 * Reads a whole picture file into memory, has stb_image decode it and copies the result into the
 * caller's Image. On failure it fills error and leaves out untouched.
 */
#include "backends/web/StbImageDecoder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace gv {

bool StbImageDecoder::decode(const std::string& path, Image& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; channels still receives the file's own count.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                                  &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return false;
    }
    out = Image(width, height);
    std::memcpy(out.pixels.data(), pixels, out.pixels.size());
    // The pixels were copied, so stb's buffer is released here.
    stbi_image_free(pixels);
    return true;
}

}  // namespace gv
