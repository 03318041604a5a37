/*
 * Turns audio engine calls into calls of static Java methods on the host class. A sound's path is
 * first resolved to its full name, and the call is dropped when nothing is found; otherwise the
 * name is handed over as a Java string. Each host call opens its own HostCall, looks up the
 * method, calls it and then clears any exception, because a pending one would make further JNI
 * calls illegal. Failures reach the caller as silence, false or id 0.
 */
#include "platform/host/JniAudioEngine.h"

#include "platform/host/JniHostCall.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cstdint>

using jnihost::failed;
using jnihost::HostCall;

namespace {

// A Java string for one call, released with it.
class JavaText {
  public:
    // NewStringUTF gives null and leaves an exception pending when it fails, so users check both
    // failed() and get() before passing the string on.
    JavaText(JNIEnv* env, const std::string& text) : m_env(env), m_text(env->NewStringUTF(text.c_str())) {}
    // Released at once rather than when control returns to Java, so many sounds within one native
    // call do not fill the table of local references.
    ~JavaText() {
        if (m_text) m_env->DeleteLocalRef(m_text);
    }
    JavaText(const JavaText&) = delete;
    JavaText& operator=(const JavaText&) = delete;
    jstring get() const { return m_text; }

  private:
    JNIEnv* m_env;
    jstring m_text;
};

// Calls a static void method of the host; nothing happens when it is missing or throws.
template <typename... Args> void callVoid(const char* name, const char* signature, Args... args) {
    HostCall call;
    if (!call.find(name, signature)) return;
    // The arguments travel as C varargs, which the compiler does not check against the signature:
    // pass jboolean for Z, jfloat for F and jint for I, in the same order.
    call.env()->CallStaticVoidMethod(call.hostClass(), call.method(), args...);
    failed(call.env(), name);
}

// The same for a method taking the sound's full name first.
template <typename... Args>
void callWithName(const char* name, const char* signature, const std::string& sound, Args... args) {
    HostCall call;
    if (!call.find(name, signature)) return;
    // Declared after call and therefore destroyed before it, while the thread is still attached
    // and its JNIEnv can still be used.
    JavaText text(call.env(), sound);
    if (failed(call.env(), "making a sound's name") || !text.get()) return;
    call.env()->CallStaticVoidMethod(call.hostClass(), call.method(), text.get(), args...);
    failed(call.env(), name);
}

// Limits a volume to the range 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0. The jfloat result
// matches the F in the signatures that take it.
jfloat unit(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

std::string JniAudioEngine::resolve(const std::string& path) {
    std::string full = engine::FileUtils::instance().fullPathForFilename(path);
    // The second part of insert's result is true just the first time a name is added, so a missing
    // sound asked for again and again is logged once. The caller still gets the empty name each
    // time.
    if (full.empty() && m_warned.insert(path).second) ENGINE_LOGW("sound missing: %s", path.c_str());
    return full;
}

void JniAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (std::string full = resolve(path); !full.empty())
        callWithName("audioPreloadMusic", "(Ljava/lang/String;)V", full);
}

void JniAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (std::string full = resolve(path); !full.empty())
        callWithName("audioPlayMusic", "(Ljava/lang/String;Z)V", full, jboolean(loop));
}

void JniAudioEngine::stopBackgroundMusic(bool releaseData) {
    callVoid("audioStopMusic", "(Z)V", jboolean(releaseData));
}

void JniAudioEngine::pauseBackgroundMusic() {
    callVoid("audioPauseMusic", "()V");
}

void JniAudioEngine::resumeBackgroundMusic() {
    callVoid("audioResumeMusic", "()V");
}

bool JniAudioEngine::isBackgroundMusicPlaying() const {
    HostCall call;
    if (!call.find("audioMusicPlaying", "()Z")) return false;
    const jboolean playing = call.env()->CallStaticBooleanMethod(call.hostClass(), call.method());
    // The exception check comes first: after a throw the returned value means nothing, and the
    // exception must be cleared in either case.
    return !failed(call.env(), "audioMusicPlaying") && playing;
}

void JniAudioEngine::setBackgroundMusicVolume(float volume) {
    callVoid("audioMusicVolume", "(F)V", unit(volume));
}

void JniAudioEngine::setEffectsVolume(float volume) {
    callVoid("audioEffectsVolume", "(F)V", unit(volume));
}

unsigned JniAudioEngine::playEffect(const std::string& path, bool loop) {
    const std::string full = resolve(path);
    if (full.empty()) return 0;
    HostCall call;
    if (!call.find("audioPlayEffect", "(Ljava/lang/String;Z)I")) return 0;
    JavaText text(call.env(), full);
    // A null string may come without an exception, so both are tested before the host is called.
    if (failed(call.env(), "making a sound's name") || !text.get()) return 0;
    const jint id =
        call.env()->CallStaticIntMethod(call.hostClass(), call.method(), text.get(), jboolean(loop));
    // 0 stands for "not started", so an exception and a negative answer both become 0, which
    // stopEffect later ignores.
    if (failed(call.env(), "audioPlayEffect") || id < 0) return 0;
    return unsigned(id);
}

void JniAudioEngine::stopEffect(unsigned id) {
    // Ids come from the host as non-negative ints; anything else was never played.
    if (id == 0 || id > unsigned(INT32_MAX)) return;
    callVoid("audioStopEffect", "(I)V", jint(id));
}

void JniAudioEngine::stopAllEffects() {
    callVoid("audioStopAllEffects", "()V");
}

void JniAudioEngine::pauseAllEffects() {
    callVoid("audioPauseAllEffects", "()V");
}

void JniAudioEngine::resumeAllEffects() {
    callVoid("audioResumeAllEffects", "()V");
}

void JniAudioEngine::preloadEffect(const std::string& path) {
    if (std::string full = resolve(path); !full.empty())
        callWithName("audioPreloadEffect", "(Ljava/lang/String;)V", full);
}

void JniAudioEngine::unloadEffect(const std::string& path) {
    // Nothing to find for a sound never found: unloading a missing one stays quiet.
    const std::string full = engine::FileUtils::instance().fullPathForFilename(path);
    // Uses FileUtils directly instead of resolve, which would log the missing name and remember it
    // in m_warned.
    if (!full.empty()) callWithName("audioUnloadEffect", "(Ljava/lang/String;)V", full);
}

void JniAudioEngine::end() {
    callVoid("audioEnd", "()V");
}
