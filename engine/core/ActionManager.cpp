/*
 * Runs actions on nodes, one step per tick. Each running action has an element held in two places:
 * a list that gives the stepping order and a map that finds a node's actions. Removal takes the
 * element out of the map at once, but during a tick the list is cleaned up only after the walk, so
 * call-backs may add and remove actions freely. The manager holds one reference to each action
 * from addAction() until its element is finished.
 */
#include "gv/Scheduler.h"

#include <algorithm>
#include <unordered_map>

#include "gv/Actions.h"
#include "gv/Log.h"

namespace gv {

namespace {

struct Element {
    Node* target;    // alive while the element is: a node drops its actions when destroyed
    Action* action;  // retained while alive
    bool alive = true;
};

}  // namespace

struct ActionManager::Impl {
    // May hold dead elements during a tick; byTarget holds live ones only.
    std::vector<std::shared_ptr<Element>> order;  // stepping order = order of runAction
    std::unordered_map<const Node*, std::vector<std::shared_ptr<Element>>> byTarget;
    bool ticking = false;
    bool dirty = false;

    std::shared_ptr<Element> findAction(const Action* action) const {
        // The lookup goes through the action's own target, so a stopped action, which has none, is
        // not found.
        if (!action || !action->getTarget()) return nullptr;
        auto it = byTarget.find(action->getTarget());
        if (it == byTarget.end()) return nullptr;
        for (const auto& e : it->second)
            if (e->action == action) return e;
        return nullptr;
    }

    // Unlinks an element; returns its action, still holding the element's reference.
    Action* unlink(const std::shared_ptr<Element>& e) {
        e->alive = false;
        auto it = byTarget.find(e->target);
        if (it != byTarget.end()) {
            std::erase(it->second, e);
            if (it->second.empty()) byTarget.erase(it);
        }
        dirty = true;
        // Compacting during a tick would shift the indexes the walk is using, so tick() does it
        // afterwards.
        if (!ticking) compact();
        return e->action;
    }

    void finish(const std::shared_ptr<Element>& e, bool stop) {
        // Unlinked before stop(), so code called from there no longer finds this action; released
        // last because stop() still needs it.
        Action* action = unlink(e);
        if (stop) action->stop();
        action->release();
    }

    void compact() {
        if (!dirty) return;
        std::erase_if(order, [](const std::shared_ptr<Element>& e) { return !e->alive; });
        dirty = false;
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Targets may be gone already: release without stopping.
    for (auto& e : impl_->order)
        if (e->alive) {
            e->alive = false;
            e->action->release();
        }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        // One action animates one node at a time; a second run would fight the first.
        gv::log("runAction: %s is already running on a node; not started again", action->name());
        return;
    }
    action->retain();
    auto e = std::make_shared<Element>(Element{target, action});
    impl_->order.push_back(e);
    impl_->byTarget[target].push_back(e);
    // The pause flag belongs to the node, so this also holds its other actions. Passing false does
    // not resume a node that is already paused.
    if (paused) pauseTarget(target);
    // Started last, when the element is already in both places, so a start that removes the action
    // finds it.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (auto e = impl_->findAction(action)) impl_->finish(e, true);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    const auto elements = it->second;  // a stop() may start or stop others
    for (const auto& e : elements)
        if (e->alive) impl_->finish(e, true);
}

// For a node on its way out: the actions are released without stop(), which could otherwise touch
// the node.
void ActionManager::forgetTarget(const Node* target) {
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    const auto elements = it->second;
    for (const auto& e : elements)
        if (e->alive) impl_->finish(e, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    for (const auto& e : it->second)
        if (e->action->getTag() == tag) {
            // Passes a copy of the pointer, because finish() erases the one `e` refers to. The
            // loop must end here, as its vector has changed and may be gone.
            impl_->finish(std::shared_ptr<Element>(e), true);
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return nullptr;
    for (const auto& e : it->second)
        if (e->action->getTag() == tag) return e->action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = impl_->byTarget.find(target);
    // Paused actions count too; one finished during a tick no longer does.
    return it == impl_->byTarget.end() ? 0 : static_cast<unsigned>(it->second.size());
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    auto it = impl_->byTarget.find(target);
    if (it != impl_->byTarget.end())
        for (const auto& e : it->second) out.push_back(e->action);
    return out;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused_ = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return target && target->actionsPaused_; }

void ActionManager::tick() {
    Impl& m = *impl_;
    m.ticking = true;
    // Actions run during the walk lie past `count` and take their first step next tick.
    // An element finished during the walk stays in `order` (and in memory) until its end.
    const std::size_t count = m.order.size();
    // Walks by index because a step may run a new action and make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Element* e = m.order[i].get();
        if (!e->alive) continue;
        Node* target = e->target;
        if (!target->isRunning() || target->actionsPaused_) continue;
        // The step may release the node or remove the action; these references keep both alive
        // until this turn ends.
        RefPtr<Node> holdTarget(target);
        RefPtr<Action> holdAction(e->action);
        e->action->step(1);
        // A step that removed its own action has already finished the element; finishing it again
        // would release the action twice.
        if (e->alive && e->action->isDone()) m.finish(m.order[i], true);
    }
    // Cleared before compacting, so later removals clean up the list themselves.
    m.ticking = false;
    m.compact();
}

}  // namespace gv
