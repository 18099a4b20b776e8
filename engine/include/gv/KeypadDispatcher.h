#pragma once
#include <vector>

namespace gv {

class Layer;

// Back key: most recently enabled handler that is in the running scene.
class KeypadDispatcher {
public:
    void add(Layer* layer);
    void remove(Layer* layer);
    void removeAll() { handlers_.clear(); }
    // Returns true when a handler took the key.
    bool dispatchBack();

private:
    std::vector<Layer*> handlers_;  // not retained; layers remove themselves on exit
};

}  // namespace gv
