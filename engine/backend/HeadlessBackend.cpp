#include "engine/backend/BackendKinds.h"
#include "engine/base/Log.h"
#include "engine/render/GLRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <string>

namespace engine {
namespace {

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// What went wrong, as one line (the thread that starts the context cannot log in order).
std::string failure(const char* format, EGLint error = EGL_SUCCESS) {
    char text[200];
    std::snprintf(text, sizeof text, format, unsigned(error));
    return text;
}

// No display at all: a surfaceless EGL context through Mesa, drawing into an off-screen target
// the size of the window. Loading the driver and making the context is the slowest part of a
// start, so it runs on a thread while the game reads its pack, store and tables; the context is
// made current on the game's thread when the renderer is first asked for (ready()).
class HeadlessBackend : public Backend {
  public:
    ~HeadlessBackend() override {
        // A start still running ends before what it fills in goes.
        if (m_start.valid()) m_start.wait();
        if (m_pending) Renderer::setPending(nullptr);
        // Our renderer deletes its GL objects while the context is still current.
        if (m_renderer && &Renderer::instance() == m_renderer) Renderer::setInstance(nullptr);
        destroyContext();
        // The display stays initialised for the life of the process (EGL hands out one per
        // platform anyway): terminating it unloads Mesa's driver, which the next backend reloads.
        eglReleaseThread();
    }

    void start(const BackendConfig& config) {
        m_frame = {float(config.windowWidth), float(config.windowHeight)};
        m_start = std::async(std::launch::async, [this] {
            std::string error = startContext();
            eglReleaseThread();
            return error;
        });
        Renderer::setPending([this] { return finishStart(); });
        m_pending = true;
    }

    bool ready() override {
        if (m_pending) Renderer::instance(); // runs finishStart()
        return m_renderer != nullptr;
    }

    BackendKind kind() const override { return BackendKind::Headless; }
    Size framePixels() const override { return m_frame; }
    void pollEvents(const InputSink&) override {}
    // Nothing is shown, but the frame must still be waited for: with no swap the driver would
    // queue frame after frame without bound. A fence lets one frame draw while the next is built.
    void present() override {
        if (!m_createSync) {
            Renderer::instance().finish();
            return;
        }
        EGLSyncKHR fence = m_createSync(m_display, EGL_SYNC_FENCE_KHR, nullptr);
        if (fence == EGL_NO_SYNC_KHR) Renderer::instance().finish();
        waitForFence();
        m_fence = fence;
    }
    bool writeScreenshot(const std::string& path) override { return writeRendererScreenshot(path); }
    bool realTime() const override { return false; }

    bool recreateContext() override {
        if (!ready()) return false;
        destroyContext();
        if (std::string error = createContext(); !error.empty() || !makeCurrent()) {
            if (!error.empty()) ENGINE_LOGE("headless backend: %s", error.c_str());
            return false;
        }
        Renderer::instance().reloadAfterContextLoss();
        return true;
    }

  private:
    // On the starting thread: the display, its driver and a context (not current anywhere yet).
    // Empty when all went well, else the reason.
    std::string startContext() {
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
            return "EGL lacks EGL_MESA_platform_surfaceless (is libegl-mesa0 installed?)";
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return "EGL has no eglGetPlatformDisplayEXT";
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            m_display = EGL_NO_DISPLAY;
            return failure("no surfaceless EGL display (error 0x%x; is libgl1-mesa-dri installed?)",
                           eglGetError());
        }
        const char* extensions = eglQueryString(m_display, EGL_EXTENSIONS);
        if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
            return "EGL lacks EGL_KHR_surfaceless_context";
        if (hasExtension(extensions, "EGL_KHR_fence_sync")) {
            m_createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
            m_waitSync =
                reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
            m_destroySync =
                reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        }
        if (!m_createSync || !m_waitSync || !m_destroySync) m_createSync = nullptr;
        return createContext();
    }

    // On the game's thread, once: waits for the start, makes the context current and gives the
    // renderer; null (the reason logged) when the context could not start.
    std::unique_ptr<Renderer> finishStart() {
        m_pending = false;
        if (std::string error = m_start.get(); !error.empty()) {
            ENGINE_LOGE("headless backend: %s", error.c_str());
            return nullptr;
        }
        if (!makeCurrent()) return nullptr;
        if (!m_createSync) ENGINE_LOGI("headless backend: no EGL fences; every frame waits with a finish");
        auto renderer =
            std::make_unique<GLRenderer>(int(m_frame.width), int(m_frame.height), ScreenKind::Offscreen);
        m_renderer = renderer.get();
        return renderer;
    }

    std::string createContext() {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return failure("no GL ES API (error 0x%x)", eglGetError());
        // No surface is ever made, so any surface type will do (a zero mask matches all).
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                        EGL_NONE};
        EGLConfig eglConfig = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(m_display, configAttribs, &eglConfig, 1, &count) || count == 0)
            return failure("no EGL config for GL ES 2 (error 0x%x)", eglGetError());
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = eglCreateContext(m_display, eglConfig, EGL_NO_CONTEXT, contextAttribs);
        if (m_context == EGL_NO_CONTEXT) return failure("no GL ES 2 context (error 0x%x)", eglGetError());
        return {};
    }

    bool makeCurrent() {
        // The bound API is the calling thread's own.
        if (!eglBindAPI(EGL_OPENGL_ES_API) ||
            !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            ENGINE_LOGE("headless backend: context cannot be made current (error 0x%x)", eglGetError());
            destroyContext();
            return false;
        }
        return true;
    }

    // Waits for the frame before (flushing it to the GPU first) and lets its fence go.
    void waitForFence() {
        if (m_fence == EGL_NO_SYNC_KHR) return;
        m_waitSync(m_display, m_fence, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        m_destroySync(m_display, m_fence);
        m_fence = EGL_NO_SYNC_KHR;
    }

    void destroyContext() {
        if (m_context == EGL_NO_CONTEXT) return;
        waitForFence();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
    }

    // Filled in by the starting thread; read here only once m_start has given its result.
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    PFNEGLCREATESYNCKHRPROC m_createSync = nullptr; // null: no fences, present() finishes instead
    PFNEGLCLIENTWAITSYNCKHRPROC m_waitSync = nullptr;
    PFNEGLDESTROYSYNCKHRPROC m_destroySync = nullptr;

    std::future<std::string> m_start;     // the context's start: empty, or why it failed
    bool m_pending = false;               // the renderer's pending start is ours
    EGLSyncKHR m_fence = EGL_NO_SYNC_KHR; // the frame before, still drawing
    const Renderer* m_renderer = nullptr; // the one we installed (owned by Renderer::instance())
    Size m_frame;
};

} // namespace

std::unique_ptr<Backend> createHeadlessBackend(const BackendConfig& config) {
    auto backend = std::make_unique<HeadlessBackend>();
    backend->start(config);
    return backend;
}

} // namespace engine
