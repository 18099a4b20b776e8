#pragma once
#include <cstddef>
#include <vector>

namespace gv {

class Ref;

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

}  // namespace gv
