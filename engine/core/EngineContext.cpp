/*
 * Owns the one set of engine services and makes it reachable through the static instance()
 * accessors. The constructor records itself in theContext and builds Services; the accessors below
 * go through current(), which aborts with a message when no context lives. The destructor has a
 * fixed order: the run ends, then the application, the slot states, the textures and the pooled
 * objects go, and the services last. theContext is cleared only after that, because destructors
 * running during teardown, such as those of Node and Layer, still call Director::instance().
 */
#include "gv/EngineContext.h"

#include <cstdio>
#include <cstdlib>

#include "gv/Application.h"
#include "gv/Audio.h"
#include "gv/AutoreleasePool.h"
#include "gv/Backends.h"
#include "gv/Clock.h"
#include "gv/Director.h"
#include "gv/Files.h"
#include "gv/HostBridge.h"
#include "gv/Log.h"
#include "gv/NotificationCenter.h"
#include "gv/PreferenceStore.h"
#include "gv/TextureCache.h"

namespace gv {

// Destroyed bottom to top: the director first (its scene is gone by then), the pool last, so
// whatever the others release on their way out may still autorelease.
struct EngineContext::Services {
    AutoreleasePool pool;
    Log log;
    Clock clock;
    Files files;
    PreferenceStore preferences;
    NotificationCenter notifications;
    HostBridge hostBridge;
    // Null until Backends::setImageDecoder() is called; the font rasterizer below works the same
    // way.
    std::unique_ptr<ImageDecoder> imageDecoder;
    std::unique_ptr<FontRasterizer> fontRasterizer;
    Audio audio;
    TextureCache textures;
    Director director;
};

namespace {

EngineContext* theContext = nullptr;

// Writes straight to stderr, since Log lives inside a context and there may be none at this point.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "grillvane: %s\n", what);
    std::abort();
}

}  // namespace

EngineContext::EngineContext() {
    if (theContext) fault("a second engine context was made while one lives");
    theContext = this;
    services_ = new Services;
}

EngineContext::~EngineContext() {
    Services& s = *services_;
    s.director.endRun();
    application_.reset();
    // Emptied from the back, so a state being destroyed can still reach those at lower positions.
    for (auto state = states_.rbegin(); state != states_.rend(); ++state) state->reset();
    // With the textures let go, the pool is drained until it is empty rather than once: destroying
    // one object may autorelease others.
    s.textures.removeAllTextures();
    while (s.pool.size() > 0) s.pool.drain();
    delete services_;
    services_ = nullptr;
    theContext = nullptr;
}

EngineContext& EngineContext::current() {
    if (!theContext) fault("the engine was used with no engine context (a host or a test constructs one first)");
    return *theContext;
}

bool EngineContext::exists() { return theContext != nullptr; }

// Takes ownership and destroys any application set before. The argument must not be null, because
// the result is dereferenced.
Application& EngineContext::setApplication(std::unique_ptr<Application> application) {
    application_ = std::move(application);
    return *application_;
}

// The counter outlives any single context, so a number handed out once is not given out again
// under a later one.
std::size_t EngineContext::newSlot() {
    static std::size_t slots = 0;
    return slots++;
}

// --- the static accessors: each reaches the context that lives ----------------------------

Director& Director::instance() { return EngineContext::current().services().director; }
AutoreleasePool& AutoreleasePool::instance() { return EngineContext::current().services().pool; }
TextureCache& TextureCache::instance() { return EngineContext::current().services().textures; }
Audio& Audio::instance() { return EngineContext::current().services().audio; }
Clock& Clock::instance() { return EngineContext::current().services().clock; }
Files& Files::instance() { return EngineContext::current().services().files; }
HostBridge& HostBridge::instance() { return EngineContext::current().services().hostBridge; }
Log& Log::instance() { return EngineContext::current().services().log; }
NotificationCenter& NotificationCenter::instance() { return EngineContext::current().services().notifications; }
PreferenceStore& PreferenceStore::instance() { return EngineContext::current().services().preferences; }
Application* Application::sharedApplication() { return EngineContext::current().application(); }

void Backends::setImageDecoder(std::unique_ptr<ImageDecoder> decoder) {
    EngineContext::current().services().imageDecoder = std::move(decoder);
}
void Backends::setFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer) {
    EngineContext::current().services().fontRasterizer = std::move(rasterizer);
}
// The context keeps ownership. The pointer goes stale when another decoder is set, so fetch it
// anew instead of storing it.
ImageDecoder* Backends::imageDecoder() { return EngineContext::current().services().imageDecoder.get(); }
FontRasterizer* Backends::fontRasterizer() { return EngineContext::current().services().fontRasterizer.get(); }

}  // namespace gv
