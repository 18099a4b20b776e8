#include <algorithm>

#include "gv/Director.h"

namespace gv {

void KeypadDispatcher::add(Layer* layer) {
    if (!layer) return;
    // Enabling again makes the layer the most recent handler.
    std::erase(handlers_, layer);
    handlers_.push_back(layer);
}

void KeypadDispatcher::remove(Layer* layer) { std::erase(handlers_, layer); }

bool KeypadDispatcher::dispatchBack() {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        Layer* layer = *it;
        if (!layer->isRunning()) continue;
        RefPtr<Layer> hold(layer);  // the handler may close its own layer
        layer->keyBackClicked();
        return true;
    }
    return false;
}

}  // namespace gv
