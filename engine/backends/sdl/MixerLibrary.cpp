/*
 * Opens the SDL_mixer shared library at run time and fills a table of function pointers from it by
 * name. Callers go through get() and must test for nullptr before using the table. The table is
 * handed out complete or not at all, so its pointers need no tests of their own.
 */
#include "backends/sdl/MixerLibrary.h"

#include <SDL.h>

#include "gv/Log.h"

namespace gv {
namespace {

constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool bind(void* library, const char* name, Function& out) {
    // The cast takes its type from the field passed in, so nothing checks that the name and the
    // field belong together.
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

MixerLibrary* load() {
    void* library = SDL_LoadObject(kLibraryFile);
    if (!library) {
        log("Audio: %s not loaded (%s)", kLibraryFile, SDL_GetError());
        return nullptr;
    }
    auto* mix = new MixerLibrary();
    // The chain stops at the first name not found, so SDL_GetError() below still speaks of that
    // one.
    const bool complete = bind(library, "Mix_Init", mix->Init) && bind(library, "Mix_Quit", mix->Quit) &&
                          bind(library, "Mix_OpenAudio", mix->OpenAudio) &&
                          bind(library, "Mix_CloseAudio", mix->CloseAudio) &&
                          bind(library, "Mix_AllocateChannels", mix->AllocateChannels) &&
                          bind(library, "Mix_LoadMUS", mix->LoadMUS) && bind(library, "Mix_FreeMusic", mix->FreeMusic) &&
                          bind(library, "Mix_LoadWAV", mix->LoadWAV) && bind(library, "Mix_FreeChunk", mix->FreeChunk) &&
                          bind(library, "Mix_PlayMusic", mix->PlayMusic) &&
                          bind(library, "Mix_HaltMusic", mix->HaltMusic) &&
                          bind(library, "Mix_PauseMusic", mix->PauseMusic) &&
                          bind(library, "Mix_ResumeMusic", mix->ResumeMusic) &&
                          bind(library, "Mix_PlayChannel", mix->PlayChannel) &&
                          bind(library, "Mix_HaltChannel", mix->HaltChannel) && bind(library, "Mix_Pause", mix->Pause) &&
                          bind(library, "Mix_Resume", mix->Resume);
    if (!complete) {
        log("Audio: %s lacks a function the game uses (%s)", kLibraryFile, SDL_GetError());
        delete mix;
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Stays loaded for the life of the process, as a linked library would.
    return mix;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    // A function's static is initialised once, even with several threads calling, and a failed
    // load is remembered like a good one.
    static const MixerLibrary* const loaded = load();
    return loaded;
}

}  // namespace gv
