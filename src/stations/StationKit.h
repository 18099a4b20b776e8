#pragma once
#include "gv/Geometry.h"
#include "gv/Node.h"
#include "gv/Sprite.h"

// The small pieces the game's layers share for their pictures (the stations, the floor and the
// tutorial's still floor): placing one, asking where and how big it is (nothing for a picture
// that failed to load), hit tests and taking one off.
namespace StationKit {

// The picture at `at` on `parent`; nullptr when the file does not load.
gv::Sprite* addSprite(gv::Node* parent, const char* file, gv::Vec2 at, int z = 0, int tag = -1);
// The picture on `parent`, for the caller to place (from its own size); nullptr when the file
// does not load.
gv::Sprite* attachSprite(gv::Node* parent, const char* file, int z = 0, int tag = -1);
inline gv::Vec2 positionOf(const gv::Node* node) { return node ? node->getPosition() : gv::Vec2{}; }
inline gv::Size sizeOf(const gv::Node* node) { return node ? node->getContentSize() : gv::Size{}; }
// The size of a picture file, zero when it does not load.
gv::Size pictureSize(const char* file);
inline bool hits(const gv::Node* node, gv::Vec2 p) { return node && node->boundingBox().containsPoint(p); }
// The sprite shows another picture file (kept as it is when that file does not load).
void showPicture(gv::Sprite* sprite, const char* file);
// Takes the node off its parent and forgets it.
template <class T>
void removeNode(T*& node) {
    if (!node) return;
    node->removeFromParent();
    node = nullptr;
}

}  // namespace StationKit
