// The phone's entry points: the host view's renderer calls these on its GL thread, which is
// the engine's main thread on a phone. The host bridge (JNI_OnLoad, paysucces) lives with the
// rest of the bridge in the game's platform code.
#include "app/AppDelegate.h"
#include "screens/LoginLayer.h"

#include "engine/backend/AndroidBackend.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

struct Game {
    std::unique_ptr<engine::AndroidBackend> backend;
    std::unique_ptr<AppDelegate> app;
    std::chrono::steady_clock::time_point lastFrame;
};
Game g_game;
bool g_packageReady = false;

std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    std::string out;
    if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
        out = chars;
        env->ReleaseStringUTFChars(value, chars);
    }
    return out;
}

// The pointer phases the host sends, in the order of engine::TouchPhase.
bool touchPhase(jint phase, engine::TouchPhase& out) {
    if (phase < 0 || phase > int(engine::TouchPhase::Cancelled)) return false;
    out = static_cast<engine::TouchPhase>(phase);
    return true;
}

} // namespace

#define HOST_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_obel_quillmarsh_Tarrowind_##name

// Every time the view makes its GL context: the first time the package is opened, later
// the context was lost and every GL object is made again.
HOST_ENTRY(void, nativeSurfaceCreated)(JNIEnv* env, jclass, jobject assets, jstring filesDir) {
    if (!g_packageReady) {
        g_packageReady = engine::useAndroidPackage(env, assets, text(env, filesDir));
        return;
    }
    if (g_game.backend && g_game.backend->recreateContext()) AppDelegate::surfaceRecreated();
}

// The first size starts the game; later ones resize the screen.
HOST_ENTRY(void, nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    if (g_game.backend) {
        g_game.backend->surfaceChanged(width, height);
        return;
    }
    if (width <= 0 || height <= 0) {
        ENGINE_LOGE("android: surface of %d x %d pixels; the game waits for a real one", width, height);
        return;
    }
    g_game.backend = std::make_unique<engine::AndroidBackend>(width, height);
    engine::Director& director = engine::Director::instance();
    director.setBackend(g_game.backend.get());
    g_game.app = std::make_unique<AppDelegate>([] { return LoginLayer::createScene(); });
    director.setApplication(g_game.app.get());
    if (!g_game.app->applicationDidFinishLaunching()) ENGINE_LOGE("android: the game did not launch");
    g_game.lastFrame = std::chrono::steady_clock::now();
}

HOST_ENTRY(void, nativeFrame)(JNIEnv*, jclass) {
    if (!g_game.backend) return;
    const auto now = std::chrono::steady_clock::now();
    // A long stall (the phone slept) counts as a quarter second, as on the desktop.
    const double dt = std::min(std::chrono::duration<double>(now - g_game.lastFrame).count(), 0.25);
    g_game.lastFrame = now;
    engine::Director::instance().step(float(dt));
}

// One call per pointer event: the pointers it concerns, with their ids and pixel positions.
HOST_ENTRY(void, nativeTouches)
(JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    engine::TouchPhase touch;
    if (!g_game.backend || !ids || !xs || !ys) return;
    const jsize count = env->GetArrayLength(ids);
    if (!touchPhase(phase, touch) || env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        ENGINE_LOGW("android: touch event refused (phase %d, %d pointers)", phase, count);
        return;
    }
    jint* idValues = env->GetIntArrayElements(ids, nullptr);
    jfloat* xValues = env->GetFloatArrayElements(xs, nullptr);
    jfloat* yValues = env->GetFloatArrayElements(ys, nullptr);
    if (idValues && xValues && yValues)
        for (jsize i = 0; i < count; ++i)
            g_game.backend->queueTouch(idValues[i], touch, {xValues[i], yValues[i]});
    if (idValues) env->ReleaseIntArrayElements(ids, idValues, JNI_ABORT);
    if (xValues) env->ReleaseFloatArrayElements(xs, xValues, JNI_ABORT);
    if (yValues) env->ReleaseFloatArrayElements(ys, yValues, JNI_ABORT);
}

HOST_ENTRY(void, nativeBackKey)(JNIEnv*, jclass) {
    if (g_game.backend) g_game.backend->queueBackKey();
}

// The host waits for these before it pauses the view, so the game hears them before its
// frames stop (a queued event would only arrive after the resume).
HOST_ENTRY(void, nativePause)(JNIEnv*, jclass) {
    if (g_game.backend) engine::Director::instance().enterBackground();
}

HOST_ENTRY(void, nativeResume)(JNIEnv*, jclass) {
    if (g_game.backend) engine::Director::instance().enterForeground();
}
