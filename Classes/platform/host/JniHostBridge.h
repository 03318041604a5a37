#pragma once
// The host bridge on a device: static methods of the Java class
// com.obel.quillmarsh.Tarrowind, found once when the library loads; each method is looked up by
// name and signature at its call.
// A method that is missing or throws counts as absent (no call, 0, empty text).
// Any thread; a thread the VM does not know is attached for the call.
#include "platform/HostBridge.h"

#include <jni.h>

class JniHostBridge : public HostBridge {
  public:
    // The VM registered when the library was loaded; null before.
    static JavaVM* javaVM();
    static void setJavaVM(JavaVM* vm);

    void showOffer() override;
    void showADD() override;
    void loadADD() override;
    int getPoint() override;
    std::string getCurrentLanguage() override;
};
