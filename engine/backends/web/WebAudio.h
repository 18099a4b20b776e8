#pragma once
#include "gv/AudioBackend.h"

namespace gv {

// Music and effects through the page's Web Audio graph (page.js): the browser decodes the
// MP3 files, and nothing is heard before the player's first touch or key, as browsers ask.
// Effect ids are handed out here, so an effect asked for before that touch still gets one.
class WebAudio : public AudioBackend {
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
    void setMusicVolume(int percent) override;
    void setEffectsVolume(int percent) override;

private:
    unsigned nextId_ = 1;
};

}  // namespace gv
