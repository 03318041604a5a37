// Each box drawn over a battle (the goals box too, though it opens over the adventure sea) on the headless GL
// context. The dimmer darkens the board and the panel covers the screen's centre; with TARROWIND_SHOTS set,
// the frames are written there as PNGs for a person to look at.
#include "overlays/MFPauseBox.h"
#include "overlays/MFRenwuBox.h"
#include "overlays/MFResultBox.h"

#include "OverlaySupport.h"

#include "engine/backend/Backend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>

using namespace overlaytest;

namespace {

struct Pixel {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

class OverlayLook : public OverlayTest {
  protected:
    std::unique_ptr<engine::Backend> backend;

    void SetUp() override {
        backend = engine::Backend::create(
            {.kind = engine::BackendKind::Headless, .windowWidth = 640, .windowHeight = 960});
        if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        OverlayTest::SetUp();
    }
    void TearDown() override {
        OverlayTest::TearDown();
        backend.reset();
    }
    // The frame as drawn now; written as NAME.png when shots are wanted.
    std::vector<uint8_t> shoot(const std::string& name) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = engine::Renderer::instance().readPixels(w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 960);
        if (const char* dir = std::getenv("TARROWIND_SHOTS")) {
            EXPECT_TRUE(backend->writeScreenshot(std::string(dir) + "/" + name + ".png"));
        }
        return pixels;
    }
    // Pixel at design (x, y), y up.
    static Pixel at(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (size_t(959 - y) * 640 + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

struct LookCase {
    const char* name;
    std::function<engine::Node*()> make;
    float wait;
    bool dims = true; // the goals box has no dimmer
};

TEST_F(OverlayLook, EachBoxDimsTheBattleAndShowsItsPanel) {
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(101);
    frames(60);
    const auto board = shoot("battle");
    // A point of the board beside the panels and a point on the panels.
    constexpr int kSideX = 20, kSideY = 200, kMidX = 320, kMidY = 480;
    const LookCase cases[] = {
        {"pause", [] { return MFPauseBox::create(); }, 0.8f},
        {"result_win_title", [gate] { return MFResultBox::create(1, gate, 3, 3, 150, 3, 0, 0); }, 0.5f},
        {"result_win", [gate] { return MFResultBox::create(1, gate, 2, 2, 150, 3, 6001, 2); }, 3.0f},
        {"goals", [gate] { return MFRenwuBox::create(gate); }, 0.8f, false},
        {"result_loss", [gate] { return MFResultBox::create(2, gate, 2, 2, 150, 3, 0, 0); }, 0.6f},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* box = c.make();
        NBSixthLayer::getInstance()->addChild(box);
        seconds(c.wait);
        const auto shot = shoot(c.name);
        const int side = at(shot, kSideX, kSideY).brightness(),
                  sideBefore = at(board, kSideX, kSideY).brightness();
        if (c.dims)
            EXPECT_LT(side, sideBefore);
        else
            EXPECT_EQ(side, sideBefore);
        const Pixel mid = at(shot, kMidX, kMidY), before = at(board, kMidX, kMidY);
        EXPECT_NE(std::tie(mid.r, mid.g, mid.b), std::tie(before.r, before.g, before.b));
        box->removeFromParent();
    }
}

} // namespace
