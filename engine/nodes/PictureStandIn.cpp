#include "gv/PictureStandIn.h"

#include <tuple>

#include <algorithm>
#include <fstream>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

namespace {

using Sizes = std::unordered_map<std::string, std::pair<int, int>>;

constexpr int kMaxSide = 1 << 15;
constexpr std::uint8_t kFrameGrey = 160, kFrameAlpha = 140;

Sizes readSizes(const std::string& path) {
    Sizes sizes;
    std::ifstream in(path);
    const nlohmann::json listed = nlohmann::json::parse(in, nullptr, false);
    if (!listed.is_object()) {
        logOnce("Picture sizes not readable: %s", path.c_str());
        return sizes;
    }
    for (const auto& [name, size] : listed.items()) {
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
            continue;
        const int w = size[0].get<int>(), h = size[1].get<int>();
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) sizes[name] = {w, h};
    }
    return sizes;
}

struct ListedSizes : EngineContext::RunState {
    std::string readFrom;
    Sizes sizes;
};

// Read once a run, and again only when the resource folder (or an override of the file) changes.
const Sizes& currentSizes() {
    ListedSizes& listed = EngineContext::current().runState<ListedSizes>();
    const std::string path = Files::instance().fullPathForResource(PictureStandIn::kSizesFile);
    if (path != listed.readFrom) {
        listed.readFrom = path;
        listed.sizes = path.empty() ? Sizes{} : readSizes(path);
    }
    return listed.sizes;
}

}  // namespace

bool PictureStandIn::listedSize(const std::string& fileName, int& width, int& height) {
    const Sizes& sizes = currentSizes();
    const auto it = sizes.find(fileName);
    if (it == sizes.end()) return false;
    std::tie(width, height) = it->second;
    return true;
}

Texture* PictureStandIn::create(const std::string& fileName) {
    const Sizes& sizes = currentSizes();
    const auto it = sizes.find(fileName);
    if (it == sizes.end()) return nullptr;
    const auto [w, h] = it->second;
    Image box(w, h);
    const int frame = std::min({kFrameWidth, (w + 1) / 2, (h + 1) / 2});
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = box.row(y);
        const bool edgeRow = y < frame || y >= h - frame;
        for (int x = 0; x < w; ++x) {
            if (!edgeRow && x >= frame && x < w - frame) continue;
            std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            px[0] = px[1] = px[2] = kFrameGrey;
            px[3] = kFrameAlpha;
        }
    }
    return Texture::createWithImage(std::move(box), fileName);
}

}  // namespace gv
