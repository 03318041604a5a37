/*
 * Creates the null, desktop and headless backends and checks what each one offers: a GL renderer
 * or none, real time or not, pixels that can be read back, and input turned into calls on an
 * InputSink. Backend::create sets up the shared Renderer, so the tests draw through
 * Renderer::instance() after creating a backend. The desktop test needs a display and the headless
 * one an EGL context, and each is skipped where that is lacking.
 */
#include "engine/backend/Backend.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
// The X11 GL stack (dbus, the JIT of the software rasteriser) keeps allocations past the
// window; ours are covered by the headless tests, so the window's life is left out of the check.
struct IgnoreLeaksHere {
    // Allocations made by this thread between the two calls are left out of the leak report, so
    // the object's scope marks the span.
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
    // No size was asked for, so this is the default one.
    EXPECT_EQ(backend->framePixels(), Size(540, 960));
    EXPECT_FALSE(Renderer::instance().hasGL());
    EXPECT_FALSE(backend->realTime());
    EXPECT_FALSE(backend->writeScreenshot("/tmp/never.png"));
    EXPECT_FALSE(backend->recreateContext());
    // A width of 0 must be refused even by the backend that draws nothing.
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
    // Declared before the backend and so destroyed after it; closing the window falls inside the
    // span too.
    [[maybe_unused]] IgnoreLeaksHere ignore;
    auto backend = Backend::create({.kind = BackendKind::Desktop});
    ASSERT_TRUE(backend);
    EXPECT_TRUE(Renderer::instance().hasGL());
    EXPECT_TRUE(backend->realTime());
    EXPECT_EQ(backend->framePixels(), Size(540, 960));

    DrawList list;
    Color4B red{255, 0, 0, 255};
    // The corners go left to right, then down a row, not around the edge.
    list.addQuad({{0, 0, 0, 0, red}, {540, 0, 0, 0, red}, {0, 960, 0, 0, red}, {540, 960, 0, 0, red}},
                 nullptr, BlendFunc::premultiplied());
    // The target is cleared to black, so a red channel of 255 can only come from the quad.
    Renderer::instance().beginTarget(nullptr, {0, 0, 0, 1});
    Renderer::instance().draw(list, {{540, 960}, {0, 0, 540, 960}});
    Renderer::instance().endTarget();
    int w = 0, h = 0;
    // Read before present(), since a back buffer's content is not defined after a swap.
    auto pixels = Renderer::instance().readPixels(w, h);
    ASSERT_EQ(w, 540);
    EXPECT_EQ(pixels[0], 255);
    backend->present();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 100, 200};
    // SDL copies the event into its queue, so the one variable can be filled again for the next
    // push.
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEMOTION;
    // SDL_Event is a union whose members all begin with the type, so this assignment writes the
    // type again.
    e.motion = {SDL_MOUSEMOTION, 0, 0, 0, SDL_BUTTON_LMASK, 110, 210, 10, 10};
    SDL_PushEvent(&e);
    e.button = {SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 120, 220};
    SDL_PushEvent(&e);
    e = {};
    // Finger positions are fractions of the window: 0.5 of 540 and 0.25 of 960 give 270,240. The
    // large finger id must come out as a small touch number.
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
    // The handlers write to one list, so the order between touches, keys and quit is checked as
    // well, and an unexpected background or foreground call would show up as an extra entry.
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
    // The middle number is the phase: 0 for down, 1 for moved, 2 for up. The mouse is touch 0, and
    // the finger gets 1 although the mouse button is already up.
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

// The headless context starts on a thread. Until it is handed over nothing may reach GL, and
// what is made meanwhile draws once it is: the first draw waits for the context instead of
// going to a renderer that draws nowhere.
TEST(Backend, HeadlessDrawsWaitForTheContextAndPicturesMadeMeanwhileAreCheckedAtUpload) {
    test::LogCapture log;
    constexpr int kSize = 16;
    auto backend =
        Backend::create({.kind = BackendKind::Headless, .windowWidth = kSize, .windowHeight = kSize});
    ASSERT_TRUE(backend);
    EXPECT_TRUE(Renderer::pending());
    const Color4B red{255, 0, 0, 255};
    std::vector<uint8_t> redPixels;
    for (int i = 0; i < 4; ++i)
        redPixels.insert(redPixels.end(), {red.r, red.g, red.b, red.a});
    RefPtr<Texture2D> small = Texture2D::create(2, 2, redPixels);
    // Wider than any GPU takes; its size cannot be checked before the context is there.
    constexpr int kHuge = 1 << 16;
    RefPtr<Texture2D> huge = Texture2D::create(kHuge, 1, std::vector<uint8_t>(size_t(kHuge) * 4, 255));
    // Creation succeeds for both, as the limit for the second is not known yet.
    ASSERT_TRUE(small && huge);
    EXPECT_TRUE(Renderer::pending()) << "a picture made while the context starts waited for it";

    const Color4B white{255, 255, 255, 255};
    const float half = kSize / 2.f;
    DrawList list;
    // The small picture covers the left half and the huge one the right; without blending the
    // texture's own colour is what lands in the target.
    list.addQuad(
        {{0, 0, 0, 1, white}, {half, 0, 1, 1, white}, {0, kSize, 0, 0, white}, {half, kSize, 1, 0, white}},
        small.get(), BlendFunc::disabled());
    list.addQuad({{half, 0, 0, 1, white},
                  {kSize, 0, 1, 1, white},
                  {half, kSize, 0, 0, white},
                  {kSize, kSize, 1, 0, white}},
                 huge.get(), BlendFunc::disabled());
    // Drawn twice so that a message repeated on each draw would push the count below past 1.
    for (int frame = 0; frame < 2; ++frame) {
        // Cleared to blue, which is neither the red of the small picture nor the white of the huge
        // one.
        Renderer::instance().beginTarget(nullptr, {0, 0, 1, 1});
        Renderer::instance().draw(list, {{kSize, kSize}, {0, 0, kSize, kSize}});
        Renderer::instance().endTarget();
    }
    // Asked only after drawing, when the wait for the context is over. Not being ready is a reason
    // to skip only if the backend logged why; otherwise the test fails.
    const bool ready = backend->ready();
    if (!ready && log.countContaining("headless backend:")) GTEST_SKIP() << "no surfaceless EGL context here";
    ASSERT_TRUE(ready);
    EXPECT_FALSE(Renderer::pending());
    int w = 0, h = 0;
    const auto pixels = Renderer::instance().readPixels(w, h);
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize * 4);
    // Row 8, column 2, four bytes a pixel: (8 * 16 + 2) * 4 = 520. The right sample takes column
    // 13 of the same row, so both stay clear of the seam at column 8.
    const uint8_t* left = &pixels[(size_t(kSize / 2) * kSize + 2) * 4];
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{255, 0, 0}));
    // The refused picture shows nothing of its pixels (white), and says so once.
    const uint8_t* right = &pixels[(size_t(kSize / 2) * kSize + kSize - 3) * 4];
    EXPECT_NE((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(log.countContaining("the GPU takes at most"), 1u);
    EXPECT_EQ(huge->glName(), 0u);
    // Textures go before the backend, because the GL name of the small one belongs to its context.
    small.reset();
    huge.reset();
    backend.reset();
}
