#pragma once
#include <vector>

#include "gv/Ref.h"
#include "gv/Geometry.h"

namespace gv {

// What a finger does, as every host reports it: comes down, moves, goes up, or is taken away
// by the system before it went up (the browser's pointercancel).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger. Locations are kept in the design space (the host converts window pixels with
// Director::convertToGL before dispatch).
class Touch : public Ref {
public:
    Touch(int id, Vec2 designPoint) : id_(id), location_(designPoint), start_(designPoint) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }        // design space
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void setLocation(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

}  // namespace gv
