/*
 * Turns the edge colours into shapes that fill the bands around the game, either as triangles with
 * a colour at each vertex or as rectangles of one colour. Both ways take their bands from
 * eachBand() and their colour places from placesOf(), so they agree on where a colour sits; they
 * differ in who blends between the places, the renderer for triangles and blend() for runs.
 * Positions are target pixels with y running down.
 */
#include "gv/BandMesh.h"

#include <cmath>
#include <utility>

namespace gv {

namespace {

// One band: from `across0` to `across1` across it (target pixels), its stops from `along0`
// over `length` along it, then out to 0 and `end`.
struct Band {
    bool column;  // beside the game: runs down the target
    int across0, across1;
    float along0, length;
    int end;
};

using Places = std::vector<std::pair<float, Color3B>>;

// Lists the colours with their pixel places along the band. The first and last colours are
// repeated at 0 and at the band's end, so the stretches beyond the game stay plain. `stops` must
// not be empty, as front() and back() need an element.
Places placesOf(const std::vector<Color3B>& stops, const Band& band) {
    Places places;
    places.reserve(stops.size() + 2);
    places.emplace_back(0.0f, stops.front());
    for (std::size_t i = 0; i < stops.size(); ++i)
        places.emplace_back(band.along0 + EdgeColours::stopPlace(i, stops.size()) * band.length, stops[i]);
    places.emplace_back(static_cast<float>(band.end), stops.back());
    return places;
}

// Mixes from `a` at 0 to `b` at 1: 100 and 200 at 0.25 give 125. `f` has to stay within 0 to 1 for
// the result to fit a byte.
Color3B blend(Color3B a, Color3B b, float f) {
    auto mix = [f](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * f));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// The bands there are: beside the game, then above and below it.
template <class Each>
void eachBand(const EdgeColours& bands, BandMesh::Box game, int targetWidth, int targetHeight, const Each& each) {
    if (game.width <= 0 || game.height <= 0) return;
    const int x1 = game.x + game.width, y1 = game.y + game.height;
    const auto gx = static_cast<float>(game.x), gy = static_cast<float>(game.y);
    const auto gw = static_cast<float>(game.width), gh = static_cast<float>(game.height);
    using E = EdgeColours;
    // With a target 1000 wide and a game 900 wide at x = 50, the left band covers 0 to 50 and the
    // right one 950 to 1000. If that game fills the height, the top and bottom bands have no
    // thickness and are dropped below.
    const std::pair<E::Edge, Band> all[] = {
        {E::kLeft, {true, 0, game.x, gy, gh, targetHeight}},
        {E::kRight, {true, x1, targetWidth, gy, gh, targetHeight}},
        {E::kTop, {false, 0, game.y, gx, gw, targetWidth}},
        {E::kBottom, {false, y1, targetHeight, gx, gw, targetWidth}},
    };
    for (const auto& [edge, band] : all)
        if (bands.has(edge) && band.across1 > band.across0 && band.end > 0) each(bands.stops[edge], band);
}

}  // namespace

std::vector<BandMesh::Vertex> BandMesh::triangles(const EdgeColours& bands, Box game, int targetWidth,
                                                  int targetHeight) {
    std::vector<Vertex> out;
    eachBand(bands, game, targetWidth, targetHeight, [&](const std::vector<Color3B>& stops, const Band& band) {
        const Places places = placesOf(stops, band);
        const auto a0 = static_cast<float>(band.across0), a1 = static_cast<float>(band.across1);
        auto vertex = [&](float across, float along, Color3B c) {
            // Across and along become x and y for a column, and change places for a band above or
            // below.
            return band.column ? Vertex{across, along, c} : Vertex{along, across, c};
        };
        for (std::size_t i = 0; i + 1 < places.size(); ++i) {
            const auto& [p, cp] = places[i];
            const auto& [q, cq] = places[i + 1];
            if (!(q > p)) continue;
            // Each stretch between two places is a rectangle of two triangles sharing a diagonal;
            // both ends carry one colour across the band, so the colour changes only along it.
            out.push_back(vertex(a0, p, cp)), out.push_back(vertex(a1, p, cp)), out.push_back(vertex(a1, q, cq));
            out.push_back(vertex(a0, p, cp)), out.push_back(vertex(a1, q, cq)), out.push_back(vertex(a0, q, cq));
        }
    });
    return out;
}

std::vector<BandMesh::Run> BandMesh::runs(const EdgeColours& bands, Box game, int targetWidth, int targetHeight) {
    std::vector<Run> out;
    eachBand(bands, game, targetWidth, targetHeight, [&](const std::vector<Color3B>& stops, const Band& band) {
        const Places places = placesOf(stops, band);
        std::size_t segment = 0;
        int from = 0;
        Color3B colour = stops.front();
        auto close = [&](int to) {
            if (to <= from) return;
            out.push_back(band.column ? Run{band.across0, from, band.across1 - band.across0, to - from, colour}
                                      : Run{from, band.across0, to - from, band.across1 - band.across0, colour});
        };
        for (int line = 0; line < band.end; ++line) {
            const float middle = static_cast<float>(line) + 0.5f;
            while (segment + 2 < places.size() && places[segment + 1].first <= middle) ++segment;
            const auto& [p, cp] = places[segment];
            const auto& [q, cq] = places[segment + 1];
            // A stretch of no length takes its end colour, which avoids dividing by zero.
            const Color3B c = q > p ? blend(cp, cq, std::fmin(1.0f, std::fmax(0.0f, (middle - p) / (q - p)))) : cq;
            if (line > 0 && c == colour) continue;
            close(line);
            from = line;
            colour = c;
        }
        close(band.end);
    });
    return out;
}

}  // namespace gv
