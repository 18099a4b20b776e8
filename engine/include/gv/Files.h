#pragma once
#include <cstdint>
#include <string>

namespace gv {

// Where things are: the resource folder (pictures, sounds), an optional override folder whose
// files replace resources of the same name, and the writable folder (User.db, preferences).
class Files {
public:
    static Files& instance();
    void setResourceDir(const std::string& dir);
    void setOverrideDir(const std::string& dir);  // empty = none
    void setWritableDir(const std::string& dir);  // created when missing
    // Whether the resource folder may hold the pictures of some scales only (the page fetches
    // those of the scale it draws at): a picture then comes from another scale's file where
    // its scale-1 file is not there. Off, a picture without its scale-1 file is missing.
    void setSomeScalesOnly(bool someScalesOnly) { someScalesOnly_ = someScalesOnly; }
    bool someScalesOnly() const { return someScalesOnly_; }
    const std::string& resourceDir() const { return resourceDir_; }
    const std::string& overrideDir() const { return overrideDir_; }
    // Always ends with '/', as the game appends file names directly.
    const std::string& getWritablePath() const { return writable_; }
    // Full path of a resource: the override copy when present, else the resource folder's;
    // empty when neither exists. Names with "/" or ".." are refused (empty).
    std::string fullPathForResource(const std::string& name) const;
    // The same, with the length of the file found in `bytes` (0 when none is found).
    std::string fullPathForResource(const std::string& name, std::uint64_t& bytes) const;
    // A picture's file among the art made at `scale` (kept in "2x/", "3x/" beside the scale-1
    // pictures): the override folder's own copy of that scale, else its scale-1 copy, else the
    // resource folder's of that scale, else its scale-1 file; where there is no scale-1 file
    // either and the folder may hold some scales only, the nearest other scale's, the finer of
    // two as near. `fileScale` is the scale of the file found; empty when there is none.
    std::string fullPathForPicture(const std::string& name, int scale, int& fileScale) const;
    static bool exists(const std::string& path);

private:
    std::string resourceDir_, overrideDir_, writable_ = "./";
    bool someScalesOnly_ = false;
};

}  // namespace gv
