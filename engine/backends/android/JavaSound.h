#pragma once
#include <jni.h>

#include <memory>
#include <set>
#include <string>

#include "gv/AudioBackend.h"

namespace gv {

// The game's sound on the phone: every call goes to the static methods of the host's Java
// class com.Corvellum.Grillvane.GrillvaneSound, with sound names turned into files on disk.
// Calls come from the rendering thread, which the JVM has attached.
class JavaSound : public AudioBackend {
public:
    // nullptr (and one log line) when the class or one of its methods is missing.
    static std::unique_ptr<JavaSound> open(JNIEnv* env, JavaVM* vm);
    ~JavaSound() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    unsigned playEffect(const std::string& file) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    // Through setMusicVolume(I)V and setEffectsVolume(I)V, 0 to 100; a host class without
    // them (an older host) plays at its own volume, said once.
    void setMusicVolume(int percent) override;
    void setEffectsVolume(int percent) override;

private:
    JavaSound() = default;
    JNIEnv* env() const;
    // The sound's file, or empty (said once per name) when there is none.
    std::string pathOf(const std::string& file);
    void call(jmethodID method);
    void callWithVolume(jmethodID method, const char* name, int percent);

    JavaVM* vm_ = nullptr;
    jclass class_ = nullptr;  // global reference
    jmethodID playMusic_{}, stopMusic_{}, pauseMusic_{}, resumeMusic_{}, playEffect_{}, stopEffect_{},
        stopAllEffects_{}, pauseAllEffects_{}, resumeAllEffects_{}, setMusicVolume_{}, setEffectsVolume_{};
    std::set<std::string> missing_;
    bool volumeMissingSaid_ = false;
};

}  // namespace gv
