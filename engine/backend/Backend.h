#pragma once
// Where frames come from and go: an SDL window (desktop), an EGL off-screen
// surface (headless) or nothing at all (logic tests, simulator).
#include "engine/base/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Everything the backend hands the director after polling.
struct InputSink {
    // Window pixels with the origin at the top left, as the platform reports them.
    std::function<void(int touchId, TouchPhase phase, Vec2 windowPixels)> touch;
    std::function<void()> backKey;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void()> quit;
};

enum class BackendKind { Null, Headless, Desktop, Android };

struct BackendConfig {
    BackendKind kind = BackendKind::Null;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Tarrowind";
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Creates the backend and installs its renderer (Renderer::setInstance, or a pending one
    // while the context starts: see ready()) and, on the desktop, its audio engine. Null with a
    // logged reason (no display, no GL) on failure.
    static std::unique_ptr<Backend> create(const BackendConfig& config);

    // Waits for a GL context still starting on another thread (headless) and makes it current
    // on this one; false, the reason logged, when it could not start (the renderer is then a null
    // one). Anything that needs the renderer before this waits the same way.
    virtual bool ready() { return true; }

    virtual BackendKind kind() const = 0;
    // Size of the drawable in pixels.
    virtual Size framePixels() const = 0;
    virtual void pollEvents(const InputSink& sink) = 0;
    // Shows the frame just drawn (swap on desktop; nothing headless).
    virtual void present() = 0;
    // Writes the last frame as a PNG; false (with a log line) when there is no picture to write.
    virtual bool writeScreenshot(const std::string& path) = 0;
    // Whether the frame loop should wait for real time (desktop) or step as fast as it can.
    virtual bool realTime() const = 0;
    // Throws the GL context away and makes a fresh one, as a phone does when its surface is
    // lost, then has the renderer re-create every GL object. False where there is no context.
    virtual bool recreateContext() { return false; }
};

} // namespace engine
