#include "gv/RecordingAudio.h"

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

void RecordingAudio::look(const std::string& file) {
    // Without a resource folder (a test of the game's logic alone) there is nothing to miss.
    if (Files::instance().resourceDir().empty() || !looked_.insert(file).second) return;
    if (Files::instance().fullPathForResource(file).empty())
        logOnce("Sound not found: %s (the game plays on without it)", file.c_str());
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) { look(file); }

void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    look(file);
    music_ = file;
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() { musicPaused_ = false; }

unsigned RecordingAudio::playEffect(const std::string& file) {
    look(file);
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // ids stay > 0 even after wrapping
    live_.insert(id);
    return id;
}

void RecordingAudio::stopEffect(unsigned id) { live_.erase(id); }

void RecordingAudio::stopAllEffects() { live_.clear(); }

void RecordingAudio::pauseAllEffects() { effectsPaused_ = true; }

void RecordingAudio::resumeAllEffects() { effectsPaused_ = false; }

}  // namespace gv
