/*
 * Reads a list of picture sizes from a JSON file and answers lookups by file name. read() parses
 * one file through PictureListReader; current() and ofResourceFolder() keep their lists in the
 * run's state and read again only when the path or the folder changes, not when the file's
 * contents do. ofResourceFolder() leans on current() to avoid parsing the same file twice.
 */
#include "gv/PictureList.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/PictureListReader.h"

namespace gv {

namespace {

struct ReadList : EngineContext::RunState {
    std::string readFrom;
    PictureList list;
};

// The resource folder's list where an override of the file makes the run's list another.
struct ResourceFolderList : EngineContext::RunState {
    bool read = false;
    std::string folder;
    PictureList list;
};

// Adds the slash only where it is missing, so "res" and "res/" give the same path; empty when
// there is no resource folder.
std::string resourceFolderListPath() {
    std::string path = Files::instance().resourceDir();
    if (path.empty()) return path;
    if (path.back() != '/') path += '/';
    return path + PictureList::kFile;
}

}  // namespace

PictureList PictureList::read(const std::string& path) {
    PictureList list;
    const std::size_t slash = path.rfind('/');
    list.folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Read whole in one go (not a character at a time), then parsed from memory.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text;
    // A file that is empty or can't be opened leaves text empty, which fails the parse below and
    // ends as an empty list.
    if (const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1; length > 0) {
        text.resize(static_cast<std::size_t>(length));
        in.seekg(0);
        in.read(text.data(), length);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    PictureListReader reader(list.entries_);
    // A parse that breaks off halfway may already have stored entries; they are dropped, so no
    // half-read list gets out.
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.readWhole()) {
        list.entries_.clear();
        logOnce("Picture sizes not readable: %s", path.c_str());
    }
    return list;
}

const PictureList& PictureList::current() {
    ReadList& state = EngineContext::current().runState<ReadList>();
    const std::string path = Files::instance().fullPathForResource(kFile);
    if (path != state.readFrom) {
        state.readFrom = path;
        state.list = path.empty() ? PictureList{} : read(path);
    }
    return state.list;
}

const PictureList& PictureList::ofResourceFolder() {
    ResourceFolderList& state = EngineContext::current().runState<ResourceFolderList>();
    const std::string& folder = Files::instance().resourceDir();
    // Asked at every picture's load: only a change of the folder is looked for.
    if (!state.read || folder != state.folder) {
        state.read = true;
        state.folder = folder;
        const std::string path = resourceFolderListPath();
        // current() has to run before readFrom is looked at, since it brings readFrom up to date.
        const PictureList& run = current();
        if (!path.empty() && path == EngineContext::current().runState<ReadList>().readFrom) state.list = run;
        else state.list = path.empty() || !Files::exists(path) ? PictureList{} : read(path);
    }
    return state.list;
}

const PictureList::Entry* PictureList::find(const std::string& fileName) const {
    const auto it = entries_.find(fileName);
    return it == entries_.end() ? nullptr : &it->second;
}

// Needs path to be exactly folder_ plus fileName and the byte counts to match: with folder_
// "res/", "a.png" fits "res/a.png" (4 + 5 characters). A listed count of 0 never matches. On
// false, width and height stay untouched.
bool PictureList::vouchesFor(const std::string& path, const std::string& fileName, std::uint64_t bytes, int& width,
                             int& height) const {
    const Entry* entry = find(fileName);
    if (!entry || entry->bytes == 0 || entry->bytes != bytes || folder_.empty()) return false;
    if (path.size() != folder_.size() + fileName.size() || path.compare(0, folder_.size(), folder_) != 0 ||
        path.compare(folder_.size(), std::string::npos, fileName) != 0)
        return false;
    width = entry->width;
    height = entry->height;
    return true;
}

}  // namespace gv
