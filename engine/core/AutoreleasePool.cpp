#include "gv/Ref.h"

#include <algorithm>

namespace gv {

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Destructors run here may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
    // The next frame's objects go where this frame's were.
    if (objects_.empty()) {
        batch.clear();
        objects_.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace gv
