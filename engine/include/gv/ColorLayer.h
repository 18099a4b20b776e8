#pragma once
#include "gv/Layer.h"

namespace gv {

// A layer filled with one colour (r, g, b, opacity).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color3B color, unsigned char opacity);
    static ColorLayer* create(Color3B color, unsigned char opacity, float width, float height);
    bool init(Color3B color, unsigned char opacity, float width, float height);
    bool init() override;
    const char* className() const override { return "ColorLayer"; }
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;
    // The fill's alpha dims what lies behind; the pictures placed on the layer stay opaque.
    void visit(Renderer& r, const Affine& parentWorld, unsigned char parentOpacity) override;
};

}  // namespace gv
