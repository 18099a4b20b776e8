#pragma once
#include <memory>

#include "gv/Layer.h"

namespace gv {

// Touch dispatch (see Layer for the rules). Handlers added during a dispatch are called from
// the next one on; a handler removed during a dispatch is not called again, even within it.
// Registering a layer twice for the same kind keeps the first registration.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    void addStandardDelegate(Layer* layer, int priority);
    void addTargetedDelegate(Layer* layer, int priority, bool swallows);
    void removeDelegate(Layer* layer);  // both kinds
    void removeDelegate(Layer* layer, bool targeted);
    void removeAll();
    void dispatch(TouchPhase phase, const TouchSet& touches);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gv
