/*
 * Draws a node as a plain rectangle of its content size, by default as large as the design window.
 * The factories and both init() forms end in the init() that sets colour, opacity and size.
 */
#include "gv/Director.h"
#include "gv/Layer.h"
#include "gv/Renderer.h"

namespace gv {

ColorLayer* ColorLayer::create(Color3B color, unsigned char opacity) {
    const Size win = Director::instance().getWinSize();
    return create(color, opacity, win.width, win.height);
}

ColorLayer* ColorLayer::create(Color3B color, unsigned char opacity, float width, float height) {
    auto* layer = new ColorLayer;
    if (!layer->init(color, opacity, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::init() {
    const Size win = Director::instance().getWinSize();
    // Opacity 0 makes a layer without a given colour invisible until one is set.
    return init(kBlack, 0, win.width, win.height);
}

bool ColorLayer::init(Color3B color, unsigned char opacity, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color);
    setOpacity(opacity);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& r, const Affine& world, unsigned char parentOpacity) {
    const Size& size = getContentSize();
    // Opacities multiply on a 0 to 255 scale: 128 under 128 gives 64.
    r.fillRect({0, 0, size.width, size.height}, world, getColor(),
               static_cast<unsigned char>(parentOpacity * getOpacity() / 255));
}

void ColorLayer::visit(Renderer& r, const Affine& parentWorld, unsigned char parentOpacity) {
    if (!isVisible()) return;
    const Affine world = nodeToParentTransform().concat(parentWorld);
    std::size_t i = 0;
    const auto& children = getChildren();
    // Relies on children being sorted by z-order: negative ones are drawn behind the fill, the
    // rest in front. They receive the parent's opacity, not this layer's.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) children[i]->visit(r, world, parentOpacity);
    draw(r, world, parentOpacity);
    for (; i < children.size(); ++i) children[i]->visit(r, world, parentOpacity);
}

}  // namespace gv
