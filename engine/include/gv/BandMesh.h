#pragma once
#include <vector>

#include "gv/EdgeColours.h"

namespace gv {

// The bands around the game on a target, for a renderer to fill: along each band its stops
// stand where EdgeColours::stopPlace puts them on the game's edge, the colour blended from one
// to the next and the end stops' out to the target's edges (a band runs the target's whole
// height or width). A band without stops is left out (it keeps the frame's clear colour). Either
// as triangles whose corners carry the colours (for a renderer that blends them itself), or as
// runs of whole pixel lines across a band, each of one colour, worked out at the lines' middles.
class BandMesh {
public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;  // the game's place, target pixels from the top left
    };
    struct Vertex {
        float x, y;  // target pixels, origin top-left
        Color3B colour;
    };
    struct Run {
        int x, y, width, height;
        Color3B colour;
    };
    // Three vertices a triangle; none when the game fills the target.
    static std::vector<Vertex> triangles(const EdgeColours& bands, Box game, int targetWidth, int targetHeight);
    static std::vector<Run> runs(const EdgeColours& bands, Box game, int targetWidth, int targetHeight);
};

}  // namespace gv
