#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gv/Ref.h"

namespace gv {

// Named notifications on the main thread. Observers are not retained: an observer removes
// itself (typically in its destructor). Posting while observers change is safe: observers
// removed during a post are not called afterwards, ones added are called from the next post.
class NotificationCenter {
public:
    static NotificationCenter& instance();
    void addObserver(const void* observer, const std::string& name, std::function<void(Ref*)> fn);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;
    void clear();

private:
    struct Entry { const void* observer; std::string name; std::function<void(Ref*)> fn; bool alive; };
    std::vector<Entry> entries_;
    int posting_ = 0;
};

}  // namespace gv
