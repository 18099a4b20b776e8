/*
 * Maps sound names to small functions that draw a sound into a Synth. The constructor fills the
 * name table; render looks up the recipe, runs it on a fresh buffer, then sets the loudness and
 * softens the edges of effects. Recipes mix layers at times given in seconds, and their amplitudes
 * matter only relative to each other, because normalise decides the final volume. The background
 * music and the start jingle share playSong and one tune.
 */
#include "SoundBook.h"

#include <cmath>
#include <vector>

namespace gvart {
namespace {

// Effects sit a little under the music so a sizzle never drowns the tune.
constexpr double kEffectRms = 0.16;
constexpr double kMusicRms = 0.14;

// Note 69 is A at 440 Hz and 12 semitones double the frequency, so midi(81) is 880.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One bar-based arrangement: chords, bass, a lead line and a light beat.
struct Song {
    double bpm;
    std::vector<std::vector<int>> chords;  // one chord per bar, midi notes
    std::vector<int> lead;                 // one note per eighth, 0 = rest, -1 = hold
};

// Chords and lead wrap around independently, so bars may run past both lists, but neither list may
// be empty.
void playSong(Synth& s, const Song& song, double start, int bars, double level, bool drums) {
    const double beat = 60.0 / song.bpm;
    const double bar = 4 * beat;
    for (int b = 0; b < bars; ++b) {
        const auto& chord = song.chords[b % song.chords.size()];
        const double t0 = start + b * bar;
        // Bass: root on 1 and 3, fifth on 2 and 4.
        for (int q = 0; q < 4; ++q) {
            // The chord's root two octaves down, plus seven semitones on odd q: root 60 gives 36,
            // then 43.
            const int note = chord[0] - 24 + ((q % 2) ? 7 : 0);
            s.tone(t0 + q * beat, beat * 0.9, midi(note), 0.30 * level, Wave::Triangle,
                   Envelope{0.005, 0.1, 0.6, 0.06});
        }
        // Off-beat chord stabs.
        for (int q = 0; q < 4; ++q) {
            for (int n : chord)
                s.tone(t0 + q * beat + beat / 2, beat * 0.35, midi(n), 0.05 * level, Wave::Square,
                       Envelope{0.004, 0.05, 0.5, 0.04});
        }
        if (drums) {
            // A low falling thump on beats 1 and 3, a noise hit on 2 and 4, and a short bright
            // tick on the off-beats.
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0)
                    s.glide(t0 + q * beat, 0.16, 140, 45, 0.45 * level, Wave::Sine, Envelope{0.002, 0.08, 0.3, 0.06});
                else
                    s.noise(t0 + q * beat, 0.12, 0.22 * level, 5000, Envelope{0.001, 0.05, 0.2, 0.05}, 600);
                s.noise(t0 + q * beat + beat / 2, 0.04, 0.10 * level, 12000, Envelope{0.001, 0.02, 0.2, 0.015}, 5000);
            }
        }
    }
    // Lead: eighth notes, a note holds while the following entries are -1.
    const double eighth = beat / 2;
    const std::size_t total = static_cast<std::size_t>(bars) * 8;
    for (std::size_t i = 0; i < total; ++i) {
        const int note = song.lead[i % song.lead.size()];
        // Holds are skipped because the note before them already counted them in len. A hold right
        // after a rest stays silent.
        if (note <= 0) continue;
        std::size_t len = 1;
        while (i + len < total && song.lead[(i + len) % song.lead.size()] == -1) ++len;
        // Sounding 92% of the length leaves a gap, so repeated notes stay apart. The closing 79,
        // -1, -1, 0 gives len 3, which is 0.69 s at 120 bpm.
        s.tone(start + i * eighth, eighth * len * 0.92, midi(note), 0.16 * level, Wave::Square,
               Envelope{0.01, 0.08, 0.55, 0.05});
        s.tone(start + i * eighth, eighth * len * 0.92, midi(note + 12), 0.04 * level, Wave::Sine,
               Envelope{0.01, 0.08, 0.5, 0.05});
    }
}

// The 64 lead entries cover eight bars and the chords four, so 16 bars play the lead twice and the
// chords four times.
const Song kDinerTune{
    120,
    {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
    {72, -1, 76, 79, 76, -1, 72, 74,   72, -1, 69, 72, 76, -1, 74, -1,
     69, -1, 72, 77, 76, 74, 72, -1,   71, -1, 74, 79, 77, 76, 74, -1,
     76, 76, 79, -1, 84, -1, 79, 76,   81, -1, 79, 76, 72, -1, 76, -1,
     77, -1, 76, 74, 72, -1, 69, 72,   74, -1, 71, 74, 79, -1, -1, 0}};

void backgroundTune(Synth& s) {
    // 16 bars at 120 bpm fill the 32 s exactly, so the loop comes round on the beat.
    playSong(s, kDinerTune, 0, 16, 1.0, true);
}

void startJingle(Synth& s) {
    // Fanfare, then the tune's groove that hands over to the background music at 11 s.
    const int fanfare[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        s.tone(i * 0.16, i == 3 ? 0.9 : 0.15, midi(fanfare[i]), 0.3, Wave::Square, Envelope{0.005, 0.05, 0.7, 0.08});
    // Lands together with the last fanfare note, at 3 * 0.16 = 0.48 s.
    for (int n : {60, 64, 67, 72}) s.tone(0.48, 0.9, midi(n), 0.08, Wave::Saw, Envelope{0.01, 0.2, 0.6, 0.3});
    // Copied so the faster tempo leaves the background tune alone. A bar at 128 bpm lasts 1.875 s,
    // so five bars from 1.5 s end at 10.875 s.
    Song groove = kDinerTune;
    groove.bpm = 128;
    playSong(s, groove, 1.5, 5, 0.9, true);
    // render skips its edge fade for music, so this recipe fades itself.
    s.fadeEnds(0.02);
}

void endJingle(Synth& s) {
    // Falling "that's the shift" phrase, then a warm final chord.
    const int phrase[] = {79, 76, 72, 74, 71, 67};
    for (int i = 0; i < 6; ++i)
        s.tone(i * 0.3, 0.28, midi(phrase[i]), 0.25, Wave::Square, Envelope{0.005, 0.08, 0.6, 0.08});
    // Bass two octaves under the phrase, raised a fifth on odd i: 76 becomes 59.
    for (int i = 0; i < 6; ++i)
        s.tone(i * 0.3, 0.28, midi(phrase[i] - 24 + (i % 2) * 7), 0.2, Wave::Triangle);
    const int cadence[][3] = {{53, 57, 60}, {55, 59, 62}, {48, 55, 64}};
    // Chords start at 2, 3 and 4 s. The last rings until 7.6 s, together with the high note added
    // after the loop.
    for (int c = 0; c < 3; ++c) {
        const double t = 2.0 + c * 1.0;
        const double len = c == 2 ? 3.6 : 0.95;
        for (int n : cadence[c]) s.tone(t, len, midi(n + 12), 0.09, Wave::Saw, Envelope{0.02, 0.3, 0.6, 0.8});
        s.tone(t, len, midi(cadence[c][0] - 12), 0.25, Wave::Triangle, Envelope{0.01, 0.3, 0.6, 0.8});
    }
    s.tone(4.0, 3.6, midi(72), 0.2, Wave::Square, Envelope{0.01, 0.5, 0.5, 1.2});
}

void levelUp(Synth& s) {
    // Notes climb 0.09 s apart. The last one rings on while a bell an octave above it enters at 7
    // * 0.09 = 0.63 s.
    const int notes[] = {60, 64, 67, 72, 76, 79, 84};
    for (int i = 0; i < 7; ++i)
        s.tone(i * 0.09, i == 6 ? 0.9 : 0.12, midi(notes[i]), 0.3, Wave::Square, Envelope{0.003, 0.04, 0.7, 0.05});
    s.bell(0.63, 0.9, midi(96), 0.15);
}

void doorBell(Synth& s) {
    s.bell(0.0, 0.45, midi(88), 0.5);
    s.bell(0.18, 0.5, midi(84), 0.5);
}

// A voiced grumble: a buzzy glide with a formant-ish noise breath.
void grumble(Synth& s, double f0, double f1, double vibrato) {
    // Used as a duration below, so the sound must be longer than 0.05 s.
    const double len = s.seconds() - 0.05;
    s.glide(0.02, len, f0, f1, 0.35, Wave::Saw, Envelope{0.03, 0.15, 0.7, 0.2}, vibrato, 0.06);
    // The same glide an octave up, with the same vibrato so both layers bend together.
    s.glide(0.02, len, f0 * 2, f1 * 2, 0.12, Wave::Square, Envelope{0.03, 0.15, 0.6, 0.2}, vibrato, 0.06);
    s.noise(0.0, len, 0.12, 1800, Envelope{0.02, 0.2, 0.4, 0.2});
}

void sizzle(Synth& s) {
    const double len = s.seconds();
    s.noise(0, len, 0.35, 9000, Envelope{0.15, 0.3, 0.8, 0.4}, 2500);
    // Pops start no later than 0.35 s before the end, so they thin out with the hiss, whose
    // release takes 0.4 s.
    s.crackle(0.05, len - 0.4, 45, 0.6);
}

void frying(Synth& s) {
    const double len = s.seconds();
    s.noise(0, len, 0.25, 4500, Envelope{0.2, 0.3, 0.8, 0.5}, 800);
    s.crackle(0.05, len - 0.5, 70, 0.5);
    // Bubbling: short rising blips.
    for (int i = 0; i < 40; ++i) {
        // The sine term shifts blips by up to 0.03 s so they don't tick evenly. Cycles of 5 and 3
        // repeat a pitch pair only after 15 blips.
        const double t = 0.1 + i * (len - 0.6) / 40 + 0.03 * std::sin(i * 2.3);
        s.glide(t, 0.05, 300 + 40 * (i % 5), 700 + 60 * (i % 3), 0.08, Wave::Sine, Envelope{0.005, 0.02, 0.5, 0.02});
    }
}

// Fourteen glugs step up by 30 Hz: the first glides from 260 to 420 Hz, the last from 650 to 810.
void pour(Synth& s) {
    const double len = s.seconds();
    s.noise(0, len, 0.4, 2500, Envelope{0.05, 0.2, 0.8, 0.25}, 300);
    // The pitch of the glugs climbs as the cup fills.
    for (int i = 0; i < 14; ++i)
        s.glide(0.05 + i * (len - 0.3) / 14, 0.06, 260 + 30 * i, 420 + 30 * i, 0.12, Wave::Sine,
                Envelope{0.005, 0.03, 0.4, 0.02});
}

void ding(Synth& s) {
    s.bell(0.0, s.seconds(), midi(91), 0.6);
}

void coins(Synth& s) {
    const double freqs[] = {2637, 3136, 2794, 3520, 2960};
    for (int i = 0; i < 5; ++i) s.bell(i * 0.07, 0.35, freqs[i], 0.25);
    s.tone(0.38, 0.4, midi(84), 0.2, Wave::Square, Envelope{0.003, 0.05, 0.6, 0.2});
    s.tone(0.46, 0.3, midi(91), 0.2, Wave::Square, Envelope{0.003, 0.05, 0.6, 0.15});
}

void trash(Synth& s) {
    s.noise(0, 0.25, 0.5, 2500, Envelope{0.005, 0.1, 0.3, 0.1}, 200);
    s.glide(0.02, 0.3, 180, 60, 0.5, Wave::Sine, Envelope{0.003, 0.12, 0.3, 0.12});
    s.noise(0.25, 0.4, 0.25, 5000, Envelope{0.01, 0.1, 0.3, 0.2}, 1500);
}

void lidClank(Synth& s) {
    s.bell(0.0, 0.3, 520, 0.4);
    s.noise(0.0, 0.08, 0.3, 7000, Envelope{0.001, 0.04, 0.2, 0.03}, 2000);
    s.tone(0.15, 0.3, midi(64), 0.2, Wave::Square, Envelope{0.003, 0.05, 0.6, 0.1});
    // Halving the frequency drops an octave, so this matches midi(48).
    s.tone(0.15, 0.3, midi(60) / 2, 0.15, Wave::Triangle, Envelope{0.003, 0.05, 0.6, 0.1});
}

void refusal(Synth& s) {
    s.tone(0.0, 0.18, 196, 0.3, Wave::Square, Envelope{0.003, 0.05, 0.8, 0.03});
    // Starts 0.04 s after the first note ends, so two separate falling notes are heard.
    s.tone(0.22, 0.2, 147, 0.3, Wave::Square, Envelope{0.003, 0.05, 0.8, 0.05});
}

void squeeze(Synth& s) {
    const double len = s.seconds();
    s.noise(0.05, len - 0.1, 0.35, 1200, Envelope{0.05, 0.2, 0.6, 0.2}, 150);
    s.glide(0.05, len - 0.1, 120, 70, 0.25, Wave::Saw, Envelope{0.05, 0.2, 0.5, 0.2}, 18, 0.2);
}

void swoosh(Synth& s) {
    const double len = s.seconds();
    s.noise(0, len, 0.5, 3000, Envelope{0.12, 0.2, 0.4, 0.15}, 600);
    // The rise stops at 80% of the length and leaves the noise to finish alone.
    s.glide(0.0, len * 0.8, 300, 900, 0.15, Wave::Sine, Envelope{0.05, 0.1, 0.6, 0.1});
}

// Fallback for names without a recipe. The beep lasts at most 0.3 s; the rest of a longer buffer
// stays silent.
void softBeep(Synth& s) {
    s.tone(0, std::min(0.3, s.seconds()), 660, 0.3, Wave::Sine);
}

}  // namespace

SoundBook::SoundBook() {
    // Fills both maps at once, so a music recipe can't miss the flag that render checks.
    auto music = [this](const std::string& name, void (*fn)(Synth&)) {
        recipes_[name] = fn;
        isMusic_[name] = true;
    };
    music("bkMusic.mp3", backgroundTune);
    music("gameStart.mp3", startJingle);
    music("game_over.mp3", endJingle);
    recipes_["level_up.mp3"] = levelUp;
    recipes_["customerComeIn.mp3"] = doorBell;
    // A recipe takes only a Synth, so the lambdas fix the pitches and vibrato rate.
    recipes_["customerAngry1.mp3"] = [](Synth& s) { grumble(s, 130, 95, 6); };
    recipes_["customerAngry2.mp3"] = [](Synth& s) { grumble(s, 105, 80, 9); };
    recipes_["femaleAngry.mp3"] = [](Synth& s) { grumble(s, 330, 240, 7); };
    recipes_["jianpa.mp3"] = sizzle;
    recipes_["zhashutiao.mp3"] = frying;
    recipes_["zhuangyinliao.mp3"] = pour;
    recipes_["dingding.mp3"] = ding;
    recipes_["jiafen.mp3"] = coins;
    recipes_["daolaji.mp3"] = trash;
    recipes_["jianfen.mp3"] = lidClank;
    recipes_["foodBack.mp3"] = refusal;
    recipes_["muster.mp3"] = squeeze;
    recipes_["offerFood.mp3"] = swoosh;
}

Synth SoundBook::render(const SoundEntry& entry) const {
    // FNV-1a hash of the name: a sound gets the same noise on each run, while different names
    // normally get different noise. The unsigned multiply wraps by design.
    unsigned seed = 2166136261u;
    for (unsigned char ch : entry.name) seed = (seed ^ ch) * 16777619u;
    Synth s(entry.seconds, seed);
    const auto it = recipes_.find(entry.name);
    if (it == recipes_.end()) softBeep(s);
    else it->second(s);
    const bool music = isMusic_.count(entry.name) != 0;
    s.normalise(music ? kMusicRms : kEffectRms);
    // Short ramps keep effects from clicking at the edges. Music is left alone, since a dip would
    // be heard where the background tune loops.
    if (!music) s.fadeEnds(0.004);
    return s;
}

}  // namespace gvart
