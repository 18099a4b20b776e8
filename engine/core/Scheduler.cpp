#include "gv/Scheduler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace gv {

namespace {

struct Entry {
    Node* owner;  // alive while the entry is: a node cancels its entries when destroyed
    std::string key;
    // Shared so a callback that reschedules its own key does not destroy itself mid-call.
    std::shared_ptr<ScheduleCallback> callback;
    unsigned interval = 0;      // ticks between calls, 0 = every tick
    unsigned repeatsLeft = 0;   // calls after the next one, or Node::kRepeatForever
    unsigned target = 0;        // ticks from the last call (or from scheduling) to the next
    unsigned counted = 0;       // ticks counted toward target
    bool fired = false;
    bool alive = true;
};

}  // namespace

struct Scheduler::Impl {
    std::vector<std::shared_ptr<Entry>> order;  // firing order = scheduling order
    std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>> byOwner;
    // Callbacks replaced during the walk, kept until its end: the one replaced may be running.
    std::vector<std::shared_ptr<ScheduleCallback>> replaced;
    bool ticking = false;
    bool dirty = false;

    std::shared_ptr<Entry> find(const Node* owner, const std::string& key) const {
        auto it = byOwner.find(owner);
        if (it == byOwner.end()) return nullptr;
        for (const auto& e : it->second)
            if (e->key == key) return e;
        return nullptr;
    }

    void kill(const std::shared_ptr<Entry>& e) {
        e->alive = false;
        auto it = byOwner.find(e->owner);
        if (it != byOwner.end()) {
            std::erase(it->second, e);
            if (it->second.empty()) byOwner.erase(it);
        }
        dirty = true;
        if (!ticking) compact();
    }

    void compact() {
        if (!dirty) return;
        std::erase_if(order, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
        dirty = false;
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

unsigned Scheduler::secondsToTicks(float seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    const double ticks = std::round(static_cast<double>(seconds) * kTicksPerSecond);
    return ticks >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(ticks);
}

void Scheduler::schedule(Node* owner, const std::string& key, ScheduleCallback cb, unsigned intervalTicks,
                         unsigned repeat, unsigned delayTicks) {
    if (!owner || !cb) return;
    auto callback = std::make_shared<ScheduleCallback>(std::move(cb));
    if (auto e = impl_->find(owner, key)) {
        // Updated in place: the ticks already counted toward the next call still count.
        if (impl_->ticking) impl_->replaced.push_back(std::move(e->callback));
        e->callback = std::move(callback);
        e->interval = intervalTicks;
        e->repeatsLeft = repeat;
        e->target = e->fired ? intervalTicks : delayTicks;
        return;
    }
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->key = key;
    e->callback = std::move(callback);
    e->interval = intervalTicks;
    e->repeatsLeft = repeat;
    e->target = delayTicks;
    impl_->order.push_back(e);
    impl_->byOwner[owner].push_back(e);
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    if (auto e = impl_->find(owner, key)) impl_->kill(e);
}

void Scheduler::unscheduleAll(Node* owner) {
    auto it = impl_->byOwner.find(owner);
    if (it == impl_->byOwner.end()) return;
    auto entries = std::move(it->second);
    impl_->byOwner.erase(it);
    for (auto& e : entries) e->alive = false;
    impl_->dirty = true;
    if (!impl_->ticking) impl_->compact();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return impl_->find(owner, key) != nullptr;
}

void Scheduler::pauseTarget(Node* owner) {
    if (owner) owner->schedulesPaused_ = true;
}

void Scheduler::resumeTarget(Node* owner) {
    if (owner) owner->schedulesPaused_ = false;
}

bool Scheduler::isTargetPaused(const Node* owner) const { return owner && owner->schedulesPaused_; }

std::size_t Scheduler::countFor(const Node* owner) const {
    auto it = impl_->byOwner.find(owner);
    return it == impl_->byOwner.end() ? 0 : it->second.size();
}

void Scheduler::tick() {
    ++ticks_;
    Impl& s = *impl_;
    s.ticking = true;
    // Entries appended during the walk lie past `count` and start on the next tick. An entry
    // killed during the walk stays in `order` (and alive in memory) until the walk's end.
    const std::size_t count = s.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = s.order[i].get();
        if (!e->alive) continue;
        Node* owner = e->owner;
        // Time stands still for a node that is paused or not in the running scene.
        if (!owner->isRunning() || owner->schedulesPaused_) continue;
        if (++e->counted < std::max(e->target, 1u)) continue;
        e->counted = 0;
        e->fired = true;
        e->target = e->interval;
        if (e->repeatsLeft == 0) s.kill(s.order[i]);  // before the call, so the call may schedule the key anew
        else if (e->repeatsLeft != Node::kRepeatForever) --e->repeatsLeft;
        const float dt = static_cast<float>(std::max(e->interval, 1u)) / kTicksPerSecond;
        ScheduleCallback* callback = e->callback.get();  // outlives the call, replaced or not
        RefPtr<Node> hold(owner);
        (*callback)(dt);
    }
    s.ticking = false;
    s.compact();
    s.replaced.clear();
}

}  // namespace gv
