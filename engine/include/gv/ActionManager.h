#pragma once
#include <memory>
#include <vector>

namespace gv {

class Action;
class Node;

// Steps every node's running actions once per tick. Owned by the Director.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    std::vector<Action*> actionsOf(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void tick();
    // For a node being destroyed: drops its actions without stopping them (a stop would
    // touch the half-destroyed node).
    void forgetTarget(const Node* target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gv
