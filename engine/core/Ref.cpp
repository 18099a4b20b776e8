/*
 * Counts references inside the object: release() deletes it at zero, and autorelease() hands it to
 * the current context's pool.
 */
#include "gv/Ref.h"

#include <cassert>

namespace gv {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

}  // namespace gv
