/*
 * Software synthesiser that mixes sounds into one float buffer of fixed length. glide and noise
 * write the samples by adding to what is there, and tone, bell and crackle are built on them, so
 * layers may overlap freely. Once the layers are in, normalise and fadeEnds rescale the buffer,
 * and pcm16 converts a copy to integers.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace gvart {

// Rounds to the nearest sample. A zero seed becomes 1, because xorshift never leaves a zero state.
Synth::Synth(double seconds, std::uint32_t seed)
    : samples_(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0f), state_(seed ? seed : 1) {}

double Synth::random() {
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is never zero, so the result lies strictly between -1 and 1.
    return state_ / 2147483648.0 - 1.0;
}

// Release multiplies whatever level the note has reached, so short notes also end at zero. With
// sustain 0.6 and release 0.06, the level 0.03 s before the end is 0.3.
double Synth::envelopeAt(const Envelope& env, double t, double duration) {
    if (t < 0 || t > duration) return 0;
    double level;
    // The strict comparisons also keep a stage of zero length from dividing by zero.
    if (t < env.attack) level = t / env.attack;
    else if (t < env.attack + env.decay) level = 1 - (1 - env.sustain) * (t - env.attack) / env.decay;
    else level = env.sustain;
    const double untilEnd = duration - t;
    if (untilEnd < env.release) level *= untilEnd / env.release;
    return level;
}

double Synth::waveAt(Wave wave, double phase) {
    // Phase counts whole cycles; only the fraction, from 0 up to 1, shapes the wave.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// Equal end frequencies make the glide ratio 1, so the pitch stays put.
void Synth::tone(double start, double duration, double freq, double amp, Wave wave, Envelope env) {
    glide(start, duration, freq, freq, amp, wave, env);
}

void Synth::glide(double start, double duration, double f0, double f1, double amp, Wave wave, Envelope env,
                  double vibratoHz, double vibratoDepth) {
    // A negative start moves to 0, and whatever runs past the buffer is cut. The duration must not
    // be negative.
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const auto count = static_cast<std::size_t>(duration * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Equal times give equal musical steps, so both frequencies must be above zero. Halfway
        // from 140 to 45 Hz is about 79 Hz, not 92.5.
        double f = f0 * std::pow(f1 / f0, t / duration);
        if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t);
        // Summing the phase step by step keeps the wave unbroken while the frequency changes.
        phase += f / kRate;
        samples_[first + i] += static_cast<float>(amp * envelopeAt(env, t, duration) * waveAt(wave, phase));
    }
}

void Synth::noise(double start, double duration, double amp, double cutoffHz, Envelope env, double highpassHz) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const auto count = static_cast<std::size_t>(duration * kRate);
    // One-pole low-pass factor: a higher cutoff follows the random input more closely.
    const double a = 1 - std::exp(-2 * M_PI * cutoffHz / kRate);
    const double hpA = highpassHz > 0 ? 1 - std::exp(-2 * M_PI * highpassHz / kRate) : 0;
    double low = 0, slow = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        low += a * (random() - low);
        double v = low;
        if (highpassHz > 0) {
            // Subtracting a slower low-pass of the signal removes its low end.
            slow += hpA * (low - slow);
            v = low - slow;
        }
        const double t = static_cast<double>(i) / kRate;
        samples_[first + i] += static_cast<float>(amp * envelopeAt(env, t, duration) * v);
    }
}

void Synth::crackle(double start, double duration, double ratePerSecond, double amp) {
    const int pops = static_cast<int>(duration * ratePerSecond);
    for (int k = 0; k < pops; ++k) {
        // Maps random() from -1..1 to 0..1. Size then runs from 0.3 to 1, so bigger pops are both
        // louder and longer, 7 to 14 ms.
        const double at = start + (random() * 0.5 + 0.5) * duration;
        const double size = 0.3 + 0.7 * (random() * 0.5 + 0.5);
        noise(at, 0.004 + 0.01 * size, amp * size, 6000, Envelope{0.0005, 0.003, 0.3, 0.003}, 900);
    }
}

void Synth::bell(double start, double duration, double freq, double amp) {
    const double ratios[] = {1.0, 2.0, 2.76, 4.07};
    const double levels[] = {1.0, 0.45, 0.3, 0.15};
    for (int i = 0; i < 4; ++i) {
        // Higher partials die sooner: over 0.5 s the first decays in 0.45 s, the fourth in 0.225
        // s.
        Envelope env{0.002, duration * (0.9 - 0.15 * i), 0.0, 0.01};
        tone(start, duration, freq * ratios[i], amp * levels[i], Wave::Sine, env);
    }
}

void Synth::normalise(double targetRms) {
    double sum = 0, peak = 0;
    for (float s : samples_) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    // Silence has no level to scale and would divide by zero.
    if (samples_.empty() || peak == 0) return;
    const double rms = std::sqrt(sum / samples_.size());
    // The peak limit wins over loudness: RMS 0.1 and peak 0.8 with target 0.16 give gain 1.19, not
    // 1.6.
    const double gain = std::min(targetRms / rms, 0.95 / peak);
    for (float& s : samples_) s = static_cast<float>(s * gain);
}

void Synth::fadeEnds(double seconds) {
    // At most half the buffer, so the two ramps never overlap.
    const auto n = std::min(samples_.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / n;
        samples_[i] *= k;
        samples_[samples_.size() - 1 - i] *= k;
    }
}

std::vector<std::int16_t> Synth::pcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const double v = std::clamp(static_cast<double>(samples_[i]), -1.0, 1.0);
        // Scaling by 32767 keeps +1 within the 16-bit range.
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return out;
}

}  // namespace gvart
