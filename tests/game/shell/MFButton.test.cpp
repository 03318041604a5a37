/*
 * Drives buttons on a live scene with simulated touches and checks when the handler runs, which
 * sound plays and which tagged children come and go. SetUp writes the pictures and adds a parent
 * layer; place() then positions a button, gives it a handler that bumps taps and hangs it on that
 * layer. The base SetUp has to run first, because it sets the resource root and creates the scene
 * that the rest builds on.
 */
#include "shell/MFButton.h"
#include "shell/MFSelectButton.h"

#include "ShellFixture.h"

#include "engine/scene/Layer.h"

namespace {

// A 100 x 60 button centred at (320, 480): its hit area is 20 units wider on every side.
class Buttons : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        writePicture("img/btn_face.png", 100, 60);
        writePicture("img/btn_sel.png", 100, 60);
        writePicture("img/cp9_num_bg.png", 30, 30);
        parent = engine::Layer::create();
        scene->addChild(parent);
    }
    // Returning the concrete type lets a test go on to call members of MFSelectButton without a
    // cast.
    template <class B> B* place(B* button) {
        button->setPosition(320, 480);
        button->setHandler([this](engine::MenuItem*) { ++taps; });
        parent->addChild(button);
        return button;
    }
    MFButton* button() { return place(MFButton::create("btn_face", -128, 2)); }

    engine::Layer* parent = nullptr;
    int taps = 0;
};

TEST_F(Buttons, ATapFiresWithTheClickSound) {
    button();
    tap({320, 480});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(audio->count("playEffect music/music_click.mp3"), 1u);
}

TEST_F(Buttons, DraggingMoreThanTenUnitsLosesTheTap) {
    struct Case {
        float drag;
        int taps;
    } cases[] = {{9, 1}, {11, 0}};
    button();
    // One button serves both rounds, so the counter is reset: 9 units of drag keep the tap and 11
    // lose it.
    for (const auto& c : cases) {
        taps = 0;
        touch(engine::TouchPhase::Began, {320, 480});
        touch(engine::TouchPhase::Moved, {320 + c.drag, 480});
        touch(engine::TouchPhase::Ended, {320 + c.drag, 480});
        EXPECT_EQ(taps, c.taps) << "drag " << c.drag;
    }
}

TEST_F(Buttons, ReleasedOutsideOnlyAQuickPressFires) {
    // 6 frames are 0.1 s and 18 frames are 0.3 s, so the time limit for a quick press lies between
    // them.
    struct Case {
        int frames; // held for frames / 60 s
        int taps;
    } cases[] = {{6, 1}, {18, 0}};
    button();
    for (const auto& c : cases) {
        taps = 0;
        touch(engine::TouchPhase::Began, {320, 480});
        step(c.frames);
        touch(engine::TouchPhase::Ended, {320, 600}); // well outside, no move reported
        EXPECT_EQ(taps, c.taps) << c.frames << " frames";
    }
}

TEST_F(Buttons, HiddenParentOrDisabledButtonLetsTheTouchThrough) {
    MFButton* b = button();
    parent->setVisible(false);
    tap({320, 480});
    parent->setVisible(true);
    b->setEnabled(false);
    tap({320, 480});
    EXPECT_EQ(taps, 0);
    b->setEnabled(true);
    // The face starts at x = 320 - 50 = 270 and y = 480 - 30 = 450, so this point misses it by 10
    // units both ways but lies inside the margin.
    tap({260, 440}); // in the 20-unit margin
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, BadgeIsSquareUnderTenAndTenUnitsWiderThanItsLabelAbove) {
    MFButton* b = button();
    b->setNum(5);
    const engine::Node* badge = b->getChildByTag(MFButton::kNumTag);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getContentSize().width, badge->getContentSize().height);
    // On the 100 x 60 face this is 0.8 of the width and 0.8 of the height.
    EXPECT_EQ(badge->getPosition(), engine::Vec2(80, 48));

    b->setNum(12);
    badge = b->getChildByTag(MFButton::kNumTag);
    ASSERT_NE(badge, nullptr);
    const engine::Node* label = badge->getChildren().front();
    EXPECT_FLOAT_EQ(badge->getContentSize().width, label->getContentSize().width + 10);
    // Setting the same number again must keep the existing badge node, not build a new one.
    b->setNum(12);
    EXPECT_EQ(b->getChildByTag(MFButton::kNumTag), badge);

    b->setNum(0);
    EXPECT_EQ(b->getChildByTag(MFButton::kNumTag), nullptr);
    EXPECT_EQ(b->getNum(), 0);
}

TEST_F(Buttons, AHandlerMayRemoveItsOwnButton) {
    MFButton* b = button();
    // This replaces the counting handler from place(). Removing the button drops its parent's hold
    // on it in the middle of the touch, so the button has to outlive its own handler call.
    b->setHandler([this, b](engine::MenuItem*) {
        ++taps;
        b->removeFromParent();
    });
    tap({320, 480});
    step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(Buttons, AMissingFaceStillMakesATappableButton) {
    MFButton* b = place(MFButton::create("no_such_pic", -128, 2));
    ASSERT_NE(b, nullptr);
    tap({310, 470});
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, PressDarkensTheFaceUntilRelease) {
    MFButton* b = button();
    touch(engine::TouchPhase::Began, {320, 480});
    EXPECT_NE(b->getChildByTag(MFButton::kDarkTag), nullptr);
    touch(engine::TouchPhase::Ended, {320, 480});
    EXPECT_EQ(b->getChildByTag(MFButton::kDarkTag), nullptr);
}

TEST_F(Buttons, ASelectedListButtonIgnoresTapsUntilCleared) {
    MFSelectButton* b = place(MFSelectButton::create("btn_face", "btn_sel", -128, 2));
    tap({320, 480});
    EXPECT_TRUE(b->getBtnSelect());
    EXPECT_NE(b->getChildByTag(MFSelectButton::kSelectTag), nullptr);
    // This second tap lands on a selected button, so the count stays at 1.
    tap({320, 480});
    EXPECT_EQ(taps, 1);
    b->setBtnSelect(false);
    EXPECT_EQ(b->getChildByTag(MFSelectButton::kSelectTag), nullptr);
    // A list lets the finger wander up to 70 units.
    touch(engine::TouchPhase::Began, {320, 480});
    // A move of 30 units would lose the tap on a plain MFButton, whose limit lies between 9 and
    // 11.
    touch(engine::TouchPhase::Moved, {320, 480 + 30});
    touch(engine::TouchPhase::Ended, {320, 480 + 30});
    EXPECT_EQ(taps, 2);
}

} // namespace
