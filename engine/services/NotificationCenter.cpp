#include "gv/NotificationCenter.h"

#include <algorithm>

namespace gv {

void NotificationCenter::addObserver(const void* observer, const std::string& name, std::function<void(Ref*)> fn) {
    if (!fn) return;
    // One registration per observer and name, as a second would double every call.
    for (const Entry& e : entries_)
        if (e.alive && e.observer == observer && e.name == name) return;
    entries_.push_back({observer, name, std::move(fn), true});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (Entry& e : entries_)
        if (e.observer == observer && e.name == name) e.alive = false;
    if (posting_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (Entry& e : entries_)
        if (e.observer == observer) e.alive = false;
    if (posting_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> hold(object);
    ++posting_;
    // Observers added by a call lie past `count` and hear from the next post on.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].alive || entries_[i].name != name) continue;
        // A copy: the call may add observers and move the list.
        const std::function<void(Ref*)> fn = entries_[i].fn;
        fn(object);
    }
    if (--posting_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.alive && e.name == name; }));
}

void NotificationCenter::clear() {
    for (Entry& e : entries_) e.alive = false;
    if (posting_ == 0) entries_.clear();
}

}  // namespace gv
