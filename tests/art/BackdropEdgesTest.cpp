// The edge colours pictures.json lists (the bands beside the game continue them): listed for
// exactly the edges a picture is opaque along, each stop the mean colour of its stretch of
// the picture's outermost column or row, in order, so a band shows what the edge shows where
// it shows it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Pixels.h"

namespace {

constexpr std::array<const char*, 4> kEdges{"left", "right", "top", "bottom"};

nlohmann::json listed() {
    std::ifstream in(std::string(GV_RES_DIR) + "/pictures.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// The edge's pixels, along it: the left and right columns from the top, the rows from the left.
std::vector<SDL_Color> edgePixels(const gvtest::Pixels& p, int edge) {
    std::vector<SDL_Color> out;
    const bool column = edge < 2;
    for (int i = 0; i < (column ? p.height() : p.width()); ++i)
        out.push_back(column ? p.at(edge == 0 ? 0 : p.width() - 1, i) : p.at(i, edge == 2 ? 0 : p.height() - 1));
    return out;
}

TEST(BackdropEdges, EachListedStopIsTheMeanOfItsStretchOfAnOpaqueEdge) {
    const nlohmann::json list = listed();
    ASSERT_TRUE(list.is_object());
    std::set<std::string> withEdges;
    for (const auto& [name, entry] : list.items()) {
        SCOPED_TRACE(name);
        const gvtest::Pixels picture(name);
        ASSERT_TRUE(picture.loaded());
        const nlohmann::json edges = entry.is_object() ? entry.value("edges", nlohmann::json::object()) : nlohmann::json::object();
        for (int e = 0; e < 4; ++e) {
            const std::vector<SDL_Color> pixels = edgePixels(picture, e);
            bool opaque = true;
            for (const SDL_Color& c : pixels) opaque = opaque && c.a == 255;
            ASSERT_EQ(edges.contains(kEdges[e]), opaque) << kEdges[e] << " edge";
            if (!opaque) continue;
            withEdges.insert(name);
            const nlohmann::json& stops = edges[kEdges[e]];
            ASSERT_TRUE(stops.is_array() && !stops.empty()) << kEdges[e];
            const std::size_t n = stops.size();
            for (std::size_t s = 0; s < n; ++s) {
                double sum[3] = {0, 0, 0};
                const std::size_t from = pixels.size() * s / n, to = pixels.size() * (s + 1) / n;
                for (std::size_t i = from; i < to; ++i) sum[0] += pixels[i].r, sum[1] += pixels[i].g, sum[2] += pixels[i].b;
                const unsigned long rgb = std::stoul(stops[s].get<std::string>().substr(1), nullptr, 16);
                const int got[3] = {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
                for (int c = 0; c < 3; ++c)
                    EXPECT_LE(std::abs(got[c] - sum[c] / double(to - from)), 1.0) << kEdges[e] << " stop " << s;
            }
        }
    }
    // Every screen's backdrop has them all round; the floor's is three strips, one above another.
    for (const char* backdrop : {"HelloWorld.png", "RQOpeningViewBk.png", "RQPlaceChoosingViewBk.png", "RQRankBk.png",
                                 "RQGameViewBkUpside.png", "RQGameViewBkMiddle.png", "RQGameViewBkBelow.png"})
        EXPECT_TRUE(withEdges.count(backdrop)) << backdrop;
}

}  // namespace
