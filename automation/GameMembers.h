#pragma once
#include <nlohmann/json.hpp>

namespace gv {
class Node;
}

// The members the dump lists for one node under "game": a game class's snapshot, written under
// the members' own names. A node of any other class may add its own through the engine's
// Node::dumpGame (the desktop's demo layer does).
class GameMembers {
public:
    // An object; empty when the node has nothing to say.
    static nlohmann::json of(const gv::Node& node);
};
