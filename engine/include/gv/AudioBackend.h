#pragma once
#include <string>

namespace gv {

// The audio module as the game sees it. A backend implements it (SDL_mixer in the window,
// a recorder on the headless backend). Every call is also written to the audio journal that
// the automation dump reports.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual unsigned playEffect(const std::string& file) = 0;  // id > 0, or 0 when it cannot play
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

}  // namespace gv
