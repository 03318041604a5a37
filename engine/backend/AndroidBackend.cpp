/*
 * Connects a host-owned GL surface to the engine's renderer, input and files. The constructor
 * installs the renderer and the destructor removes it, so the context must be current before
 * construction. Touches and back presses collect in one queue, in arrival order, until pollEvents
 * hands them to the sink. useAndroidPackage stands apart from the backend object and points file
 * access and the saved store at the app's own places.
 */
#include "engine/backend/AndroidBackend.h"

#include "engine/backend/BackendKinds.h"
#include "engine/base/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/AssetFileSource.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

namespace engine {
namespace {

// The unchecked cast relies on the constructor having installed a GLRenderer; it holds only while
// that one is the current instance.
GLRenderer* glRenderer() {
    return static_cast<GLRenderer*>(&Renderer::instance());
}

// The platform's calls in the table the file source reads through.
const AssetManagerCalls kPlatformAssets{
    .open = [](AAssetManager* manager,
               const char* path) { return AAssetManager_open(manager, path, AASSET_MODE_BUFFER); },
    .length = [](AAsset* asset) { return int64_t(AAsset_getLength64(asset)); },
    .read = [](AAsset* asset, void* buffer, size_t count) { return AAsset_read(asset, buffer, count); },
    .close = [](AAsset* asset) { AAsset_close(asset); },
};

} // namespace

AndroidBackend::AndroidBackend(int surfaceWidth, int surfaceHeight)
    : m_frame(float(surfaceWidth), float(surfaceHeight)) {
    Renderer::setInstance(std::make_unique<GLRenderer>(surfaceWidth, surfaceHeight, ScreenKind::Window));
}

AndroidBackend::~AndroidBackend() {
    Renderer::setInstance(nullptr);
}

void AndroidBackend::pollEvents(const InputSink& sink) {
    // A handler may queue more (a box that closes on touch); those wait for the next frame.
    std::vector<Event> events;
    // The swap leaves the member queue empty and the loop on a local list, so a handler that
    // queues an event cannot invalidate the iteration.
    events.swap(m_events);
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::Kind::Touch:
            sink.touch(event.touchId, event.phase, event.pixels);
            break;
        case Event::Kind::Back:
            sink.backKey();
            break;
        }
    }
}

bool AndroidBackend::writeScreenshot(const std::string& path) {
    return writeRendererScreenshot(path);
}

void AndroidBackend::surfaceChanged(int width, int height) {
    // A rejected size leaves both the frame and the renderer at their previous values, so a 0 x
    // 1080 report changes nothing.
    if (width <= 0 || height <= 0) {
        ENGINE_LOGW("android backend: surface of %d x %d pixels ignored", width, height);
        return;
    }
    m_frame = Size(float(width), float(height));
    // Goes together with the line above: framePixels() and the renderer's screen must report the
    // same size.
    glRenderer()->setScreenSize(width, height);
}

bool AndroidBackend::recreateContext() {
    // Acts on the renderer already installed instead of building a new one, so it must run with
    // the new context current.
    Renderer::instance().reloadAfterContextLoss();
    return true;
}

void AndroidBackend::queueTouch(int touchId, TouchPhase phase, Vec2 windowPixels) {
    m_events.push_back({Event::Kind::Touch, touchId, phase, windowPixels});
}

void AndroidBackend::queueBackKey() {
    // The touch fields are fillers; pollEvents does not read them for a back key.
    m_events.push_back({Event::Kind::Back, 0, TouchPhase::Began, Vec2{}});
}

bool useAndroidPackage(JNIEnv* env, jobject assetManager, const std::string& filesDir) {
    if (!assetManager) {
        ENGINE_LOGE("android: the host gave no asset manager; resources cannot be read");
        return false;
    }
    // The native manager is only valid while its Java object lives; this reference keeps it.
    jobject held = env->NewGlobalRef(assetManager);
    // Taken from the global reference, since the local one passed in may end with the JNI call.
    AAssetManager* manager = AAssetManager_fromJava(env, held);
    if (!manager) {
        ENGINE_LOGE("android: the host's asset manager has no native side");
        // Nothing will use the manager on this path, so the reference is given back; on success it
        // is kept on purpose.
        env->DeleteGlobalRef(held);
        return false;
    }
    FileUtils& files = FileUtils::instance();
    // From here on resources are read from the package, while the two folder settings below send
    // written data to filesDir, because package assets are read-only.
    files.setSource(std::make_unique<AssetFileSource>(manager, kPlatformAssets));
    files.setResourceRoot("res");
    files.setWritablePath(filesDir);
    KeyValueStore::setDefaultDirectory(filesDir);
    return true;
}

} // namespace engine
