#include "backends/sdl/SdlAudio.h"

#include "backends/sdl/MixerLibrary.h"

#include <SDL.h>

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kEffectChannels = 16;

bool openDevice(const MixerLibrary& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix.OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->start();
    return audio;
}

bool SdlAudio::start() {
    mix_ = MixerLibrary::get();
    if (!mix_) return false;  // said by the loader; the game plays silently
    mp3_ = (mix_->Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (!mp3_) log("Audio: no MP3 decoder (%s)", SDL_GetError());
    if (openDevice(*mix_)) {
        open_ = true;
    } else {
        // Machines without a sound card: run the mixer on the dummy driver, silently.
        const std::string reason = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = openDevice(*mix_);
        log("Audio: no sound device (%s), playing silently on the dummy driver", reason.c_str());
    }
    if (!open_) {
        log("Audio: mixer unavailable (%s)", SDL_GetError());
        return false;
    }
    mix_->AllocateChannels(kEffectChannels);
    return true;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
    }
    for (auto& [name, chunk] : chunks_)
        if (chunk) mix_->FreeChunk(chunk);
    for (auto& [name, m] : music_)
        if (m) mix_->FreeMusic(m);
    if (open_) {
        mix_->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (mix_) mix_->Quit();
}

std::string SdlAudio::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

Mix_Music* SdlAudio::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    Mix_Music* m = nullptr;
    const std::string path = Files::instance().fullPathForResource(file);
    if (path.empty()) log("Sound not found: %s (the game plays on without it)", file.c_str());
    else if (!(m = mix_->LoadMUS(path.c_str())))
        log("Sound not readable: %s (%s; the game plays on without it)", file.c_str(), SDL_GetError());
    music_.emplace(file, m);
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = Files::instance().fullPathForResource(file);
    if (path.empty()) log("Sound not found: %s (the game plays on without it)", file.c_str());
    else if (!(c = mix_->LoadWAV(path.c_str())))
        log("Sound not readable: %s (%s; the game plays on without it)", file.c_str(), SDL_GetError());
    chunks_.emplace(file, c);
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) {
    if (open_) music(file);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    if (Mix_Music* m = music(file)) mix_->PlayMusic(m, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) mix_->HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) mix_->PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_) mix_->ResumeMusic();
}

unsigned SdlAudio::playEffect(const std::string& file) {
    if (!open_) return ++nextEffectId_;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;  // a sound missing or unreadable (said once in the log): nothing plays, nothing to stop
    const unsigned id = ++nextEffectId_;
    const int channel = mix_->PlayChannel(-1, c, 0);
    if (channel >= 0) {
        // A channel that finished is reused: forget the effect that had it before.
        auto previous = effectOnChannel_.find(channel);
        if (previous != effectOnChannel_.end()) channelOfEffect_.erase(previous->second);
        channelOfEffect_[id] = channel;
        effectOnChannel_[channel] = id;
    }
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    auto it = channelOfEffect_.find(id);
    if (it == channelOfEffect_.end()) return;
    if (open_) mix_->HaltChannel(it->second);
    effectOnChannel_.erase(it->second);
    channelOfEffect_.erase(it);
}

void SdlAudio::stopAllEffects() {
    if (open_) mix_->HaltChannel(-1);
    channelOfEffect_.clear();
    effectOnChannel_.clear();
}

void SdlAudio::pauseAllEffects() {
    if (open_) mix_->Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (open_) mix_->Resume(-1);
}

}  // namespace gv
