/*
 * Passes music and effect calls on to a replaceable backend and writes a text line for each into a
 * journal, which takeJournal hands over. Where no backend is given, a RecordingAudio takes the
 * calls, so they need no null check. The current music, its looping and both volumes are
 * remembered here rather than asked of the backend.
 */
#include "gv/Audio.h"

#include <algorithm>

#include "gv/RecordingAudio.h"

namespace gv {

Audio::Audio() : backend_(std::make_unique<RecordingAudio>()) {}

// Volumes carry over to the new backend, but music does not: what was playing is forgotten and
// must be started again.
void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
    music_.clear();
    looping_ = false;
    // A backend starts at full volume.
    if (musicVolume_ != AudioBackend::kFullVolume) backend_->setMusicVolume(musicVolume_);
    if (effectsVolume_ != AudioBackend::kFullVolume) backend_->setEffectsVolume(effectsVolume_);
}

void Audio::note(std::string line) { journal_.push_back(std::move(line)); }

void Audio::preloadBackgroundMusic(const std::string& file) {
    note("preload " + file);
    backend_->preloadBackgroundMusic(file);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    note("music " + file + (loop ? " loop" : " once"));
    music_ = file;
    looping_ = loop;
    backend_->playBackgroundMusic(file, loop);
}

void Audio::stopBackgroundMusic() {
    note("music stop");
    music_.clear();
    looping_ = false;
    backend_->stopBackgroundMusic();
}

void Audio::pauseBackgroundMusic() {
    note("music pause");
    backend_->pauseBackgroundMusic();
}

void Audio::resumeBackgroundMusic() {
    note("music resume");
    backend_->resumeBackgroundMusic();
}

// Noted after the backend call, unlike the others, because the line carries the id the backend
// returns.
unsigned Audio::playEffect(const std::string& file) {
    unsigned id = backend_->playEffect(file);
    note("effect " + file + " #" + std::to_string(id));
    return id;
}

void Audio::stopEffect(unsigned id) {
    note("effect stop #" + std::to_string(id));
    backend_->stopEffect(id);
}

void Audio::stopAllEffects() {
    note("effects stop all");
    backend_->stopAllEffects();
}

void Audio::pauseAllEffects() {
    note("effects pause all");
    backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    note("effects resume all");
    backend_->resumeAllEffects();
}

void Audio::setMusicVolume(int percent) {
    // Clamped before the comparison, so asking for more than full volume when already at full adds
    // no line and does not reach the backend.
    percent = std::clamp(percent, 0, AudioBackend::kFullVolume);
    if (percent == musicVolume_) return;
    musicVolume_ = percent;
    note("volume music " + std::to_string(percent));
    backend_->setMusicVolume(percent);
}

void Audio::setEffectsVolume(int percent) {
    percent = std::clamp(percent, 0, AudioBackend::kFullVolume);
    if (percent == effectsVolume_) return;
    effectsVolume_ = percent;
    note("volume effects " + std::to_string(percent));
    backend_->setEffectsVolume(percent);
}

std::vector<std::string> Audio::takeJournal() {
    std::vector<std::string> out;
    // The swap leaves the journal empty, so a line is handed out once.
    out.swap(journal_);
    return out;
}

}  // namespace gv
