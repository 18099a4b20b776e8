/*
 * Plays music and effects through SDL_mixer, falling back to SDL's dummy driver when no device
 * opens. Sounds are loaded at first use and cached by file name, failures included, until the
 * destructor frees them. Two maps that mirror each other tie effect ids to mixer channels, so an
 * effect can be stopped by its id. When even the dummy driver fails, `open_` stays false and the
 * playback calls leave the mixer alone.
 */
#include "backends/sdl/SdlAudio.h"

#include <SDL.h>

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kEffectChannels = 16;

// SDL_mixer's volumes run from 0 to MIX_MAX_VOLUME (128).
int mixerVolume(int percent) { return (percent * MIX_MAX_VOLUME + AudioBackend::kFullVolume / 2) / AudioBackend::kFullVolume; }

// On failure the audio subsystem is shut down again, so that start() can retry with another
// driver. On success it stays up, and the destructor releases it.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

// Never null: when start() fails the object is still returned, and isOpen() tells the difference.
std::unique_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->start();
    return audio;
}

bool SdlAudio::start() {
    mp3_ = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (!mp3_) log("Audio: no MP3 decoder (%s)", SDL_GetError());
    if (openDevice()) {
        open_ = true;
    } else {
        // Machines without a sound card: run the mixer on the dummy driver, silently.
        const std::string reason = SDL_GetError();
        // SDL picks its driver when the audio subsystem starts, so this must come before the
        // second openDevice(). The variable stays set for the process, and later opens get the
        // dummy driver too.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = openDevice();
        log("Audio: no sound device (%s), playing silently on the dummy driver", reason.c_str());
    }
    if (!open_) {
        log("Audio: mixer unavailable (%s)", SDL_GetError());
        return false;
    }
    // With 16 channels, a seventeenth effect at once finds none free and is not heard.
    Mix_AllocateChannels(kEffectChannels);
    // The mixer keeps its volumes for the process, past an earlier backend's end.
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    return true;
}

// Playback stops before the sounds are freed, and those go before the mixer and its decoders
// close.
SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, m] : music_)
        if (m) Mix_FreeMusic(m);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

std::string SdlAudio::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

// A failure is stored as nullptr, so a bad file is logged once and not tried again.
Mix_Music* SdlAudio::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    Mix_Music* m = nullptr;
    const std::string path = Files::instance().fullPathForResource(file);
    if (path.empty()) log("Sound not found: %s (the game plays on without it)", file.c_str());
    else if (!(m = Mix_LoadMUS(path.c_str())))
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
    else if (!(c = Mix_LoadWAV(path.c_str())))
        log("Sound not readable: %s (%s; the game plays on without it)", file.c_str(), SDL_GetError());
    chunks_.emplace(file, c);
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) {
    if (open_) music(file);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // Here -1 loops without end and 1 plays once, while Mix_PlayChannel counts extra repeats, so
    // its 0 plays once.
    if (Mix_Music* m = music(file)) Mix_PlayMusic(m, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

// Without a device the caller still gets a fresh id. An effect that finds no free channel also
// gets one, but it is not recorded, so stopEffect() ignores it.
unsigned SdlAudio::playEffect(const std::string& file) {
    if (!open_) return ++nextEffectId_;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;  // a sound missing or unreadable (said once in the log): nothing plays, nothing to stop
    const unsigned id = ++nextEffectId_;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) {
        // A channel that finished is reused: forget the effect that had it before.
        auto previous = effectOnChannel_.find(channel);
        // If effect 1 ended on channel 0 and effect 5 now takes it, dropping 1 keeps a late
        // stopEffect(1) from cutting off 5.
        if (previous != effectOnChannel_.end()) channelOfEffect_.erase(previous->second);
        channelOfEffect_[id] = channel;
        effectOnChannel_[channel] = id;
    }
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    auto it = channelOfEffect_.find(id);
    if (it == channelOfEffect_.end()) return;
    if (open_) Mix_HaltChannel(it->second);
    effectOnChannel_.erase(it->second);
    channelOfEffect_.erase(it);
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    channelOfEffect_.clear();
    effectOnChannel_.clear();
}

void SdlAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

// The mixer keeps both for the pieces and channels played later.
void SdlAudio::setMusicVolume(int percent) {
    if (open_) Mix_VolumeMusic(mixerVolume(percent));
}

void SdlAudio::setEffectsVolume(int percent) {
    if (open_) Mix_Volume(-1, mixerVolume(percent));
}

}  // namespace gv
