#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gv/AudioBackend.h"

namespace gv {

class Audio {
public:
    static Audio& instance();
    // Takes ownership; nullptr installs the silent recorder.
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
};

}  // namespace gv
