/*
 * Plays music and effects by calling static methods of a Java class through JNI. The class and its
 * method IDs are resolved once in open(), and later calls reuse them. A play request first turns
 * the sound's name into a path, then hands that path to Java as a string. Calls into Java clear
 * any exception they raise, so a failure there costs a sound and doesn't stop the game.
 */
#include "backends/android/JavaSound.h"

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

namespace {

constexpr const char* kSoundClass = "com/Corvellum/Grillvane/GrillvaneSound";

}  // namespace

std::unique_ptr<JavaSound> JavaSound::open(JNIEnv* env, JavaVM* vm) {
    jclass found = env->FindClass(kSoundClass);
    if (!found) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        log("Sound: no %s class, the game plays silently", kSoundClass);
        return nullptr;
    }
    std::unique_ptr<JavaSound> sound(new JavaSound());
    sound->vm_ = vm;
    // The local reference lasts only until native code returns to Java. The global one also keeps
    // the class from being unloaded, which would invalidate the method IDs cached below.
    sound->class_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    struct Method { jmethodID* id; const char* name; const char* signature; };
    const Method methods[] = {
        {&sound->playMusic_, "playMusic", "(Ljava/lang/String;Z)V"},
        {&sound->stopMusic_, "stopMusic", "()V"},
        {&sound->pauseMusic_, "pauseMusic", "()V"},
        {&sound->resumeMusic_, "resumeMusic", "()V"},
        {&sound->playEffect_, "playEffect", "(Ljava/lang/String;)I"},
        {&sound->stopEffect_, "stopEffect", "(I)V"},
        {&sound->stopAllEffects_, "stopAllEffects", "()V"},
        {&sound->pauseAllEffects_, "pauseAllEffects", "()V"},
        {&sound->resumeAllEffects_, "resumeAllEffects", "()V"},
    };
    for (const Method& m : methods) {
        *m.id = env->GetStaticMethodID(sound->class_, m.name, m.signature);
        if (!*m.id) {
            env->ExceptionClear();
            log("Sound: %s has no %s%s, the game plays silently", kSoundClass, m.name, m.signature);
            // Dropping the half-built object runs its destructor, which releases the global
            // reference; that works because vm_ was set before the lookups.
            return nullptr;
        }
    }
    // The volumes came later than the rest: a host without them still plays every sound.
    const Method volumes[] = {
        {&sound->setMusicVolume_, "setMusicVolume", "(I)V"},
        {&sound->setEffectsVolume_, "setEffectsVolume", "(I)V"},
    };
    for (const Method& m : volumes) {
        *m.id = env->GetStaticMethodID(sound->class_, m.name, m.signature);
        // The ID stays null, which callWithVolume() takes to mean that the host has no such
        // method.
        if (!*m.id) env->ExceptionClear();
    }
    return sound;
}

JavaSound::~JavaSound() {
    if (JNIEnv* e = env(); e && class_) e->DeleteGlobalRef(class_);
}

JNIEnv* JavaSound::env() const {
    JNIEnv* e = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each use and not stored. GetEnv fails
    // on a thread the JVM has not attached, and callers then skip their work.
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return e;
}

std::string JavaSound::pathOf(const std::string& file) {
    const std::string path = Files::instance().fullPathForResource(file);
    // insert().second is true only the first time a name is added, so an effect requested
    // repeatedly logs one line.
    if (path.empty() && missing_.insert(file).second)
        log("Sound not found: %s (the game plays on without it)", file.c_str());
    return path;
}

void JavaSound::call(jmethodID method) {
    JNIEnv* e = env();
    if (!e) return;
    e->CallStaticVoidMethod(class_, method);
    if (e->ExceptionCheck()) e->ExceptionClear();  // the game carries on whatever the player did
}

// Makes no call to Java: the lookup just gets a missing file logged before the music is due.
void JavaSound::preloadBackgroundMusic(const std::string& file) { pathOf(file); }

void JavaSound::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = pathOf(file);
    JNIEnv* e = env();
    if (path.empty() || !e) return;
    jstring text = e->NewStringUTF(path.c_str());
    e->CallStaticVoidMethod(class_, playMusic_, text, static_cast<jboolean>(loop));
    if (e->ExceptionCheck()) e->ExceptionClear();
    // Native code may play many sounds before it returns to Java, so the string is released here
    // to keep local references from piling up.
    e->DeleteLocalRef(text);
}

void JavaSound::stopBackgroundMusic() { call(stopMusic_); }
void JavaSound::pauseBackgroundMusic() { call(pauseMusic_); }
void JavaSound::resumeBackgroundMusic() { call(resumeMusic_); }

unsigned JavaSound::playEffect(const std::string& file) {
    const std::string path = pathOf(file);
    JNIEnv* e = env();
    if (path.empty() || !e) return 0;
    jstring text = e->NewStringUTF(path.c_str());
    const jint id = e->CallStaticIntMethod(class_, playEffect_, text);
    const bool failed = e->ExceptionCheck();
    if (failed) e->ExceptionClear();
    e->DeleteLocalRef(text);
    // 0 means that nothing is playing. A Java result of -1 becomes 0, while 7 stays 7; after an
    // exception the result has no meaning and is ignored.
    return failed || id <= 0 ? 0 : static_cast<unsigned>(id);
}

void JavaSound::stopEffect(unsigned id) {
    JNIEnv* e = env();
    if (!e) return;
    e->CallStaticVoidMethod(class_, stopEffect_, static_cast<jint>(id));
    if (e->ExceptionCheck()) e->ExceptionClear();
}

void JavaSound::callWithVolume(jmethodID method, const char* name, int percent) {
    // JNI must not be given a null method ID. Both volume setters share the flag, so if both
    // methods are missing only the first setter called logs.
    if (!method) {
        if (!volumeMissingSaid_) log("Sound: %s has no %s(I)V, the sounds keep the host's volume", kSoundClass, name);
        volumeMissingSaid_ = true;
        return;
    }
    JNIEnv* e = env();
    if (!e) return;
    e->CallStaticVoidMethod(class_, method, static_cast<jint>(percent));
    if (e->ExceptionCheck()) e->ExceptionClear();
}

void JavaSound::setMusicVolume(int percent) { callWithVolume(setMusicVolume_, "setMusicVolume", percent); }
void JavaSound::setEffectsVolume(int percent) { callWithVolume(setEffectsVolume_, "setEffectsVolume", percent); }

void JavaSound::stopAllEffects() { call(stopAllEffects_); }
void JavaSound::pauseAllEffects() { call(pauseAllEffects_); }
void JavaSound::resumeAllEffects() { call(resumeAllEffects_); }

}  // namespace gv
