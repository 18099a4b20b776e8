#pragma once
// A mono sample buffer at 44.1 kHz and the handful of voices the game's sounds are made of.
// Noise comes from a fixed-seed generator so every build writes the same sounds.
#include <cstdint>
#include <vector>

namespace gvart {

enum class Wave { Sine, Square, Triangle, Saw };

struct Envelope {
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
};

class Synth {
public:
    static constexpr int kRate = 44100;

    explicit Synth(double seconds, std::uint32_t seed = 1);
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    // A note of fixed pitch; the envelope's release lies inside the duration.
    void tone(double start, double duration, double freq, double amp, Wave wave = Wave::Sine,
              Envelope env = {});
    // A pitch glide from f0 to f1 (exponential), with an optional vibrato.
    void glide(double start, double duration, double f0, double f1, double amp, Wave wave = Wave::Sine,
               Envelope env = {}, double vibratoHz = 0, double vibratoDepth = 0);
    // Noise low-passed at cutoff Hz (one-pole), shaped by the envelope.
    void noise(double start, double duration, double amp, double cutoffHz, Envelope env = {},
               double highpassHz = 0);
    // Short random crackles (fat pops), for sizzling and frying.
    void crackle(double start, double duration, double ratePerSecond, double amp);
    // A bell-like partial stack (ding, coin).
    void bell(double start, double duration, double freq, double amp);

    // Scales to a target RMS, never letting a peak pass 0.95.
    void normalise(double targetRms);
    // Fades both ends by the given seconds (clicks at a cut).
    void fadeEnds(double seconds);

    std::vector<std::int16_t> pcm16() const;
    const std::vector<float>& samples() const { return samples_; }

private:
    double random();  // uniform in [-1, 1)
    static double envelopeAt(const Envelope& env, double t, double duration);
    static double waveAt(Wave wave, double phase);

    std::vector<float> samples_;
    std::uint32_t state_;
};

}  // namespace gvart
