#pragma once
// The application delegate: the launch sequence (frame rate, search path, content scale,
// design resolution, music preload, first scene) and the background / foreground hooks.
// Main thread only.
#include "app/GamePorts.h"

#include "engine/base/Math.h"
#include "engine/runtime/Application.h"

#include <functional>

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application {
  public:
    // The pack's folder of pictures, tables and the font, under the resource root.
    static constexpr const char* kSearchPath = "w640";
    // Builds the scene launch runs first; the host picks it (loading screen, a battle, ...).
    using FirstScene = std::function<engine::Scene*()>;

    explicit AppDelegate(FirstScene firstScene);
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The host's drawing surface came back with a new GL context, whose objects the backend
    // has already re-created: screens that keep GL state hear "event_come_to_foreground".
    static void surfaceRecreated();

    // The design size for a screen of frame pixels: 640 wide or 960 high, the other side larger;
    // 640 x 960 (with a log line) for a frame without area.
    static engine::Size designSizeFor(const engine::Size& frame);

  private:
    FirstScene m_firstScene;
    GamePorts m_ports; // the wiring of the running game
};
