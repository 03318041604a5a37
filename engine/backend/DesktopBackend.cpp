/*
 * Opens an SDL window with a GL ES 2 context, installs the GL renderer and the audio engine that
 * go with it, and turns SDL events into calls on an InputSink. createDesktopBackend runs start()
 * before handing the object out, so the public methods can count on a window and a context. Events
 * flow from pollEvents through handle, which scales positions to drawable pixels and maps fingers
 * to small ids. The renderer belongs to the Renderer singleton; the raw pointer kept here is
 * compared with the current instance before it is used.
 */
#include "engine/backend/BackendKinds.h"
#include "engine/backend/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/GLRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

namespace engine {
namespace {

// A window with a GL ES 2 context; the mouse is finger 0, touches keep their own ids.
class DesktopBackend : public Backend {
  public:
    // Undoes start() in reverse and copes with a start that stopped halfway, since each step
    // checks what was reached. The renderer goes first because it needs the context to delete its
    // GL objects, and only if it is still the installed one.
    ~DesktopBackend() override {
        if (m_context) {
            if (&Renderer::instance() == m_renderer) Renderer::setInstance(nullptr);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool start(const BackendConfig& config) {
        // One GL entry point for every backend: the context comes from EGL on X11 too.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ENGINE_LOGE("desktop backend: no display (%s)", SDL_GetError());
            return false;
        }
        // Set straight away so that the destructor balances the subsystem even when a later step
        // fails.
        m_videoStarted = true;
        // SDL falls back to its invisible drivers; a desktop window there is no window at all.
        std::string driver = SDL_GetCurrentVideoDriver();
        // An invisible driver is accepted only when SDL_VIDEODRIVER is set, because then it was
        // asked for.
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            ENGINE_LOGE("desktop backend: no display (set DISPLAY or WAYLAND_DISPLAY; SDL found only \"%s\")",
                        driver.c_str());
            return false;
        }
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.windowWidth, config.windowHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            ENGINE_LOGE("desktop backend: no window with GL (%s)", SDL_GetError());
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            ENGINE_LOGE("desktop backend: no GL ES 2 context (%s)", SDL_GetError());
            return false;
        }
        // Missing vsync is no failure: the backend still runs, but swaps no longer wait for the
        // screen.
        if (SDL_GL_SetSwapInterval(1) != 0) ENGINE_LOGI("desktop backend: no vsync (%s)", SDL_GetError());
        // The renderer is sized from the drawable, not from the config: a 540 x 960 window on a
        // screen with scale 2 has 1080 x 1920 pixels.
        Size frame = framePixels();
        auto renderer = std::make_unique<GLRenderer>(int(frame.width), int(frame.height), ScreenKind::Window);
        // Taken before the move below, which leaves the local pointer empty.
        m_renderer = renderer.get();
        Renderer::setInstance(std::move(renderer));
        // The desktop is the one backend that makes sound; headless runs stay silent.
        AudioEngine::setInstance(std::make_unique<SdlAudioEngine>());
        return true;
    }

    BackendKind kind() const override { return BackendKind::Desktop; }

    Size framePixels() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        return {float(w), float(h)};
    }

    void pollEvents(const InputSink& sink) override {
        SDL_Event e;
        // Empties the whole queue, so several events can reach the sink within one call.
        while (SDL_PollEvent(&e))
            handle(e, sink);
    }

    void present() override { SDL_GL_SwapWindow(m_window); }
    bool writeScreenshot(const std::string& path) override { return writeRendererScreenshot(path); }
    bool realTime() const override { return true; }

  private:
    // Window points to drawable pixels (they differ on high-density screens).
    Vec2 toPixels(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        Size frame = framePixels();
        // With a window 540 points wide and a drawable of 1080 pixels, x = 270 becomes 270 * 1080
        // / 540 = 540.
        return {x * frame.width / float(ww), y * frame.height / float(wh)};
    }

    // SDL finger ids are large numbers; the game sees small ones from 1 (0 is the mouse).
    int fingerSlot(SDL_FingerID finger, bool assign) {
        if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
        // A move or release of a finger whose press was not recorded has no slot, and the caller
        // drops it.
        if (!assign) return -1;
        // Takes the lowest number not in use: with slots 1 and 3 held, the next finger gets 2.
        int slot = 1;
        while (std::any_of(m_fingers.begin(), m_fingers.end(),
                           [slot](const auto& f) { return f.second == slot; }))
            ++slot;
        m_fingers[finger] = slot;
        return slot;
    }

    static void send(const InputSink& sink, int id, TouchPhase phase, Vec2 at) {
        // Sink callbacks may be left unset, and calling an empty std::function would throw.
        if (sink.touch) sink.touch(id, phase, at);
    }
    static void call(const std::function<void()>& f) {
        if (f) f();
    }

    void setBackground(bool background, const InputSink& sink) {
        // Minimising and the app events can both report the same change; passing on only real
        // changes keeps the sink's background and foreground calls strictly alternating.
        if (background == m_inBackground) return;
        m_inBackground = background;
        call(background ? sink.enterBackground : sink.enterForeground);
    }

    void handle(const SDL_Event& e, const InputSink& sink) {
        switch (e.type) {
        case SDL_QUIT:
            call(sink.quit);
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding Escape down counts as one press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                call(sink.backKey);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; without the check one touch
            // would arrive twice, as finger 0 and as its own slot.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseDown = true;
            send(sink, 0, TouchPhase::Began, toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion without a held left button is mere hovering and has no touch to belong to.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            send(sink, 0, TouchPhase::Moved, toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
                break;
            m_mouseDown = false;
            send(sink, 0, TouchPhase::Ended, toPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a press may claim a slot; moves and releases look up the one it got.
            int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            Size frame = framePixels();
            // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1080
            // pixels wide is 540.
            Vec2 at{e.tfinger.x * frame.width, e.tfinger.y * frame.height};
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // Frees the slot for the next finger; the release below still carries the number
            // copied into slot.
            if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
            send(sink, slot, phase, at);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true, sink);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false, sink);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setBackground(true, sink);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) setBackground(false, sink);
            // The pointer may only be followed while our renderer is installed, as the singleton
            // destroys it when another takes its place.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && &Renderer::instance() == m_renderer) {
                Size frame = framePixels();
                m_renderer->setScreenSize(int(frame.width), int(frame.height));
            }
            break;
        default:
            break;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLRenderer* m_renderer = nullptr; // the one we installed (owned by Renderer::instance())
    bool m_videoStarted = false;
    // True from an accepted left press to its release; moves and releases outside that span are
    // ignored.
    bool m_mouseDown = false;
    bool m_inBackground = false;
    // Holds the fingers now down, each with a slot no other entry has.
    std::map<SDL_FingerID, int> m_fingers;
};

} // namespace

std::unique_ptr<Backend> createDesktopBackend(const BackendConfig& config) {
    auto backend = std::make_unique<DesktopBackend>();
    // Dropping the object here runs its destructor, which releases whatever start() had already
    // opened.
    if (!backend->start(config)) return nullptr;
    return backend;
}

} // namespace engine
