#include "engine/backend/Backend.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
// The X11 GL stack (dbus, the JIT of the software rasteriser) keeps allocations past the
// window; ours are covered by the headless tests, so the window's life is left out of the check.
struct IgnoreLeaksHere {
    IgnoreLeaksHere() { __lsan_disable(); }
    ~IgnoreLeaksHere() { __lsan_enable(); }
};
#else
struct IgnoreLeaksHere {};
#endif

using namespace engine;

TEST(Backend, NullBackendHasNoGLAndNoPicture) {
    test::LogCapture log;
    auto backend = Backend::create({.kind = BackendKind::Null});
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->framePixels(), Size(540, 960));
    EXPECT_FALSE(Renderer::instance().hasGL());
    EXPECT_FALSE(backend->realTime());
    EXPECT_FALSE(backend->writeScreenshot("/tmp/never.png"));
    EXPECT_FALSE(backend->recreateContext());
    EXPECT_FALSE(Backend::create({.kind = BackendKind::Null, .windowWidth = 0}));
}

TEST(Backend, DesktopWithoutADisplaySaysSo) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    test::LogCapture log;
    EXPECT_FALSE(Backend::create({.kind = BackendKind::Desktop}));
    EXPECT_EQ(log.countContaining("no display"), 1u);
}

// Runs under a real or virtual X display (Xvfb); skipped without one.
TEST(Backend, DesktopWindowDrawsAndTurnsEventsIntoTouchesAndKeys) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    [[maybe_unused]] IgnoreLeaksHere ignore;
    auto backend = Backend::create({.kind = BackendKind::Desktop});
    ASSERT_TRUE(backend);
    EXPECT_TRUE(Renderer::instance().hasGL());
    EXPECT_TRUE(backend->realTime());
    EXPECT_EQ(backend->framePixels(), Size(540, 960));

    DrawList list;
    Color4B red{255, 0, 0, 255};
    list.addQuad({{0, 0, 0, 0, red}, {540, 0, 0, 0, red}, {0, 960, 0, 0, red}, {540, 960, 0, 0, red}},
                 nullptr, BlendFunc::premultiplied());
    Renderer::instance().beginTarget(nullptr, {0, 0, 0, 1});
    Renderer::instance().draw(list, {{540, 960}, {0, 0, 540, 960}});
    Renderer::instance().endTarget();
    int w = 0, h = 0;
    auto pixels = Renderer::instance().readPixels(w, h);
    ASSERT_EQ(w, 540);
    EXPECT_EQ(pixels[0], 255);
    backend->present();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 100, 200};
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEMOTION;
    e.motion = {SDL_MOUSEMOTION, 0, 0, 0, SDL_BUTTON_LMASK, 110, 210, 10, 10};
    SDL_PushEvent(&e);
    e.button = {SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 120, 220};
    SDL_PushEvent(&e);
    e = {};
    e.tfinger = {SDL_FINGERDOWN, 0, 7, 987654321, 0.5f, 0.25f, 0, 0, 1, 0};
    SDL_PushEvent(&e);
    e.tfinger.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    e = {};
    e.key = {SDL_KEYDOWN, 0, 0, SDL_PRESSED, 0, 0, 0, {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0}};
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    std::vector<std::string> seen;
    InputSink sink{
        .touch =
            [&](int id, TouchPhase phase, Vec2 at) {
                seen.push_back("touch " + std::to_string(id) + " " + std::to_string(int(phase)) + " " +
                               std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
            },
        .backKey = [&] { seen.push_back("back"); },
        .enterBackground = [&] { seen.push_back("background"); },
        .enterForeground = [&] { seen.push_back("foreground"); },
        .quit = [&] { seen.push_back("quit"); },
    };
    backend->pollEvents(sink);
    std::vector<std::string> want{"touch 0 0 100,200",
                                  "touch 0 1 110,210",
                                  "touch 0 2 120,220",
                                  "touch 1 0 270,240",
                                  "touch 1 2 270,240",
                                  "back",
                                  "quit"};
    EXPECT_EQ(seen, want);
    backend.reset();
}
