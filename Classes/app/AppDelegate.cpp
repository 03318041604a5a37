/*
 * Turns a launch into a running scene and ties pausing to the app's visibility. Launch reads the
 * frame size, derives a design size from it and hands that to the director and the scene
 * controller, then wires the session to m_ports, and only afterwards calls m_firstScene, so the
 * first scene is built with sizes and ports in place. Saves made while that scene is built are
 * held and committed after its first frame. The destructor undoes the wiring and drops the save
 * observer.
 */
#include "app/AppDelegate.h"

#include "core/GameSession.h"
#include "platform/NWAudioManager.h"
#include "shell/MFUtils.h"
#include "shell/XYSceneControll.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <cmath>

AppDelegate::AppDelegate(FirstScene firstScene) : m_firstScene(std::move(firstScene)) {}

AppDelegate::~AppDelegate() {
    // Members are destroyed after the destructor body, so m_ports still exists while the session
    // lets go of it.
    GameSession::current().unwire();
    engine::KeyValueStore::instance().setCannotSaveObserver(nullptr);
    engine::AudioEngine::instance().end();
}

engine::Size AppDelegate::designSizeFor(const engine::Size& frame) {
    const float w = frame.width, h = frame.height;
    // A surface still being made may have no size yet; the base design serves until it has one.
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        ENGINE_LOGW("screen of %gx%g pixels has no area; design size 640x960", w, h);
        return {640, 960};
    }
    // The frame is wider than 2:3 when its width ratio is larger: 1536x2048 gives 2.4 against
    // 2.13, so the result is 720x960. A 1080x1920 frame gives 1.69 against 2 and becomes 640 x
    // 1137.8. An exact 2:3 frame takes the second return and yields 640x960.
    if (w / 640 > h / 960) return {w * 960 / h, 960};
    return {640, h * 640 / w};
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    director.setAnimationInterval(1.0 / 60);
    const engine::Size frame = director.framePixels();

    engine::FileUtils::instance().setSearchPaths({kSearchPath});
    director.setContentScaleFactor(1.3f);

    const engine::Size design = designSizeFor(frame);
    director.setDesignResolution(design.width, design.height);
    XYSceneControll::getInstance()->setDesignSize(design);
    ENGINE_LOGI("screen %gx%g pixels, design size %gx%g, search path w640 under %s", frame.width,
                frame.height, design.width, design.height,
                engine::FileUtils::instance().resourceRoot().c_str());

    GameSession::current().wire({.battle = m_ports, .screens = m_ports});
    NWAudioManager::preloadBackgroundMusic("music/music_login_bg.mp3");
    NWAudioManager::preloadBackgroundMusic("music/music_index_bg.mp3");

    // The first screen's saves commit together after its first frame, so no sync delays it;
    // they are worked out again at the next start if a kill comes first.
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // A disk that fills during play is told at the next frame, not inside the write.
    store.setCannotSaveObserver([] { engine::MainThreadQueue::instance().post(&MFUtils::tellIfCannotSave); });
    store.holdCommits();
    // Calling an empty std::function throws, so an unset builder is treated like one that returns
    // null.
    engine::Scene* first = m_firstScene ? m_firstScene() : nullptr;
    // The after-frame callback below is not registered on this path, so the hold is ended here
    // before launch reports failure.
    if (!first) {
        (void)store.commitHeld();
        ENGINE_LOGE("no first scene to run");
        return false;
    }
    director.runWithScene(first);
    director.runAfterNextFrame([&store] {
        if (!store.commitHeld()) ENGINE_LOGW("the first screen's saves could not be kept");
    });
    return true;
}

void AppDelegate::surfaceRecreated() {
    ENGINE_LOGI("GL context re-created; textures and programs reloaded");
    engine::NotificationCenter::instance().post("event_come_to_foreground");
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
    engine::AudioEngine::instance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
    engine::AudioEngine::instance().resumeAllEffects();
}
