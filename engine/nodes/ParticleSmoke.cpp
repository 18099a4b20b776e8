#include "gv/Particles.h"

#include <algorithm>
#include <cmath>

#include "gv/Renderer.h"

namespace gv {
namespace {

// Look of the smoke, in design points and seconds.
constexpr int kPuffPixels = 32;
constexpr unsigned char kPuffGrey = 200;
constexpr float kSpawnSpreadX = 10;
constexpr float kRiseSpeed = 30, kRiseSpeedVariance = 10;
constexpr float kDriftVariance = 8;
constexpr float kLifeMin = 1.5f, kLifeMax = 2.5f;
constexpr float kStartSizeMin = 14, kStartSizeMax = 24;
constexpr float kGrowthPerSecond = 12;
constexpr float kPeakAlpha = 150;
constexpr float kFadeInShare = 0.15f;  // part of a puff's life spent fading in

// A soft grey disc with its alpha falling off to the rim.
Texture* makePuff() {
    Image puff(kPuffPixels, kPuffPixels);
    const float r = kPuffPixels / 2.0f;
    for (int y = 0; y < kPuffPixels; ++y) {
        unsigned char* row = puff.row(y);
        for (int x = 0; x < kPuffPixels; ++x) {
            // Distance between the pixel's centre and the disc's, as a share of the radius. The
            // corner pixels come to about 1.37, which the clamp below turns into alpha 0; half way
            // out the squared falloff is 0.25, giving alpha 63.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float falloff = std::clamp(1 - d, 0.0f, 1.0f);
            unsigned char* px = row + x * 4;
            px[0] = px[1] = px[2] = kPuffGrey;
            px[3] = static_cast<unsigned char>(255 * falloff * falloff);
        }
    }
    return Texture::createWithImage(std::move(puff));
}

}  // namespace

ParticleSmoke* ParticleSmoke::create() { return makeAuto<ParticleSmoke>(); }

ParticleSmoke* ParticleSmoke::create(unsigned maxParticles) { return makeAuto<ParticleSmoke>(maxParticles); }

ParticleSmoke::~ParticleSmoke() {
    if (puff_) puff_->release();
}

bool ParticleSmoke::init(unsigned maxParticles) {
    if (!Node::init()) return false;
    max_ = maxParticles;
    particles_.reserve(max_);
    puff_ = makePuff();
    if (!puff_) return false;
    // The new texture is autoreleased, so this reference keeps it alive until setTexture or the
    // destructor gives it back.
    puff_->retain();
    return true;
}

void ParticleSmoke::onEnter() {
    Node::onEnter();
    schedule("particles", [this](float dt) { update(dt); }, 0);
}

void ParticleSmoke::setTexture(Texture* texture) {
    if (!texture || texture == puff_) return;
    texture->retain();
    if (puff_) puff_->release();
    puff_ = texture;
}

void ParticleSmoke::stopSystem() { active_ = false; }

void ParticleSmoke::resetSystem() {
    active_ = true;
    // Only the fraction of a puff still owed is dropped; puffs in the air stay.
    accumulator_ = 0;
}

void ParticleSmoke::update(float dt) {
    // Each step decides which puffs die; how far the living ones rose and grew is worked out
    // when they are drawn (settle), step by step as if it were done here, so a run that draws
    // nothing never moves them at all.
    bool died = false;
    for (Particle& p : particles_) {
        p.life -= dt;
        died |= p.life <= 0;
    }
    steps_.push_back(dt);
    ++stepCount_;
    if (died) std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
    forgetSettledSteps();
    if (!active_) return;
    accumulator_ += rate_ * dt;
    if (accumulator_ < 1) return;
    const Vec2 origin = convertToWorldSpace({getContentSize().width * getAnchorPoint().x,
                                             getContentSize().height * getAnchorPoint().y});
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> life(kLifeMin, kLifeMax);
    std::uniform_real_distribution<float> size(kStartSizeMin, kStartSizeMax);
    while (accumulator_ >= 1) {
        accumulator_ -= 1;
        if (particles_.size() >= max_) continue;
        Particle p;
        p.pos = {origin.x + unit(rng_) * kSpawnSpreadX, origin.y};
        p.vel = {unit(rng_) * kDriftVariance, kRiseSpeed + unit(rng_) * kRiseSpeedVariance};
        p.maxLife = p.life = life(rng_);
        p.size = size(rng_);
        p.settledTo = stepCount_;  // it first rises at the next step
        particles_.push_back(p);
    }
}

void ParticleSmoke::settle() {
    for (Particle& p : particles_) {
        for (std::uint64_t step = p.settledTo; step < stepCount_; ++step) {
            const float dt = steps_[static_cast<std::size_t>(step - firstStep_)];
            p.pos = p.pos + p.vel * dt;
            p.size += kGrowthPerSecond * dt;
        }
        p.settledTo = stepCount_;
    }
    forgetSettledSteps();
}

void ParticleSmoke::forgetSettledSteps() {
    // The puffs are in the order they were born, the first the least far along.
    const std::uint64_t needed = particles_.empty() ? stepCount_ : particles_.front().settledTo;
    if (needed == firstStep_) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(needed - firstStep_));
    firstStep_ = needed;
}

void ParticleSmoke::draw(Renderer& r, const Affine&, unsigned char parentOpacity) {
    if (!puff_ || particles_.empty()) return;
    settle();
    const float nodeAlpha = getOpacity() / 255.0f * parentOpacity / 255.0f;
    const Rect source(0, 0, puff_->size().width, puff_->size().height);
    for (const Particle& p : particles_) {
        const float age = 1 - p.life / p.maxLife;  // 0 at birth, 1 at death
        const float shape = age < kFadeInShare ? age / kFadeInShare : (1 - age) / (1 - kFadeInShare);
        const auto alpha = static_cast<unsigned char>(std::clamp(kPeakAlpha * shape * nodeAlpha, 0.0f, 255.0f));
        if (alpha == 0) continue;
        // Particles are kept in world space, so they are placed with a plain translation.
        const Affine at{1, 0, 0, 1, p.pos.x - p.size / 2, p.pos.y - p.size / 2};
        r.drawTexture(puff_, source, {p.size, p.size}, at, kWhite, alpha);
    }
}

}  // namespace gv
