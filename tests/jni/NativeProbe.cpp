// Test entries of the probe library that BridgeTest loads into a real VM.
#include "platform/host/JniHostBridge.h"
#include "shell/MFUtils.h"

#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <jni.h>

#include <string>
#include <thread>

// Pastes the name onto a fixed prefix so the exported symbol is the one the VM looks up for a
// native method of that name in the Java class NativeProbe. extern "C" keeps the symbol unmangled.
// JNI writes an underscore in a Java method name as _1, so plain names are the simplest to add
// here.
#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_obel_quillmarsh_NativeProbe_##name

PROBE(jboolean, vmRegistered)(JNIEnv* env, jclass) {
    JavaVM* vm = JniHostBridge::javaVM();
    JavaVM* current = nullptr;
    // A null VM ends the test before env is asked. Otherwise the bridge must hold the very VM the
    // calling thread belongs to, not just some VM.
    return vm && env->GetJavaVM(&current) == JNI_OK && current == vm;
}

PROBE(void, useStore)(JNIEnv* env, jclass, jstring directory) {
    const char* chars = env->GetStringUTFChars(directory, nullptr);
    engine::KeyValueStore::setDefaultDirectory(chars);
    env->ReleaseStringUTFChars(directory, chars);
}

PROBE(void, pumpMainThread)(JNIEnv*, jclass) {
    // The queued work runs on the calling Java thread, so the test picks the moment it happens.
    engine::MainThreadQueue::instance().runPending();
}
PROBE(void, showOffer)(JNIEnv*, jclass) {
    MFUtils::showOffer();
}
PROBE(void, showADD)(JNIEnv*, jclass) {
    MFUtils::showADDd();
}
PROBE(void, loadADD)(JNIEnv*, jclass) {
    MFUtils::loadADD();
}
PROBE(jint, getJifenPoint)(JNIEnv*, jclass) {
    return MFUtils::getJifenPoint();
}
PROBE(jint, diamonds)(JNIEnv*, jclass) {
    return MFUtils::getZhuangshi();
}
PROBE(jint, convertedPoints)(JNIEnv*, jclass) {
    return MFUtils::getHasChangedPoint();
}

PROBE(jstring, currentLanguage)(JNIEnv* env, jclass) {
    return env->NewStringUTF(MFUtils::getCurrentLanguage().c_str());
}

// The host asked from a thread the VM has never seen, as a timer or a payment thread would.
PROBE(jstring, languageFromNativeThread)(JNIEnv* env, jclass) {
    // The bridge is fetched on the calling thread and just the query runs on the new one. The join
    // orders the write to code before the read below, so no lock is needed.
    HostBridge& host = HostBridge::instance();
    std::string code;
    std::thread([&] { code = host.getCurrentLanguage(); }).join();
    return env->NewStringUTF(code.c_str());
}
PROBE(jint, pointsFromNativeThread)(JNIEnv*, jclass) {
    HostBridge& host = HostBridge::instance();
    int points = -1;
    std::thread([&] { points = host.getPoint(); }).join();
    return points;
}

namespace {
// Copies the characters so they outlive the release. The VM returns null when it can't supply
// them; that gives an empty string and leaves nothing to release.
std::string text(JNIEnv* env, jstring value) {
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return out;
}
engine::AudioEngine& audio() {
    return engine::AudioEngine::instance();
}
} // namespace

PROBE(void, useResources)(JNIEnv* env, jclass, jstring dir) {
    engine::FileUtils::instance().setResourceRoot(text(env, dir));
}
PROBE(void, preloadMusic)(JNIEnv* env, jclass, jstring path) {
    audio().preloadBackgroundMusic(text(env, path));
}
PROBE(void, playMusic)(JNIEnv* env, jclass, jstring path, jboolean loop) {
    audio().playBackgroundMusic(text(env, path), loop);
}
PROBE(jboolean, musicPlaying)(JNIEnv*, jclass) {
    return audio().isBackgroundMusicPlaying();
}
PROBE(void, stopMusic)(JNIEnv*, jclass, jboolean release) {
    audio().stopBackgroundMusic(release);
}
PROBE(void, musicVolume)(JNIEnv*, jclass, jfloat volume) {
    audio().setBackgroundMusicVolume(volume);
}
PROBE(jint, playEffect)(JNIEnv* env, jclass, jstring path, jboolean loop) {
    // Java has no unsigned int, so the effect id travels as a jint with the same bits, and
    // stopEffect casts it back.
    return jint(audio().playEffect(text(env, path), loop));
}
PROBE(void, stopEffect)(JNIEnv*, jclass, jint id) {
    audio().stopEffect(unsigned(id));
}
PROBE(void, unloadEffect)(JNIEnv* env, jclass, jstring path) {
    audio().unloadEffect(text(env, path));
}
PROBE(void, endAudio)(JNIEnv*, jclass) {
    audio().end();
}
