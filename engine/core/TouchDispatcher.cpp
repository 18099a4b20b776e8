#include <algorithm>
#include <functional>

#include "gv/Director.h"

namespace gv {

namespace {

struct Handler {
    Layer* layer;  // not retained: a layer unregisters itself on exit and in its destructor
    int priority;
    bool targeted;
    bool swallows;
    unsigned long order;      // registration order
    std::vector<int> claimed;  // touch ids this targeted handler took on began
    // Cleared by removal. Check it before using layer, which may already be destroyed once this is
    // false.
    bool alive = true;
};

using HandlerPtr = std::shared_ptr<Handler>;

bool claims(const Handler& h, int id) { return std::find(h.claimed.begin(), h.claimed.end(), id) != h.claimed.end(); }

}  // namespace

struct TouchDispatcher::Impl {
    std::vector<HandlerPtr> targeted;  // by priority, then the latest registered first
    std::vector<HandlerPtr> standard;  // by priority, then the earliest registered first
    std::vector<std::function<void()>> pending;  // additions made during a dispatch
    unsigned long registrations = 0;
    // Nesting depth, since a call-back may start another dispatch; entries enter or leave the two
    // lists only at zero.
    int dispatching = 0;

    // Dead entries do not count, so a layer removed and added again within one dispatch gets a
    // fresh handler.
    bool has(const Layer* layer, bool isTargeted) const {
        const auto& list = isTargeted ? targeted : standard;
        return std::any_of(list.begin(), list.end(), [&](const HandlerPtr& h) { return h->alive && h->layer == layer; });
    }

    void insert(HandlerPtr h) {
        auto& list = h->targeted ? targeted : standard;
        auto before = [&](const HandlerPtr& other) {
            if (h->priority != other->priority) return h->priority < other->priority;
            return h->targeted;  // targeted: a stack among equals; standard: a queue
        };
        // Lower priority numbers come first. With equal priorities, adding A then B gives B, A in
        // the targeted list and A, B in the standard one.
        list.insert(std::find_if(list.begin(), list.end(), before), std::move(h));
    }

    void add(Layer* layer, int priority, bool isTargeted, bool swallows) {
        if (!layer) return;
        auto h = std::make_shared<Handler>(Handler{layer, priority, isTargeted, swallows, registrations++, {}});
        if (dispatching > 0) {
            pending.push_back([this, h] {
                // Checked when the dispatch ends, because by then the handler may have been
                // removed, or the same layer queued twice.
                if (h->alive && !has(h->layer, h->targeted)) insert(h);
            });
            pendingHandlers.push_back(h);
            return;
        }
        // A second registration of the same kind is ignored, so the first one's priority and
        // swallowing stay.
        if (!has(layer, isTargeted)) insert(std::move(h));
    }

    // Removal is immediate for calls (a removed handler is never called again, even later in
    // the same dispatch); the lists themselves are pruned once no dispatch is running.
    void remove(const Layer* layer, int kind) {  // kind: 0 standard, 1 targeted, 2 both
        auto mark = [&](std::vector<HandlerPtr>& list, bool isTargeted) {
            if (kind != 2 && kind != static_cast<int>(isTargeted)) return;
            for (auto& h : list)
                if (h->layer == layer) h->alive = false;
        };
        mark(targeted, true);
        mark(standard, false);
        // Queued additions are marked too, otherwise a layer removed later in the same dispatch
        // would still be inserted at its end.
        for (auto& h : pendingHandlers)
            if (h->layer == layer && (kind == 2 || kind == static_cast<int>(h->targeted))) h->alive = false;
        if (dispatching == 0) prune();
    }

    void prune() {
        auto dead = [](const HandlerPtr& h) { return !h->alive; };
        std::erase_if(targeted, dead);
        std::erase_if(standard, dead);
    }

    void endDispatch() {
        if (--dispatching > 0) return;
        auto adds = std::move(pending);
        pending.clear();
        pendingHandlers.clear();
        prune();
        for (auto& add : adds) add();
    }

    std::vector<HandlerPtr> pendingHandlers;

    void dispatch(TouchPhase phase, const TouchSet& touches);
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addStandardDelegate(Layer* layer, int priority) { impl_->add(layer, priority, false, false); }

void TouchDispatcher::addTargetedDelegate(Layer* layer, int priority, bool swallows) {
    impl_->add(layer, priority, true, swallows);
}

void TouchDispatcher::removeDelegate(Layer* layer) { impl_->remove(layer, 2); }

void TouchDispatcher::removeDelegate(Layer* layer, bool targeted) { impl_->remove(layer, targeted ? 1 : 0); }

void TouchDispatcher::removeAll() {
    for (auto* list : {&impl_->targeted, &impl_->standard, &impl_->pendingHandlers})
        for (auto& h : *list) h->alive = false;
    if (impl_->dispatching == 0) impl_->prune();
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) { impl_->dispatch(phase, touches); }

void TouchDispatcher::Impl::dispatch(TouchPhase phase, const TouchSet& touches) {
    // While a dispatch runs the lists keep their handlers (additions wait in `pending`, removals
    // only mark them), so they are walked as they are.
    ++dispatching;
    TouchSet rest;
    bool swallowed = false;
    for (Touch* touch : touches) {
        const int id = touch->getId();
        for (std::size_t i = 0; i < targeted.size(); ++i) {
            Handler* h = targeted[i].get();
            if (!h->alive) continue;
            bool taken = false;
            RefPtr<Layer> hold(h->layer);
            if (phase == TouchPhase::Began) {
                if (h->layer->onTouchBegan(touch)) {
                    h->claimed.push_back(id);
                    taken = true;
                }
            } else if (claims(*h, id)) {
                taken = true;
                if (phase != TouchPhase::Moved) std::erase(h->claimed, id);
                if (phase == TouchPhase::Moved) h->layer->onTouchMoved(touch);
                else if (phase == TouchPhase::Ended) h->layer->onTouchEnded(touch);
                else h->layer->onTouchCancelled(touch);
            }
            if (taken && h->swallows) {
                if (!swallowed) rest = touches;  // copied only when a handler takes one for itself
                swallowed = true;
                std::erase(rest, touch);
                break;
            }
        }
    }
    const TouchSet& left = swallowed ? rest : touches;
    if (!left.empty()) {
        for (std::size_t i = 0; i < standard.size(); ++i) {
            Handler* h = standard[i].get();
            if (!h->alive) continue;
            RefPtr<Layer> hold(h->layer);
            switch (phase) {
                case TouchPhase::Began: h->layer->onTouchesBegan(left); break;
                case TouchPhase::Moved: h->layer->onTouchesMoved(left); break;
                case TouchPhase::Ended: h->layer->onTouchesEnded(left); break;
                case TouchPhase::Cancelled: h->layer->onTouchesCancelled(left); break;
            }
        }
    }
    endDispatch();
}

}  // namespace gv
