/*
 * Keeps raw pointers and owns one reference for each entry: adding retains, removing releases, and
 * destruction releases what is left. Copying is deleted because a copied list would release the
 * same references twice. A removal takes the pointer out of the array before release(), so code
 * run by the object's destructor finds the array already up to date.
 */
#pragma once
#include <cstddef>
#include <vector>

namespace gv {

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
    // Drops the first match only: an object added twice keeps its second entry and that entry's
    // reference.
    bool eraseObject(T* o) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == o) { erase(i); return true; }
        return false;
    }
    // Needs a non-empty array, since size() - 1 wraps round at zero.
    void popBack() { erase(items_.size() - 1); }
    // The list is moved aside first, so a release() that reaches back into this array cannot
    // disturb the loop.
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

}  // namespace gv
