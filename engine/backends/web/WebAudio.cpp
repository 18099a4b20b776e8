/*
 * Hands music and effect calls from C++ to the page's gvAudio object through small JavaScript
 * bridges. Calls that name a file first pass through soundPath(), which gives a path or an empty
 * string, and the empty case is settled here without asking the page to play. The only state kept
 * here is the counter that numbers effects, so stopEffect() works with the id playEffect()
 * returned.
 */
#include "backends/web/WebAudio.h"

#include <emscripten.h>

#include "gv/Files.h"

namespace {

EM_JS(void, page_audio_preload, (const char* path), { Module.gvAudio.preload(UTF8ToString(path)); });
EM_JS(void, page_audio_music, (const char* path, int loop), { Module.gvAudio.music(UTF8ToString(path), !!loop); });
// Calls a gvAudio method by its name and with no arguments, so the string must match the page's
// method exactly; a misspelt one compiles and throws only when called.
EM_JS(void, page_audio_music_call, (const char* what), { Module.gvAudio[UTF8ToString(what)](); });
EM_JS(void, page_audio_effect, (const char* path, unsigned id), { Module.gvAudio.effect(UTF8ToString(path), id); });
EM_JS(void, page_audio_stop_effect, (unsigned id), { Module.gvAudio.stopEffect(id); });
EM_JS(void, page_audio_volume, (const char* which, int percent), { Module.gvAudio.volume(UTF8ToString(which), percent); });

// The sound's path, or where a package still on its way will put it (the sounds come after
// the first screen; page.js knows which files are coming); empty for a name no package holds.
std::string soundPath(const std::string& file) {
    const gv::Files& files = gv::Files::instance();
    std::string path = files.fullPathForResource(file);
    // Only a bare name is guessed at: "click.mp3" becomes resourceDir() + "/click.mp3", while a
    // name with a slash that was not found stays empty.
    if (path.empty() && !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..")
        path = files.resourceDir() + "/" + file;
    return path;
}

}  // namespace

namespace gv {

void WebAudio::preloadBackgroundMusic(const std::string& file) {
    const std::string path = soundPath(file);
    if (!path.empty()) page_audio_preload(path.c_str());
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = soundPath(file);
    // A name without a path silences the music, so the earlier track does not play on in its
    // place.
    if (path.empty()) page_audio_music_call("stopMusic");
    else page_audio_music(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() { page_audio_music_call("stopMusic"); }
void WebAudio::pauseBackgroundMusic() { page_audio_music_call("pauseMusic"); }
void WebAudio::resumeBackgroundMusic() { page_audio_music_call("resumeMusic"); }

unsigned WebAudio::playEffect(const std::string& file) {
    const std::string path = soundPath(file);
    if (path.empty()) return 0;
    // Ids start at 1, which leaves 0 to mean that no effect was started.
    const unsigned id = nextId_++;
    page_audio_effect(path.c_str(), id);
    return id;
}

void WebAudio::stopEffect(unsigned id) { page_audio_stop_effect(id); }
void WebAudio::stopAllEffects() { page_audio_music_call("stopEffects"); }
void WebAudio::pauseAllEffects() { page_audio_music_call("pauseEffects"); }
void WebAudio::resumeAllEffects() { page_audio_music_call("resumeEffects"); }
void WebAudio::setMusicVolume(int percent) { page_audio_volume("music", percent); }
void WebAudio::setEffectsVolume(int percent) { page_audio_volume("effects", percent); }

}  // namespace gv
