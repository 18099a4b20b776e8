#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace gv {

// Intrusive reference count. A new object starts with a count of 1 owned by its creator;
// factories call autorelease() so the pool drops that reference at the end of the frame
// unless somebody (a parent, an array, a member) retained it meanwhile.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();  // deletes the object when the count reaches 0
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// Construct, init, autorelease; nullptr (and the object deleted) when init() returns false.
// Usage inside a class: static Foo* create() { return gv::makeAuto<Foo>(); }
template <class T, class... Args>
T* makeAuto(Args&&... args) {
    T* p = new T();
    if (p->init(std::forward<Args>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace gv

#include "gv/AutoreleasePool.h"
#include "gv/RefPtr.h"
#include "gv/RefVector.h"
