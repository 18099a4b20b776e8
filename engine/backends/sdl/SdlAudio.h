#pragma once
#include <map>
#include <memory>
#include <string>

#include <SDL_mixer.h>

#include "gv/Audio.h"

namespace gv {

// Music and effects through SDL_mixer (MP3 decoded by mpg123). Sounds are loaded once and
// kept. Where no sound device opens, SDL's dummy driver takes over and the game runs silently.
class SdlAudio : public AudioBackend {
public:
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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

    bool isOpen() const { return open_; }
    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", ...), or empty.
    std::string driver() const;

private:
    SdlAudio() = default;
    bool start();
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);

    bool open_ = false;
    bool mp3_ = false;
    std::map<std::string, Mix_Music*> music_;  // nullptr = known missing
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<unsigned, int> channelOfEffect_;
    std::map<int, unsigned> effectOnChannel_;  // which effect last took a channel
    unsigned nextEffectId_ = 0;
};

}  // namespace gv
