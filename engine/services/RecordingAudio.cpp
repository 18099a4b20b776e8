/*
 * A backend without sound that only tracks the current music, its pause state and the ids of live
 * effects. Effects have no length here, so an id stays live until it is stopped.
 */
#include "gv/RecordingAudio.h"

namespace gv {

void RecordingAudio::preloadBackgroundMusic(const std::string&) {}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    music_ = file;
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    // With no music there is nothing to pause, so a later start is not mistaken for paused.
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() { musicPaused_ = false; }

unsigned RecordingAudio::playEffect(const std::string&) {
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // ids stay > 0 even after wrapping
    live_.insert(id);
    return id;
}

// An unknown or already stopped id is ignored.
void RecordingAudio::stopEffect(unsigned id) { live_.erase(id); }

void RecordingAudio::stopAllEffects() { live_.clear(); }

void RecordingAudio::pauseAllEffects() { effectsPaused_ = true; }

void RecordingAudio::resumeAllEffects() { effectsPaused_ = false; }

}  // namespace gv
