/*
 * Stands in for a real renderer in tests. Each fill is stored in call order with its arguments
 * unchanged, clears are counted, and texture, triangle and present calls leave no trace. Nothing
 * resets the records, so they add up over the object's life.
 */
#pragma once
// A renderer that writes down what it is asked to draw, in order.
#include <string>
#include <vector>

#include "gv/Renderer.h"

namespace gvtest {

class RecordingRenderer : public gv::Renderer {
public:
    struct Fill {
        gv::Rect rect;
        gv::Affine world;
        gv::Color3B color;
        unsigned char opacity;
    };
    const char* name() const override { return "recording"; }
    // The same size as the default window in the tests.
    gv::Size targetSize() const override { return {800, 480}; }
    void clear(gv::Color3B) override { ++clears; }
    void drawTexture(gv::Texture*, const gv::Rect&, gv::Size, const gv::Affine&, gv::Color3B, unsigned char, bool,
                     bool) override {}
    void drawTriangles(gv::Texture*, const std::vector<Vertex>&, gv::Color3B, unsigned char) override {}
    void fillRect(const gv::Rect& rect, const gv::Affine& world, gv::Color3B color, unsigned char opacity) override {
        fills.push_back({rect, world, color, opacity});
    }
    void present() override {}

    int clears = 0;
    std::vector<Fill> fills;
};

}  // namespace gvtest
