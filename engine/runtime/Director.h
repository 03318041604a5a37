#pragma once
// The frame loop: scenes, design resolution, time, and the order of one frame:
// main-thread queue, input, timers / updates / actions, autorelease pool, drawing.
// Main thread only.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Application;
class Backend;
class Scene;

struct DirectorConfig {
    float framesPerSecond = 60;
    // Window size used when no backend is set (tests, the simulator).
    float frameWidth = 640;
    float frameHeight = 960;
    // Zero keeps the design size equal to the frame size.
    float designWidth = 0;
    float designHeight = 0;
    float contentScaleFactor = 1;
    Color4F clearColor{0, 0, 0, 1};
    // mainLoop stops after this many frames (0: until end()).
    uint64_t maxFrames = 0;
};

class Director {
  public:
    static Director& instance();

    void configure(const DirectorConfig& config);
    // The backend to poll and present to; null runs without one. Not owned.
    void setBackend(Backend* backend);
    Backend* getBackend() const { return m_backend; }
    // Has the backend throw its GL context away and make every GL object anew, as a phone
    // does when its surface is lost. False where there is no context to lose.
    bool recreateContext();
    // Decodes the pictures of the visible sprites of the scene about to show (or showing), so a
    // start can do it while the GL context is still starting instead of in the first frame.
    void decodeShownPictures();
    // The delegate told about background and foreground. Not owned.
    void setApplication(Application* application) { m_application = application; }
    Application* getApplication() const { return m_application; }

    // ---- scenes. The switch happens in the next step, after its ticks and before drawing.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; the last scene cannot be popped (use end()).
    void popScene();
    Scene* getRunningScene() const { return m_runningScene.get(); }

    // ---- time
    void setAnimationInterval(double seconds);
    double animationInterval() const { return m_animationInterval; }
    // Paused: no timers, updates or actions; input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Stopped: steps only run the queue and poll input (the app is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Ends the frame loop after the current step and takes the scenes down.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // ---- screen
    void setContentScaleFactor(float factor);
    float contentScaleFactor() const { return m_contentScaleFactor; }
    // Shows the whole design area at its own aspect ratio, centred (show-all letterbox).
    void setDesignResolution(float width, float height);
    Size winSize() const { return m_designSize; }
    Size visibleSize() const { return m_designSize; }
    Vec2 visibleOrigin() const { return {}; }
    // The drawable in pixels: the backend's, or the configured size without one.
    Size framePixels() const;
    void setFramePixels(const Size& pixels);
    // Where the design area lands in the frame, pixels with y up.
    Rect viewport() const;
    // What the screen is cleared to before each frame.
    const Color4F& clearColor() const { return m_clearColor; }
    // Window pixels (y down from the top) to design units (y up).
    Vec2 convertToGL(const Vec2& windowPixels) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // ---- the loop
    // One frame of `dt` seconds; without `draw` the scene moves on but nothing is drawn (a
    // headless run that only wants some frames' pictures).
    void step(float dt, bool draw = true);
    // A screen has gone: the pictures the next drawn frame does not draw leave memory after it
    // (a scene switch does this itself). They are read again when something draws them.
    void releaseUnusedPictures() { m_releasePictures = PictureRelease::All; }
    // A box has gone: the same, unless the textures on the GPU (the screen's own target left out)
    // hold less than the kept budget, so a box opened again finds its sheet still decoded.
    void releasePicturesOverBudget() {
        m_releasePictures = std::max(m_releasePictures, PictureRelease::OverBudget);
    }
    // 32 MB unless set: what a battle may hold.
    void setKeptPicturesBudget(size_t bytes) { m_keptPicturesBudget = bytes; }
    // Runs `work` once, at the start of the step after the next frame is presented (work that
    // need not delay a frame).
    void runAfterNextFrame(std::function<void()> work);
    // Steps until end() (or the frame limit): real time when the backend asks for it,
    // fixed steps of the animation interval otherwise. Then takes the scenes down.
    void mainLoop();
    // Exits and releases every scene, clears timers, actions and handlers, drains the pool.
    void purge();

    // ---- events, as the backend reports them (also the test hooks)
    void handleTouch(int touchId, TouchPhase phase, const Vec2& windowPixels);
    void handleBackKey();
    // Stops touches and tells the application; it usually stops the animation.
    void enterBackground();
    void enterForeground();

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actionManager; }
    TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }
    KeypadDispatcher& keypadDispatcher() { return m_keypadDispatcher; }
    // What the last step drew.
    const DrawList& drawList() const { return m_drawList; }

  private:
    Director();
    void switchScene();
    void drawFrame();
    void releasePicturesNotDrawn();
    void runWorkAfterFrames();

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeypadDispatcher m_keypadDispatcher;
    DrawList m_drawList;
    InputSink m_sink;
    struct AfterFrame {
        uint64_t postedAt; // frames drawn when it was posted
        std::function<void()> work;
    };
    std::vector<AfterFrame> m_afterFrame;

    Backend* m_backend = nullptr;
    Application* m_application = nullptr;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    enum class PictureRelease { None, OverBudget, All };
    PictureRelease m_releasePictures = PictureRelease::None;
    size_t m_keptPicturesBudget = size_t(32) << 20;
    std::vector<RefPtr<Scene>> m_sceneStack; // the running scene is the last
    bool m_sendCleanupToScene = false;

    double m_animationInterval = 1.0 / 60;
    bool m_paused = false;
    bool m_animating = true;
    bool m_ending = false;
    float m_deltaTime = 0;
    uint64_t m_totalFrames = 0;
    uint64_t m_maxFrames = 0;

    float m_contentScaleFactor = 1;
    Size m_frameSize{640, 960};
    Size m_designSize{640, 960};
    Color4F m_clearColor{0, 0, 0, 1};
};

} // namespace engine
