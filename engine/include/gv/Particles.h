#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "gv/Node.h"

namespace gv {

class Texture;

// The ready-made smoke effect: soft grey puffs rising from the node's position. It has its
// own random generator (fixed seed), so it never touches the game's lrand48 sequence. The
// particles advance on the node's own per-frame schedule, so pausing the node freezes them;
// where they have risen to is worked out at their draw.
class ParticleSmoke : public Node {
public:
    static ParticleSmoke* create();
    static ParticleSmoke* create(unsigned maxParticles);
    ~ParticleSmoke() override;
    bool init(unsigned maxParticles);
    bool init() override { return init(80); }
    const char* className() const override { return "ParticleSmoke"; }

    void stopSystem();   // no new particles; the live ones fade out
    void resetSystem();  // start emitting again
    bool isActive() const { return active_; }
    unsigned particleCount() const { return static_cast<unsigned>(particles_.size()); }
    void setEmissionRate(float perSecond) { rate_ = perSecond; }
    // Draws each particle with this picture instead of the built-in soft puff (retained);
    // nullptr keeps the one it has.
    void setTexture(Texture* texture);
    // Particles live in world space once emitted (the emitter may move under them).
    void onEnter() override;
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;

private:
    void update(float dt);
    // Moves every puff through the steps it has not been moved by yet.
    void settle();
    // Lets go of the steps every puff has been moved by.
    void forgetSettledSteps();
    struct Particle {
        Vec2 pos, vel;
        float life, maxLife, size;
        std::uint64_t settledTo;  // the steps its place and size have been moved by
    };
    std::vector<Particle> particles_;
    std::vector<float> steps_;       // the length of each step from firstStep_ on
    std::uint64_t firstStep_ = 0;    // the step steps_ begins with
    std::uint64_t stepCount_ = 0;    // steps taken
    unsigned max_ = 80;
    float rate_ = 20, accumulator_ = 0;
    bool active_ = true;
    std::mt19937 rng_{12345u};
    Texture* puff_ = nullptr;  // retained
};

}  // namespace gv
