#include "platform/host/JniHostBridge.h"
#include "platform/host/HostPayment.h"

#include "engine/base/Log.h"

#include <atomic>

namespace {
// Slashes, not dots: FindClass never finds a dotted name.
constexpr const char* kHostClass = "com/obel/quillmarsh/Tarrowind";

std::atomic<JavaVM*> g_vm{nullptr};
// Found once while the library loads, on a thread that sees the app's classes: on a thread the
// bridge attached itself, a lookup by name would only search the system's classes and fail.
std::atomic<jclass> g_hostClass{nullptr};

// Clears a pending Java exception, which would make any further JNI call illegal.
bool failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    ENGINE_LOGW("host: %s failed with a Java exception; treated as absent", what);
    return true;
}

// The calling thread's JNIEnv for the span of one host call.
class HostCall {
  public:
    HostCall() {
        JavaVM* vm = g_vm.load();
        if (!vm) return;
        void* env = nullptr;
        jint got = vm->GetEnv(&env, JNI_VERSION_1_4);
        if (got == JNI_EDETACHED) {
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                ENGINE_LOGW("host: this thread could not join the Java VM");
                return;
            }
            m_attached = true;
        } else if (got != JNI_OK) {
            return;
        }
        m_env = static_cast<JNIEnv*>(env);
        failed(m_env, "an earlier call");
    }
    ~HostCall() {
        if (m_attached) g_vm.load()->DetachCurrentThread();
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    JNIEnv* env() const { return m_env; }

    // Looks up the static method; false (and a log line) when class or method is missing.
    bool find(const char* name, const char* signature) {
        m_method = nullptr;
        m_class = g_hostClass.load();
        if (!m_env || !m_class) return false;
        // A failed lookup leaves an exception pending: always clear it, even when null says enough.
        m_method = m_env->GetStaticMethodID(m_class, name, signature);
        if (failed(m_env, name) || !m_method) {
            ENGINE_LOGW("host: no static method %s%s", name, signature);
            m_method = nullptr;
            return false;
        }
        return true;
    }
    jclass hostClass() const { return m_class; }
    jmethodID method() const { return m_method; }

  private:
    JNIEnv* m_env = nullptr;
    bool m_attached = false;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
};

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
    return g_vm.load();
}

void JniHostBridge::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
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
        code = chars;
        env->ReleaseStringUTFChars(text, chars);
    } else {
        failed(env, "reading the language text");
    }
    env->DeleteLocalRef(text);
    return code;
}

namespace {
// Keeps the host class for the life of the process; false (logged) when it is not there.
bool holdHostClass(JavaVM* vm) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return false;
    auto* jni = static_cast<JNIEnv*>(env);
    jclass local = jni->FindClass(kHostClass);
    if (failed(jni, "finding the host class") || !local) {
        ENGINE_LOGW("host: class %s not found; every host call counts as absent", kHostClass);
        return false;
    }
    jclass held = static_cast<jclass>(jni->NewGlobalRef(local));
    jni->DeleteLocalRef(local);
    if (jclass old = g_hostClass.exchange(held)) jni->DeleteGlobalRef(old);
    return held != nullptr;
}
} // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JniHostBridge::setJavaVM(vm);
    holdHostClass(vm);
    HostBridge::setInstance(std::make_unique<JniHostBridge>());
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_com_obel_quillmarsh_Tarrowind_paysucces(JNIEnv*, jclass, jint kind) {
    HostPayment::succeeded(kind);
}
