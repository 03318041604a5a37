#include "platform/host/JniHostCall.h"

#include "engine/base/Log.h"

#include <atomic>

namespace jnihost {
namespace {
// Slashes, not dots: FindClass never finds a dotted name.
constexpr const char* kHostClass = "com/obel/quillmarsh/Tarrowind";

std::atomic<JavaVM*> g_vm{nullptr};
// Found once while the library loads, on a thread that sees the app's classes: on a thread the
// bridge attached itself, a lookup by name would only search the system's classes and fail.
std::atomic<jclass> g_hostClass{nullptr};
} // namespace

JavaVM* javaVM() {
    return g_vm.load();
}

void setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

bool failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    ENGINE_LOGW("host: %s failed with a Java exception; treated as absent", what);
    return true;
}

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

HostCall::HostCall() {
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

HostCall::~HostCall() {
    if (m_attached) g_vm.load()->DetachCurrentThread();
}

bool HostCall::find(const char* name, const char* signature) {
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

} // namespace jnihost
