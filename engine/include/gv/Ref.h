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

// The per-frame pool: the Director drains it once at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    void drain();  // releases every object added since the last drain, once per add
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer over Ref: retains on copy/assign, releases on reset/destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// A retained array of Ref objects (the game's "array, retained" members).
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector&) = delete;
    RefVector& operator=(const RefVector&) = delete;
    ~RefVector() { clear(); }
    void pushBack(T* o) { o->retain(); items_.push_back(o); }
    void insert(std::size_t i, T* o) { o->retain(); items_.insert(items_.begin() + static_cast<long>(i), o); }
    void erase(std::size_t i) { T* o = items_[i]; items_.erase(items_.begin() + static_cast<long>(i)); o->release(); }
    bool eraseObject(T* o) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == o) { erase(i); return true; }
        return false;
    }
    void popBack() { erase(items_.size() - 1); }
    void clear() { auto old = std::move(items_); items_.clear(); for (T* o : old) o->release(); }
    T* at(std::size_t i) const { return items_.at(i); }
    T* back() const { return items_.back(); }
    T* front() const { return items_.front(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    int indexOf(const T* o) const {
        for (std::size_t i = 0; i < items_.size(); ++i) if (items_[i] == o) return static_cast<int>(i);
        return -1;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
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
