/*
 * Loads pictures as sprites for the game's layers to place, measure or swap; a file that fails to
 * load gives nullptr or a zero size, and nothing joins the parent.
 */
#include "stations/StationKit.h"

gv::Sprite* StationKit::addSprite(gv::Node* parent, const char* file, gv::Vec2 at, int z, int tag) {
    gv::Sprite* s = gv::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(at);
    parent->addChild(s, z, tag);
    return s;
}

gv::Sprite* StationKit::attachSprite(gv::Node* parent, const char* file, int z, int tag) {
    gv::Sprite* s = gv::Sprite::create(file);
    if (s) parent->addChild(s, z, tag);
    return s;
}

gv::Size StationKit::pictureSize(const char* file) {
    gv::Sprite* s = gv::Sprite::create(file);
    return s ? s->getContentSize() : gv::Size{};
}

void StationKit::showPicture(gv::Sprite* sprite, const char* file) {
    if (!sprite) return;
    // The fresh sprite only lends its frame; the shown one keeps its position, parent and tag.
    if (gv::Sprite* fresh = gv::Sprite::create(file)) sprite->setDisplayFrame(fresh->displayFrame());
}
