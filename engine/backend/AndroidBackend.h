#pragma once
// The phone's GL surface, which the host's view owns: the view makes the context, calls the
// library on its GL thread (the engine's main thread there) and swaps after each frame.
// The host's touches and back key are queued and handed over at the next poll, inside the
// frame, as the desktop's events are. Main (GL) thread only.
#include "engine/backend/Backend.h"

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

class AndroidBackend final : public Backend {
  public:
    // Installs a GL renderer on the context that is current now.
    AndroidBackend(int surfaceWidth, int surfaceHeight);
    ~AndroidBackend() override;

    BackendKind kind() const override { return BackendKind::Android; }
    Size framePixels() const override { return m_frame; }
    void pollEvents(const InputSink& sink) override;
    void present() override {}
    bool writeScreenshot(const std::string& path) override;
    // The view paces frames to the display; the library never waits.
    bool realTime() const override { return false; }

    // The view's surface has a new size in pixels.
    void surfaceChanged(int width, int height);
    // The view made a new context (the old one, and every GL object in it, is gone).
    bool recreateContext() override;

    void queueTouch(int touchId, TouchPhase phase, Vec2 windowPixels);
    void queueBackKey();

  private:
    struct Event {
        enum class Kind { Touch, Back } kind;
        int touchId = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pixels;
    };
    Size m_frame;
    std::vector<Event> m_events;
};

// Resources come from the package's assets (the pack under "res/"), the saved store and
// the writable folder from the app's files folder. Holds the Java asset manager so the
// native one stays valid for the life of the process. False (logged) on a null manager.
bool useAndroidPackage(JNIEnv* env, jobject assetManager, const std::string& filesDir);

} // namespace engine
