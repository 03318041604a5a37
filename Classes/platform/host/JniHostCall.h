#pragma once
// Calls into the Java host class com.obel.quillmarsh.Tarrowind, shared by the host bridge and
// the phone's audio: the VM and the class are registered once while the library loads.
// Any thread; a thread the VM does not know is attached for the call.
#include <jni.h>

namespace jnihost {

JavaVM* javaVM();
void setJavaVM(JavaVM* vm);
// Finds the host class and keeps it for the life of the process; false (logged) when it is not
// there. Only on the loading thread, which sees the app's classes.
bool holdHostClass(JavaVM* vm);

// Clears a pending Java exception, which would make any further JNI call illegal; true if there was one.
bool failed(JNIEnv* env, const char* what);

// The calling thread's JNIEnv for the span of one host call.
class HostCall {
  public:
    HostCall();
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    JNIEnv* env() const { return m_env; }
    // Looks up the static method; false (and a log line) when class or method is missing.
    bool find(const char* name, const char* signature);
    jclass hostClass() const { return m_class; }
    jmethodID method() const { return m_method; }

  private:
    JNIEnv* m_env = nullptr;
    bool m_attached = false;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
};

} // namespace jnihost
