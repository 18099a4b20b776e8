#pragma once
#include <set>
#include <string>
#include <unordered_set>

#include "gv/AudioBackend.h"

namespace gv {

// The silent backend of headless runs and tests: plays nothing, hands out increasing effect
// ids (1, 2, 3, ...) and keeps just enough state to be asked what would be heard. A sound the
// resource folder lacks is said once in the log, as a playing backend says it.
class RecordingAudio : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    unsigned playEffect(const std::string& file) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setMusicVolume(int percent) override { musicVolume_ = percent; }
    void setEffectsVolume(int percent) override { effectsVolume_ = percent; }

    const std::string& music() const { return music_; }  // empty when stopped
    bool musicPaused() const { return musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }
    // Effects started and not stopped. A one-shot effect never ends by itself here.
    const std::set<unsigned>& liveEffects() const { return live_; }
    int musicVolume() const { return musicVolume_; }
    int effectsVolume() const { return effectsVolume_; }

private:
    void look(const std::string& file);

    std::unordered_set<std::string> looked_;  // names already looked for
    std::string music_;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    unsigned nextId_ = 1;
    std::set<unsigned> live_;
    int musicVolume_ = kFullVolume;
    int effectsVolume_ = kFullVolume;
};

}  // namespace gv
