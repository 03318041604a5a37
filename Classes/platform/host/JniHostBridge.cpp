/*
 * Connects the game and the Java host in both directions. As the library loads, JNI_OnLoad
 * registers the VM and the host class, then installs this bridge and the JNI audio engine. After
 * that, bridge calls look up a static Java method through HostCall and fall back to doing nothing,
 * 0 or empty text. The other way round, Java calls the exported paysucces function, which hands
 * the payment to HostPayment.
 */
#include "platform/host/JniHostBridge.h"
#include "platform/host/HostPayment.h"

#include "platform/host/JniAudioEngine.h"
#include "platform/host/JniHostCall.h"

#include "engine/base/Log.h"

using jnihost::failed;
using jnihost::HostCall;

namespace {
// Takes an open HostCall so that several calls can share one attachment of the thread, as getPoint
// does; the overload below opens one for a single call.
void callVoid(HostCall& call, const char* name) {
    if (!call.find(name, "()V")) return;
    call.env()->CallStaticVoidMethod(call.hostClass(), call.method());
    failed(call.env(), name);
}

void callVoid(const char* name) {
    HostCall call;
    callVoid(call, name);
}
} // namespace

JavaVM* JniHostBridge::javaVM() {
    return jnihost::javaVM();
}

void JniHostBridge::setJavaVM(JavaVM* vm) {
    jnihost::setJavaVM(vm);
}

void JniHostBridge::showOffer() {
    callVoid("showOffer");
}

void JniHostBridge::showADD() {
    callVoid("showADD");
}

void JniHostBridge::loadADD() {
    callVoid("loadADD");
}

int JniHostBridge::getPoint() {
    HostCall call;
    // Runs before the total is read. If this method is missing or throws, getPoint is still tried.
    callVoid(call, "refalshPoint");
    if (!call.find("getPoint", "()I")) return 0;
    jint points = call.env()->CallStaticIntMethod(call.hostClass(), call.method());
    if (failed(call.env(), "getPoint")) points = 0;
    return points;
}

std::string JniHostBridge::getCurrentLanguage() {
    HostCall call;
    if (!call.find("getCurrentLanguage", "()Ljava/lang/String;")) return {};
    JNIEnv* env = call.env();
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(call.hostClass(), call.method()));
    if (failed(env, "getCurrentLanguage")) return {};
    if (!text) {
        ENGINE_LOGW("host: getCurrentLanguage gave null; no language");
        return {};
    }
    std::string code;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        // Copied into code before the release, after which chars must not be used.
        code = chars;
        env->ReleaseStringUTFChars(text, chars);
    } else {
        failed(env, "reading the language text");
    }
    env->DeleteLocalRef(text);
    return code;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JniHostBridge::setJavaVM(vm);
    // The result can be ignored: without the class, HostCall::find returns false and host calls
    // count as absent.
    jnihost::holdHostClass(vm);
    HostBridge::setInstance(std::make_unique<JniHostBridge>());
    engine::AudioEngine::setInstance(std::make_unique<JniAudioEngine>());
    return JNI_VERSION_1_4;
}

// JNI finds this function by its name, built from package, class and method, so renaming either
// side breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_obel_quillmarsh_Tarrowind_paysucces(JNIEnv*, jclass, jint kind) {
    HostPayment::succeeded(kind);
}
