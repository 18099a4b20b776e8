#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace gv {

class Application;

// The engine of one run: the director (its scheduler, actions and input), the autorelease
// pool, the texture cache, files, preferences, audio, the log, the clock, notifications, the
// host bridge and the installed picture decoder and font rasterizer. A host constructs one for
// its run and a test one for each case; the run ends when it is destroyed: the running scene is
// torn down, then the application goes, then what classes kept for the run, then every
// picture and object still held. The static accessors (Director::instance(),
// Files::instance(), Backends::imageDecoder(), Application::sharedApplication(), ...) reach
// the context that lives. There is never more than one at a time.
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context that lives. Reaching for the engine when none does is a fault of the caller:
    // it is said on stderr and the process aborts.
    static EngineContext& current();
    static bool exists();

    // The run's application: kept until the run ends, destroyed after its scene.
    Application& setApplication(std::unique_ptr<Application> application);
    Application* application() const { return application_.get(); }

    // What a class keeps for one run beside the services (the text items' plate, the floor's
    // mode): made at its first use in the run, destroyed when the run ends, so every run starts
    // from the defaults.
    struct RunState {
        virtual ~RunState() = default;
    };
    template <class State>
    State& runState() {
        static const std::size_t slot = newSlot();
        if (slot >= states_.size()) states_.resize(slot + 1);
        if (!states_[slot]) states_[slot] = std::make_unique<State>();
        return static_cast<State&>(*states_[slot]);
    }

    struct Services;
    Services& services() { return *services_; }

private:
    static std::size_t newSlot();

    Services* services_;  // owned; deleted last, while the accessors still reach it
    std::unique_ptr<Application> application_;
    std::vector<std::unique_ptr<RunState>> states_;
};

}  // namespace gv
