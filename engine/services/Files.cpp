#include "gv/Files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "gv/Director.h"
#include "gv/Log.h"

namespace gv {

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Resource names are plain file names; anything that could walk out of the folders is refused.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// The folder of a scale's art inside a resource folder: "" for 1, "2x/", "3x/".
std::string scaleFolder(int scale) { return scale <= 1 ? std::string() : std::to_string(scale) + "x/"; }

}  // namespace

void Files::setResourceDir(const std::string& dir) { resourceDir_ = dir; }

void Files::setOverrideDir(const std::string& dir) { overrideDir_ = dir; }

void Files::setWritableDir(const std::string& dir) {
    writable_ = withSlash(dir.empty() ? std::string("./") : dir);
    std::error_code ec;
    std::filesystem::create_directories(writable_, ec);
    if (ec) log("Files: cannot create the writable folder %s: %s", writable_.c_str(), ec.message().c_str());
}

std::string Files::fullPathForResource(const std::string& name) const {
    std::uint64_t bytes = 0;
    return fullPathForResource(name, bytes);
}

std::string Files::fullPathForResource(const std::string& name, std::uint64_t& bytes) const {
    bytes = 0;
    if (!isPlainName(name)) return {};
    for (const std::string* dir : {&overrideDir_, &resourceDir_}) {
        if (dir->empty()) continue;
        std::string path = withSlash(*dir) + name;
        // One look tells both that it is a file and its length.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            bytes = static_cast<std::uint64_t>(st.st_size);
            return path;
        }
    }
    return {};
}

std::string Files::fullPathForPicture(const std::string& name, int scale, int& fileScale) const {
    fileScale = 1;
    if (!isPlainName(name)) return {};
    const std::string scaled = scaleFolder(scale);
    for (const std::string* dir : {&overrideDir_, &resourceDir_}) {
        if (dir->empty()) continue;
        const std::string base = withSlash(*dir);
        std::error_code ec;
        if (!scaled.empty() && std::filesystem::is_regular_file(base + scaled + name, ec)) {
            fileScale = scale;
            return base + scaled + name;
        }
        if (std::filesystem::is_regular_file(base + name, ec)) return base + name;
    }
    // A folder that holds only some scales (the page fetches the art of the scale it draws
    // at): the nearest scale there is, the finer of two as near.
    for (int distance = 1; someScalesOnly_ && distance < Director::kMaxArtScale; ++distance) {
        for (const int other : {scale + distance, scale - distance}) {
            if (other <= 1 || other > Director::kMaxArtScale) continue;
            for (const std::string* dir : {&overrideDir_, &resourceDir_}) {
                if (dir->empty()) continue;
                const std::string path = withSlash(*dir) + scaleFolder(other) + name;
                std::error_code ec;
                if (std::filesystem::is_regular_file(path, ec)) {
                    fileScale = other;
                    return path;
                }
            }
        }
    }
    return {};
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace gv
