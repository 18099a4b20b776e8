// The native entries the Android host calls, compiled against the JDK's jni.h. On a desktop
// JVM the library runs on the headless backend (no window, silent audio).
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppEntry.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/sdl/SdlMedia.h"
#include "gv/Engine.h"

namespace {

JavaVM* gVm = nullptr;
// Frames are drawn off screen: the desktop JVM has no surface of its own to draw on.
std::unique_ptr<gv::OffscreenRenderer> gRenderer;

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

// What the desktop runner's launch sets up before the game starts: where files are, the
// stored preferences, the silent audio and the Java side of the status bridge.
void prepareHost(JNIEnv* env) {
    const std::string dataDir = setting(env, kDataDirProperty, kDataDirEnv);
    std::string resDir = setting(env, kResDirProperty, kResDirEnv);
    if (resDir.empty()) resDir = resourcesBesideLibrary();
    gv::Files::instance().setWritableDir(dataDir.empty() ? "." : dataDir);
    if (!resDir.empty()) gv::Files::instance().setResourceDir(resDir);
    gv::PreferenceStore::instance().load();
    gv::SdlMedia::install();
    gv::Audio::instance().setBackend(nullptr);
    gv::HostBridge::instance().setStaticIntCall(callStaticIntMethod);
}

gv::Vec2 designPoint(jfloat x, jfloat y) { return gv::Director::instance().convertToGL({x, y}); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                                 jint height) {
    if (!gv::Director::instance().hasView()) {
        prepareHost(env);
        gRenderer = std::make_unique<gv::OffscreenRenderer>(width, height);
        if (!gRenderer->ok()) gRenderer.reset();
    }
    app::rendererStartup(width, height);
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeRender(JNIEnv*, jobject) {
    gv::Director::instance().tick();
    if (gRenderer) gv::Director::instance().drawScene(*gRenderer);
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id,
                                                                                         jfloat x, jfloat y) {
    gv::Director::instance().touchBegan(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id,
                                                                                        jfloat x, jfloat y) {
    gv::Director::instance().touchMoved(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id,
                                                                                       jfloat x, jfloat y) {
    gv::Director::instance().touchEnded(id, designPoint(x, y));
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeKeyBack(JNIEnv*, jobject) {
    gv::Director::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeOnPause(JNIEnv*, jobject) {
    app::enterBackground();
}

JNIEXPORT void JNICALL Java_com_Corvellum_Grillvane_GrillvaneRenderer_nativeOnResume(JNIEnv*, jobject) {
    app::enterForeground();
}

}  // extern "C"
