#pragma once
#include <memory>
#include <string>
#include <vector>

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
    virtual unsigned playEffect(const std::string& file) = 0;  // id > 0
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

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
    Audio();
    void note(std::string line);
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> journal_;
    std::string music_;
    bool looping_ = false;
};

}  // namespace gv
