// The native entries the Android host calls, compiled against the JDK's jni.h. Frames are
// drawn by the GL ES 2 renderer into the context the host made current (GLSurfaceView's);
// where none is current (a desktop JVM) they are drawn offscreen by the software renderer.
// Either draws the game at the surface's own pixels, letterboxed to 5:3 as the window does.
// Sound goes through the host's Java class GrillvaneSound.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "backends/android/JavaSound.h"
#include "backends/gles2/Gles2Renderer.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/DesktopMedia.h"
#include "backends/sdl/SdlWindowLetterbox.h"
#include "gv/Engine.h"

namespace {

JavaVM* gVm = nullptr;
// The run: made at the first nativeInit, it lasts as long as the library (the phone's process
// ends without a word).
GameSession* gGame = nullptr;
// One of the two draws: GL ES 2 into the host's context, or the software renderer offscreen.
std::unique_ptr<gv::Gles2Renderer> gGl;
EGLContext gGlContext = EGL_NO_CONTEXT;  // the context gGl's textures live in
std::unique_ptr<gv::OffscreenRenderer> gSoftware;
bool gToldOffscreen = false;
// Where the game sits on the surface (nowhere before the first one), and the fingers that went
// down on it (a touch that began on a band reaches nothing, to its end).
gv::SdlWindowLetterbox gBox({}, 0, 0);
std::vector<int> gOnGame;
// The screen's density the host told, in pixels a millimetre; 0 until told. It may come before
// the first surface, while there is no engine to tell yet.
float gPixelsPerMm = 0;

constexpr const char* kDataDirProperty = "grillvane.dataDir";
constexpr const char* kResDirProperty = "grillvane.resDir";
constexpr const char* kDataDirEnv = "GRILLVANE_DATA_DIR";
constexpr const char* kResDirEnv = "GRILLVANE_RES_DIR";

JNIEnv* currentEnv() {
    JNIEnv* env = nullptr;
    if (!gVm || gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return env;
}

// A Java system property, else the environment variable, else empty.
std::string setting(JNIEnv* env, const char* property, const char* variable) {
    std::string value;
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty =
        system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    if (getProperty) {
        jstring key = env->NewStringUTF(property);
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key));
        if (text) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                value = chars;
                env->ReleaseStringUTFChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(key);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (system) env->DeleteLocalRef(system);
    if (value.empty())
        if (const char* fromEnv = std::getenv(variable)) value = fromEnv;
    return value;
}

bool callStaticIntMethod(const std::string& cls, const std::string& method, const std::string& signature, int arg) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jclass target = env->FindClass(cls.c_str());
    if (!target) {
        env->ExceptionClear();
        return false;
    }
    jmethodID id = env->GetStaticMethodID(target, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(target);
        return false;
    }
    env->CallStaticVoidMethod(target, id, static_cast<jint>(arg));
    if (env->ExceptionCheck()) env->ExceptionClear();  // the game carries on whatever the host did
    env->DeleteLocalRef(target);
    return true;
}

// "res" beside this library, where the build puts the rendered pictures and sounds.
std::string resourcesBesideLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&resourcesBesideLibrary), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/res";
}

// Tells the host that no game was started, and why, in words for the player:
// Grillvane.callBackNotStarted(String). Nothing happens when the host has no such method.
void tellNotStarted(JNIEnv* env, const std::string& why) {
    jclass host = env->FindClass("com/Corvellum/Grillvane/Grillvane");
    jmethodID method = host ? env->GetStaticMethodID(host, "callBackNotStarted", "(Ljava/lang/String;)V") : nullptr;
    if (method) {
        jstring text = env->NewStringUTF(why.c_str());
        env->CallStaticVoidMethod(host, method, text);
        if (text) env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (host) env->DeleteLocalRef(host);
}

// The run on the folders the host names, with the desktop's pictures and text; nullptr, said
// in the log and to the host, when the data folder is not this run's to play on (another copy
// of the game has it).
GameSession* startGame(JNIEnv* env) {
    const std::string dataDir = setting(env, kDataDirProperty, kDataDirEnv);
    std::string resDir = setting(env, kResDirProperty, kResDirEnv);
    if (resDir.empty()) resDir = resourcesBesideLibrary();
    GameSession::Setup setup;
    setup.resourceDir = resDir;
    setup.writableDir = dataDir.empty() ? "." : dataDir;
    setup.imageDecoder = gv::DesktopMedia::imageDecoder();
    setup.fontRasterizer = gv::DesktopMedia::fontRasterizer();
    setup.logSyncedBehind = true;  // a booking's sync runs beside the frame loop
    auto game = std::make_unique<GameSession>(std::move(setup));
    if (game->refused() == GameSession::Refusal::None) return game.release();
    const std::string why = game->refusal();
    gv::log("Game: not started: %s", why.c_str());
    game.reset();  // lets the folder be, as it found it
    tellNotStarted(env, why);
    return nullptr;
}

void tellDensity() {
    if (gGame && gPixelsPerMm > 0) gv::Director::instance().setOutputDensity(gPixelsPerMm);
}

// One phase of a touch at surface pixels (origin top-left, y down), through the letterbox.
void touch(gv::TouchPhase phase, int id, jfloat x, jfloat y) {
    if (!gGame) return;  // no surface yet, no game
    gv::Director& director = gv::Director::instance();
    const auto on = std::find(gOnGame.begin(), gOnGame.end(), id);
    if (phase == gv::TouchPhase::Began) {
        const std::optional<gv::Vec2> p = gBox.toDesign({x, y});
        if (!p) return;  // a band: not the game's
        if (on == gOnGame.end()) gOnGame.push_back(id);
        director.touchBegan(id, *p);
        return;
    }
    if (on == gOnGame.end()) return;
    // Dragged onto a band, a touch that began on the game stays at its edge.
    const gv::Vec2 p = gBox.toDesignClamped({x, y});
    if (phase != gv::TouchPhase::Moved) gOnGame.erase(on);
    director.touch(phase, id, p);
}

// A new surface: draw with GL ES 2 where the host made a context current, else offscreen; the
// game in its letterbox, the bands cleared with the frame. A surface of a size neither draws
// (the software renderer's bound holds for both: past it text alone is rasterised at thousands
// of times its size) is refused: nothing is drawn and no touch lands until a later one. False
// then.
bool prepareRenderer(int width, int height) {
    constexpr int kMaxSide = gv::OffscreenRenderer::kMaxSide;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        gv::log("Renderer: %d x %d is no size to draw (each side from 1 to %d pixels): nothing is drawn", width, height,
                kMaxSide);
        // Its names belong to the context it drew in: another one's are none of its business.
        if (gGl && eglGetCurrentContext() != gGlContext) gGl->contextLost();
        gGl.reset();
        gGlContext = EGL_NO_CONTEXT;
        gSoftware.reset();
        gBox = gv::SdlWindowLetterbox({}, 0, 0);
        return false;
    }
    gBox = gv::SdlWindowLetterbox(gv::Director::instance().getWinSize(), width, height);
    const gv::SdlWindowLetterbox::PixelRect& game = gBox.game();
    const EGLContext current = eglGetCurrentContext();
    if (current != EGL_NO_CONTEXT) {
        gSoftware.reset();
        if (gGl && current != gGlContext) gGl->contextLost();  // textures are uploaded again
        if (!gGl) gGl = std::make_unique<gv::Gles2Renderer>(width, height);
        gGl->setPlacement(game.x, game.y, game.w, game.h, width, height);
        gGlContext = current;
        if (gGl->ready()) return true;
        gv::log("Renderer: the host's GL ES 2 context does not draw; drawing offscreen instead");
        gGl.reset();
        gGlContext = EGL_NO_CONTEXT;
    }
    gGl.reset();
    if (!gSoftware || gSoftware->targetSize() != gv::Size{static_cast<float>(width), static_cast<float>(height)}) {
        gSoftware = std::make_unique<gv::OffscreenRenderer>(width, height);
        if (!gSoftware->ok()) gSoftware.reset();
    }
    if (gSoftware) gSoftware->setPlacement(game.x, game.y, game.w, game.h);
    if (!gToldOffscreen) {
        gv::log("Renderer: software, offscreen (no GL context is current: nothing is shown)");
        gToldOffscreen = true;
    }
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                                 jint height) {
    const bool first = !gGame;
    std::unique_ptr<gv::JavaSound> sound;
    if (first) {
        gGame = startGame(env);
        if (!gGame) return;  // a later surface tries again
        gGame->readPreferences();
        sound = gv::JavaSound::open(env, gVm);
    }
    const bool drawn = prepareRenderer(width, height);
    gv::Director& director = gv::Director::instance();
    const gv::SdlWindowLetterbox::PixelRect& game = gBox.game();
    // The surface's own pixels: pictures from the art that fits them, text rasterised for them.
    if (drawn) director.setOutputSize({static_cast<float>(width), static_cast<float>(height)});
    if (!first) {
        if (drawn) director.setFrameSize({static_cast<float>(game.w), static_cast<float>(game.h)});
        gGame->surfaceRecreated();
        return;
    }
    tellDensity();
    GameSession::Launch launch;  // on a refused surface, at the design's size
    if (drawn) {
        launch.width = game.w;
        launch.height = game.h;
    }
    launch.audio = std::move(sound);
    launch.hostCall = callStaticIntMethod;
    gGame->launch(std::move(launch));
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeRender(JNIEnv*, jobject) {
    if (!gGame) return;  // no surface yet, no game
    gv::Director::instance().tick();
    if (gGl) {
        gv::Director::instance().drawScene(*gGl);
        gGl->present();
    } else if (gSoftware) {
        gv::Director::instance().drawScene(*gSoftware);
    }
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id,
                                                                                         jfloat x, jfloat y) {
    touch(gv::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id,
                                                                                        jfloat x, jfloat y) {
    touch(gv::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id,
                                                                                       jfloat x, jfloat y) {
    touch(gv::TouchPhase::Ended, id, x, y);
}

// The screen's dots an inch across and down (DisplayMetrics.xdpi and ydpi: the surface's pixels
// are the screen's), for the touch slop. Told before the first surface or after, kept for the
// run; a value that is no density (0, below, not a number) is passed over.
JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeSetDensity(JNIEnv*, jobject, jfloat xdpi,
                                                                                       jfloat ydpi) {
    if (!(std::isfinite(xdpi) && std::isfinite(ydpi) && xdpi > 0 && ydpi > 0)) {
        gv::log("Touch: %g x %g dots an inch is no screen's density: the one before stands", static_cast<double>(xdpi),
                static_cast<double>(ydpi));
        return;
    }
    gPixelsPerMm = (xdpi + ydpi) / 2 / gv::Director::kMillimetresAnInch;
    tellDensity();
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeKeyBack(JNIEnv*, jobject) {
    if (gGame) gv::Director::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (gGame) gGame->enterBackground();
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (gGame) gGame->enterForeground();
}

}  // extern "C"
