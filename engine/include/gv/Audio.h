#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gv/AudioBackend.h"

namespace gv {

class Audio {
public:
    static Audio& instance();
    // Takes ownership; nullptr installs the silent recorder. The volumes set stay for the new
    // backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    unsigned playEffect(const std::string& file);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // 0 to 100 (a value outside is taken as the nearest end), full at the start of a run. A
    // change is journalled ("volume music 40", "volume effects 0"); setting the volume it has
    // already is no call at all.
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    int musicVolume() const { return musicVolume_; }
    int effectsVolume() const { return effectsVolume_; }

    // Journal of calls since the last take, e.g. "effect jiafen.mp3 #3", "music bkMusic.mp3 loop".
    std::vector<std::string> takeJournal();
    const std::string& currentMusic() const { return music_; }
    bool musicLooping() const { return looping_; }

private:
    friend class EngineContext;
    Audio();
    void note(std::string line);
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> journal_;
    std::string music_;
    bool looping_ = false;
    int musicVolume_ = AudioBackend::kFullVolume;
    int effectsVolume_ = AudioBackend::kFullVolume;
};

}  // namespace gv
