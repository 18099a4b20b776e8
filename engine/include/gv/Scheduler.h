#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gv/Node.h"

#include "gv/ActionManager.h"

namespace gv {

// Runs every node's schedules on integer ticks of 1/60 s. One instance, owned by the Director.
// Iteration survives change: entries removed during a tick do not run again, entries added
// during a tick start on the next one. A paused node's entries keep their remaining time.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    static constexpr int kTicksPerSecond = 60;
    static unsigned secondsToTicks(float seconds);  // rounded to the nearest tick, at least 0

    void schedule(Node* owner, const std::string& key, ScheduleCallback cb, unsigned intervalTicks,
                  unsigned repeat, unsigned delayTicks);
    void unschedule(Node* owner, const std::string& key);
    void unscheduleAll(Node* owner);
    bool isScheduled(const Node* owner, const std::string& key) const;
    void pauseTarget(Node* owner);
    void resumeTarget(Node* owner);
    bool isTargetPaused(const Node* owner) const;
    std::size_t countFor(const Node* owner) const;

    // One tick: runs due schedules (each owner retained while its callback runs).
    void tick();
    std::uint64_t ticks() const { return ticks_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t ticks_ = 0;
};

}  // namespace gv
