#include "gv/PictureList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

namespace {

constexpr std::array<const char*, EdgeColours::kEdges> kEdgeNames{"left", "right", "top", "bottom"};

std::optional<Color3B> colour(const nlohmann::json& stop) {
    if (!stop.is_string()) return std::nullopt;
    const std::string& s = stop.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#' ||
        !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    const unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
    return Color3B{static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                   static_cast<unsigned char>(rgb)};
}

EdgeColours edgesOf(const nlohmann::json& listed) {
    EdgeColours edges;
    if (!listed.is_object()) return edges;
    for (std::size_t e = 0; e < kEdgeNames.size(); ++e) {
        const auto found = listed.find(kEdgeNames[e]);
        if (found == listed.end() || !found->is_array()) continue;
        std::vector<Color3B> stops;
        for (const auto& stop : *found) {
            const std::optional<Color3B> c = colour(stop);
            if (!c) {
                stops.clear();
                break;
            }
            stops.push_back(*c);
        }
        edges.stops[e] = std::move(stops);
    }
    return edges;
}

bool readSize(const nlohmann::json& size, PictureList::Entry& entry, bool lengthLast) {
    if (!size.is_array() || size.size() < 2 || size.size() > (lengthLast ? 3u : 2u) || !size[0].is_number_integer() ||
        !size[1].is_number_integer())
        return false;
    const long long w = size[0].get<long long>(), h = size[1].get<long long>();
    if (w <= 0 || h <= 0 || w > PictureList::kMaxSide || h > PictureList::kMaxSide) return false;
    entry.width = static_cast<int>(w);
    entry.height = static_cast<int>(h);
    if (size.size() == 3 && size[2].is_number_unsigned()) entry.bytes = size[2].get<std::uint64_t>();
    return true;
}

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
    std::ifstream in(path);
    const nlohmann::json listed = nlohmann::json::parse(in, nullptr, false);
    if (!listed.is_object()) {
        logOnce("Picture sizes not readable: %s", path.c_str());
        return list;
    }
    for (const auto& [name, value] : listed.items()) {
        Entry entry;
        if (value.is_object()) {
            const auto size = value.find("size");
            if (size == value.end() || !readSize(*size, entry, false)) continue;
            if (const auto bytes = value.find("bytes"); bytes != value.end() && bytes->is_number_unsigned())
                entry.bytes = bytes->get<std::uint64_t>();
            if (const auto edges = value.find("edges"); edges != value.end()) entry.edges = edgesOf(*edges);
        } else if (!readSize(value, entry, true)) {
            continue;
        }
        list.entries_.emplace(name, std::move(entry));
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
