#include "gv/Director.h"
#include "gv/Layer.h"

namespace gv {

bool Scene::init() {
    if (!Node::init()) return false;
    // Full window, placed by its corner, turning and scaling about its centre.
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
    return true;
}

}  // namespace gv
