/*
 * Runs the game frame by frame: a step does posted work, takes input, advances time, applies a
 * pending scene switch and then draws. The scene calls only change the stack and m_nextScene; the
 * exit and enter calls of a switch happen in switchScene, once the ticks are over. Backend events
 * arrive through the callbacks in m_sink, and touches are turned into design units before they are
 * dispatched. Requests to release pictures are likewise only noted, and carried out after a drawn
 * frame, whose draw list tells which textures are still in use.
 */
#include "engine/runtime/Director.h"

#include "engine/backend/Backend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/scene/Backdrop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <utility>

namespace engine {

namespace {
// Longest real-time step: a stall (debugger, slow disk) must not throw the game far ahead.
constexpr double kMaxRealStep = 0.25;
} // namespace

Director& Director::instance() {
    // Never destroyed: nodes held by other singletons may still reach it at exit.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    m_sink.touch = [this](int id, TouchPhase phase, Vec2 pixels) { handleTouch(id, phase, pixels); };
    m_sink.backKey = [this] { handleBackKey(); };
    m_sink.enterBackground = [this] { enterBackground(); };
    m_sink.enterForeground = [this] { enterForeground(); };
    m_sink.quit = [this] { end(); };
}

void Director::configure(const DirectorConfig& config) {
    if (config.framesPerSecond > 0)
        setAnimationInterval(1.0 / config.framesPerSecond);
    else
        ENGINE_LOGW("framesPerSecond %g is not positive; keeping %g", config.framesPerSecond,
                    1 / m_animationInterval);
    // Set before the design size, which falls back to the frame for each axis by itself: a
    // designWidth of 0 on a 640 pixel wide frame gives 640. With a backend set, the fallback is
    // its drawable and not this size, so the backend has to be set earlier for that to count.
    setFramePixels({config.frameWidth, config.frameHeight});
    const Size frame = framePixels();
    setDesignResolution(config.designWidth > 0 ? config.designWidth : frame.width,
                        config.designHeight > 0 ? config.designHeight : frame.height);
    setContentScaleFactor(config.contentScaleFactor);
    m_clearColor = config.clearColor;
    m_maxFrames = config.maxFrames;
}

void Director::setBackend(Backend* backend) {
    m_backend = backend;
}

bool Director::recreateContext() {
    return m_backend && m_backend->recreateContext();
}

void Director::decodeShownPictures() {
    // The pending scene goes first because before the first step runWithScene has filled only
    // m_nextScene. With neither scene, the null pointer is popped and skipped. An invisible node
    // is dropped before its children are added, so its whole subtree stays undecoded.
    std::vector<Node*> open{m_nextScene ? m_nextScene.get() : m_runningScene.get()};
    while (!open.empty()) {
        Node* node = open.back();
        open.pop_back();
        if (!node || !node->isVisible()) continue;
        if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTexture())
            sprite->getTexture()->isOpaque(); // decodes it
        open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGW("runWithScene: null scene ignored");
        return;
    }
    if (!m_sceneStack.empty()) {
        ENGINE_LOGW("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    // Takes back an earlier end(), so a loop can run again once a purge has emptied the stack.
    m_ending = false;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGW("replaceScene: null scene ignored");
        return;
    }
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // Only the stack changes now. m_runningScene still holds the outgoing scene, so a scene may
    // replace itself from its own code and live on until the switch.
    m_sceneStack.back() = scene;
    m_nextScene = scene;
    m_sendCleanupToScene = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGW("pushScene: null scene ignored");
        return;
    }
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
    // The covered scene stays on the stack to be entered again by a later pop, so the switch must
    // leave out its cleanup.
    m_sendCleanupToScene = false;
}

void Director::popScene() {
    // One scene must remain for back() to return after the pop: with a single entry the stack
    // would be empty there.
    if (m_sceneStack.size() < 2) {
        ENGINE_LOGW("popScene: no scene below the running one");
        return;
    }
    m_sceneStack.pop_back();
    m_nextScene = m_sceneStack.back();
    m_sendCleanupToScene = true;
}

void Director::switchScene() {
    // This reference keeps the old scene alive past the assignment below, so it is destroyed, if
    // nothing else holds it, only after the new scene has entered.
    RefPtr<Scene> old = m_runningScene;
    if (old) {
        if (old->isRunning()) old->onExit();
        if (m_sendCleanupToScene) old->cleanup();
    }
    m_runningScene = std::move(m_nextScene);
    // Emptied before onEnter runs, so a scene asked for from inside onEnter is kept and shown by
    // the next step.
    m_nextScene.reset();
    if (m_runningScene) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

// ---- time

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused too; a test for seconds <= 0 would let it
    // through. The other setters here test the same way.
    if (!(seconds > 0)) {
        ENGINE_LOGW("animation interval %g is not positive; ignored", seconds);
        return;
    }
    m_animationInterval = seconds;
}

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

// ---- screen

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0)) {
        ENGINE_LOGW("content scale factor %g is not positive; ignored", factor);
        return;
    }
    m_contentScaleFactor = factor;
    // Textures and frames read the factor from the render layer; keep the two the same.
    engine::setContentScaleFactor(factor);
}

void Director::setDesignResolution(float width, float height) {
    if (!(width > 0 && height > 0)) {
        ENGINE_LOGW("design resolution %gx%g is not positive; ignored", width, height);
        return;
    }
    m_designSize = {width, height};
}

Size Director::framePixels() const {
    return m_backend ? m_backend->framePixels() : m_frameSize;
}

void Director::setFramePixels(const Size& pixels) {
    if (!(pixels.width > 0 && pixels.height > 0)) {
        ENGINE_LOGW("frame size %gx%g is not positive; ignored", pixels.width, pixels.height);
        return;
    }
    m_frameSize = pixels;
}

Rect Director::viewport() const {
    const Size frame = framePixels();
    // The smaller ratio makes both axes fit. A 640x960 design in a 1080x1920 frame has ratios
    // 1.6875 and 2, so it becomes 1080x1620 with borders of 150 pixels above and below.
    const float scale = std::min(frame.width / m_designSize.width, frame.height / m_designSize.height);
    float w = m_designSize.width * scale, h = m_designSize.height * scale;
    // A design size derived from the frame's aspect fills it: no border from rounding.
    if (std::fabs(w - frame.width) < 0.5f) w = frame.width;
    if (std::fabs(h - frame.height) < 0.5f) h = frame.height;
    return {(frame.width - w) / 2, (frame.height - h) / 2, w, h};
}

// Flips y before removing the border, because the viewport is measured from the bottom. In a
// 1080x1920 frame with a 640x960 design, window point (540, 150) has yUp 1770 and maps to (320,
// 960), the top edge. Points on the border are not clamped and come out below zero or beyond the
// design size.
Vec2 Director::convertToGL(const Vec2& windowPixels) const {
    const Rect vp = viewport();
    const float yUp = framePixels().height - windowPixels.y;
    return {(windowPixels.x - vp.origin.x) / vp.size.width * m_designSize.width,
            (yUp - vp.origin.y) / vp.size.height * m_designSize.height};
}

// Undoes convertToGL in the opposite order, with the flip last: (320, 480) in that same frame
// gives yUp 960 and so window point (540, 960).
Vec2 Director::convertToUI(const Vec2& designPoint) const {
    const Rect vp = viewport();
    const float yUp = designPoint.y / m_designSize.height * vp.size.height + vp.origin.y;
    return {designPoint.x / m_designSize.width * vp.size.width + vp.origin.x, framePixels().height - yUp};
}

// ---- the loop

void Director::step(float dt, bool draw) {
    runWorkAfterFrames();
    MainThreadQueue::instance().runPending();
    if (m_backend) m_backend->pollEvents(m_sink);
    // Tested after polling, since an event may just have stopped or restarted the animation. The
    // pool is drained here as well, or objects autoreleased by the queue and the handlers would
    // pile up. m_totalFrames stands still, so work waiting for the next frame goes on waiting.
    if (!m_animating) {
        AutoreleasePool::current().drain();
        return;
    }
    m_deltaTime = dt;
    if (!m_paused) {
        m_scheduler.tick(dt);
        m_actionManager.update(dt);
    }
    // Read after the ticks, so a scene chosen by a timer or action is drawn in this very step.
    // Kept in a local because switchScene empties m_nextScene while the lines below still need the
    // answer.
    const bool switching = m_nextScene != nullptr;
    if (switching) switchScene();
    // Drained before the texture sweep, as autoreleased nodes of the old scene could still hold
    // textures that would then count as used.
    AutoreleasePool::current().drain();
    // The pictures only the screen that went still held leave memory with it.
    if (switching) TextureCache::instance().removeUnusedTextures();
    if (switching) m_releasePictures = PictureRelease::All;
    if (draw) drawFrame();
    // A step without drawing leaves the request standing, because only a freshly filled draw list
    // shows what is in use.
    if (draw && m_releasePictures != PictureRelease::None) {
        const bool all = m_releasePictures == PictureRelease::All;
        m_releasePictures = PictureRelease::None;
        // The screen's own target is no picture (a phone's window surface is no texture at all).
        const size_t held = Texture2D::residentBytes() - Renderer::instance().screenTextureBytes();
        if (all || held >= m_keptPicturesBudget) releasePicturesNotDrawn();
    }
    ++m_totalFrames;
}

void Director::runAfterNextFrame(std::function<void()> work) {
    // The count goes up at the end of a step. Work posted inside a step at count 7 is due when the
    // next step starts at 8; work posted between steps at 8 sits out one whole step first, since 8
    // < 8 fails.
    m_afterFrame.push_back({m_totalFrames, std::move(work)});
}

// At the start of a step, so the frame it waited for ends (and is measured) without it.
void Director::runWorkAfterFrames() {
    auto waiting = std::stable_partition(m_afterFrame.begin(), m_afterFrame.end(),
                                         [this](const AfterFrame& a) { return a.postedAt < m_totalFrames; });
    // Due work is moved out and erased before it runs, because it may call runAfterNextFrame and
    // grow m_afterFrame. The stable partition keeps the order of posting both for what runs and
    // for what waits.
    std::vector<AfterFrame> due(std::make_move_iterator(m_afterFrame.begin()),
                                std::make_move_iterator(waiting));
    m_afterFrame.erase(m_afterFrame.begin(), waiting);
    for (AfterFrame& a : due)
        a.work();
}

// Sheets stay in the frame cache and hidden screens stay alive, but what the first frame after a
// screen went did not draw leaves memory; it is read again when something draws it.
void Director::releasePicturesNotDrawn() {
    // Reads the list drawFrame has just filled, so this must follow drawing in the same step.
    std::set<const Texture2D*> drawn;
    for (const DrawBatch& batch : m_drawList.batches())
        drawn.insert(batch.texture);
    // What a shown picture holds is drawn again from its pictures when it changes.
    Backdrop::addShownBeneath(drawn);
    TextureCache::instance().releasePixelsExcept(drawn);
}

void Director::drawFrame() {
    // The screen's target is begun first, so a picture a node draws while it is visited (a
    // box's backdrop) is drawn, and counted, as part of this frame.
    Renderer& renderer = Renderer::instance();
    renderer.beginTarget(nullptr, m_clearColor);
    // Cleared here and not after drawing, so that drawList() and the picture release still find
    // the last frame's batches.
    m_drawList.clear();
    if (m_runningScene) m_runningScene->visit(m_drawList, AffineTransform::identity());
    m_drawList.hideCovered({{0, 0}, m_designSize});
    m_drawList.joinBatches();
    Backdrop::redrawReleased(m_drawList);
    renderer.draw(m_drawList, Projection{m_designSize, viewport()});
    renderer.endTarget();
    if (m_backend) m_backend->present();
}

void Director::mainLoop() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(m_animationInterval);
    auto last = Clock::now();
    for (uint64_t frames = 0; !m_ending && (m_maxFrames == 0 || frames < m_maxFrames); ++frames) {
        if (m_backend && m_backend->realTime()) {
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(interval));
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            // The next sleep counts from the real wake-up, so lost time is not made up by a burst
            // of frames: a stall of 2 seconds becomes one step of 0.25.
            last = now;
            step(static_cast<float>(std::min(dt, kMaxRealStep)));
        } else {
            step(static_cast<float>(m_animationInterval));
        }
    }
    // Only end() leads to the purge; reaching the frame limit leaves the scenes standing.
    if (m_ending) purge();
}

void Director::purge() {
    // Touches are cancelled while the scenes still exist, so handlers hear of it before their
    // nodes are taken down.
    m_touchDispatcher.cancelAll();
    if (m_runningScene && m_runningScene->isRunning()) m_runningScene->onExit();
    for (auto& scene : m_sceneStack)
        scene->cleanup();
    // The running scene can be off the stack while its replacement is still pending, and the loop
    // above then misses it. When it is on the stack it is cleaned up twice, so cleanup must bear a
    // repeat.
    if (m_runningScene) m_runningScene->cleanup();
    m_runningScene.reset();
    m_nextScene.reset();
    m_releasePictures = PictureRelease::None;
    m_sceneStack.clear();
    m_afterFrame.clear();
    m_scheduler.unscheduleAll();
    m_actionManager.removeAllActions();
    m_touchDispatcher.removeAllHandlers();
    // Drained last, to free what the teardown above has autoreleased.
    AutoreleasePool::current().drain();
}

// ---- events

void Director::handleTouch(int touchId, TouchPhase phase, const Vec2& windowPixels) {
    m_touchDispatcher.dispatch(touchId, phase, convertToGL(windowPixels));
}

void Director::handleBackKey() {
    m_keypadDispatcher.dispatchBack();
}

void Director::enterBackground() {
    // Cancelled before the application is told, so it goes to the background with no touch left
    // half finished.
    m_touchDispatcher.cancelAll();
    if (m_application) m_application->applicationDidEnterBackground();
}

void Director::enterForeground() {
    if (m_application) m_application->applicationWillEnterForeground();
}

} // namespace engine
