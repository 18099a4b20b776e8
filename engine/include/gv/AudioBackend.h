#pragma once
#include <string>

namespace gv {

// The audio module as the game sees it. A backend implements it (SDL_mixer in the window,
// a recorder on the headless backend). Every call is also written to the audio journal that
// the automation dump reports. A backend starts with music and effects at full volume.
class AudioBackend {
public:
    static constexpr int kFullVolume = 100;  // percent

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
    // How loud the music and the effects play, 0 (silent) to 100 (full), from now on: for the
    // music playing and every later piece, for the effects playing and every later one.
    virtual void setMusicVolume(int percent) = 0;
    virtual void setEffectsVolume(int percent) = 0;
};

}  // namespace gv
