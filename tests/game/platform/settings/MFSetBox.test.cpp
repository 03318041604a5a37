/*
 * Drives the settings box with simulated touches and compares its labels, the saved switches and
 * the calls recorded by the fixture's audio and host objects. Most tests put the box straight into
 * the sixth layer through open and then press buttons found by tag. The last two reach it as a
 * player does, by the back key and by the top bar's settings button, and check which layer it
 * lands in.
 */
#include "platform/settings/MFSetBox.h"

#include "../../StackFixture.h"

#include "platform/MFLocalData.h"
#include "platform/NWAudioManager.h"
#include "screens/MainLayer.h"
#include "screens/MenuGoldLayer.h"
#include "screens/ScreenHooks.h"
#include "shell/MFButton.h"

#include <algorithm>
#include <tuple>

namespace {

class SetBox : public StackFixture {
  protected:
    void SetUp() override {
        StackFixture::SetUp();
        // A skip in the base returns only from the base function, so any set-up step added here
        // belongs after this check.
        if (IsSkipped()) return;
    }

    // ASSERT macros need a void function, so a failed create is reported with EXPECT and null is
    // returned to the caller.
    MFSetBox* open() {
        MFSetBox* box = MFSetBox::create();
        EXPECT_NE(box, nullptr);
        if (box) NBSixthLayer::getInstance()->addChild(box);
        step(40); // the entrance is over
        return box;
    }
    static MFButton* button(const engine::Node* box, int tag) {
        for (MFButton* b : all<MFButton>(box))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
    // Half the content size is a point in the node's own space; converting it to world space gives
    // a touch position that holds wherever the node's parents stand.
    static engine::Vec2 centre(const engine::Node* node) {
        return node->convertToWorldSpace(
            {node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    // The tag is looked up at each press. A missing button ends only this helper, and the calling
    // test goes on with the failure recorded.
    void press(const engine::Node* box, int tag) {
        const MFButton* b = button(box, tag);
        ASSERT_NE(b, nullptr) << tag;
        tap(centre(b));
    }
};

TEST_F(SetBox, OpensOverEverythingWithItsFourButtonsAndTheSwitchesAsSaved) {
    // Saved before the box is created, because the labels are set from the store at that time.
    MFLocalData::saveMusic(false);
    MFSetBox* box = open();
    ASSERT_NE(box, nullptr);
    for (int tag : {MFSetBox::kTagClose, MFSetBox::kTagEffect, MFSetBox::kTagMusic, MFSetBox::kTagQuit}) {
        ASSERT_NE(button(box, tag), nullptr) << tag;
        EXPECT_EQ(button(box, tag)->getTouchPriority(), MFSetBox::kButtonPriority) << tag;
    }
    ASSERT_NE(box->effectLabel(), nullptr);
    ASSERT_NE(box->musicLabel(), nullptr);
    EXPECT_EQ(box->effectLabel()->getString(), "on");
    EXPECT_EQ(box->musicLabel()->getString(), "off");
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showADD"), 1);

    int below = 0;
    // One above the box's priority means behind it: this listener counts a tap only if the box
    // lets it pass.
    listen(MFSetBox::kTouchPriority + 1, below);
    tap({20, 20});
    EXPECT_EQ(below, 0) << "the box swallows every touch";
}

TEST_F(SetBox, EachSwitchFlipsSavesAndShowsAtOnceAndTwoTapsRestoreIt) {
    // tag, the saved switch, what the audio engine heard when it went off and on again
    const std::tuple<int, bool (*)(), const char*, const char*> cases[] = {
        {MFSetBox::kTagEffect, &MFLocalData::getEffect, nullptr, nullptr},
        {MFSetBox::kTagMusic, &MFLocalData::getMusic, "setBackgroundMusicVolume 0",
         "setBackgroundMusicVolume 0.5"},
    };
    for (const auto& [tag, saved, offCall, onCall] : cases) {
        MFSetBox* box = open();
        MFLabelTTF* label = tag == MFSetBox::kTagEffect ? box->effectLabel() : box->musicLabel();
        // Drops the calls made while opening, so each count of 1 below belongs to a press in this
        // round.
        audio->calls.clear();
        press(box, tag);
        EXPECT_FALSE(saved()) << tag;
        EXPECT_EQ(label->getString(), "off") << tag;
        // Off looks off: the switch's button is greyed, not the green of on.
        EXPECT_NE(label->getParent()->getColor(), engine::Color3B::white()) << tag;
        // The effects case holds null here, since no engine call is expected from that switch.
        if (offCall) {
            EXPECT_EQ(audio->count(offCall), 1u) << tag;
        }
        // A box opened now reads the switch back from the store.
        MFSetBox* again = MFSetBox::create();
        EXPECT_EQ((tag == MFSetBox::kTagEffect ? again->effectLabel() : again->musicLabel())->getString(),
                  "off");

        press(box, tag);
        EXPECT_TRUE(saved()) << tag;
        EXPECT_EQ(label->getString(), "on") << tag;
        EXPECT_EQ(label->getParent()->getColor(), engine::Color3B::white()) << tag;
        if (onCall) {
            EXPECT_EQ(audio->count(onCall), 1u) << tag;
        }
        // The next round opens its own box. With the old one still in the layer, two boxes would
        // compete for the same tap.
        NBSixthLayer::getInstance()->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(SetBox, EffectsOffSilenceEffectsButNotTheMusic) {
    // Something has to be playing, or the check that music off does not stop it would prove
    // nothing.
    NWAudioManager::playBGMusic("music/music_index.mp3", true);
    MFSetBox* box = open();
    press(box, MFSetBox::kTagEffect);
    // Cleared after the effects switch was pressed, so a click sounded while effects were still on
    // does not count below.
    audio->calls.clear();
    NWAudioManager::playEffect("music/music_win.mp3");
    press(box, MFSetBox::kTagMusic); // a button's click is an effect too
    EXPECT_EQ(audio->count("playEffect music/music_win.mp3"), 0u);
    EXPECT_EQ(audio->count("playEffect music/music_click.mp3"), 0u);
    EXPECT_TRUE(audio->musicPlaying) << "music off keeps it playing, only silent";
    EXPECT_EQ(audio->count("setBackgroundMusicVolume 0"), 1u);
}

TEST_F(SetBox, QuitEndsTheDirector) {
    MFSetBox* box = open();
    EXPECT_FALSE(engine::Director::instance().isEnding());
    press(box, MFSetBox::kTagQuit);
    EXPECT_TRUE(engine::Director::instance().isEnding());
}

TEST_F(SetBox, CloseRemovesTheBoxOnceEvenWithTwoFingers) {
    MFSetBox* box = open();
    // The position is taken while the box exists, because the button goes with it.
    const engine::Vec2 at = centre(button(box, MFSetBox::kTagClose));
    touch(engine::TouchPhase::Began, at, 0);
    touch(engine::TouchPhase::Began, at, 1);
    // Both fingers are down before either lifts, so the second release comes when the first has
    // already closed the box. It must not remove anything again.
    touch(engine::TouchPhase::Ended, at, 0);
    touch(engine::TouchPhase::Ended, at, 1);
    step(2);
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
    int below = 0;
    listen(MFSetBox::kTouchPriority + 1, below);
    tap({20, 20});
    EXPECT_EQ(below, 1) << "nothing of the box is left to swallow touches";
}

TEST_F(SetBox, TheBackKeyOnTheMainSceneOpensAndClosesIt) {
    MainLayer* mainScreen = MainLayer::create(false);
    ASSERT_NE(mainScreen, nullptr);
    NBFirstLayer::getInstance()->addChild(mainScreen);
    step();
    engine::Director& director = engine::Director::instance();
    // The key works as a toggle. The first press puts the box in the top layer under the settings
    // tag, not in the sixth layer that open uses, and the second press takes it out again.
    director.handleBackKey();
    step();
    auto* box =
        dynamic_cast<MFSetBox*>(NBTopLayer::getInstance()->getChildByTag(ScreenHooks::kSettingsBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), ScreenHooks::kSettingsBoxZ);
    director.handleBackKey();
    step();
    EXPECT_EQ(NBTopLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(SetBox, TheTopBarsSettingsButtonOpensItInTheBoxLayer) {
    MenuGoldLayer* bar = MenuGoldLayer::create(0, 0, 0);
    ASSERT_NE(bar, nullptr);
    NBFourthLayer::getInstance()->addChild(bar);
    step();
    // The search for the button starts at the bar's holder, where kSettings is its tag.
    press(bar->getHolder(), MenuGoldLayer::kSettings);
    // Exactly one child has to be there before the next line may index the list.
    ASSERT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MFSetBox*>(NBSixthLayer::getInstance()->getChildren()[0]), nullptr);
}

} // namespace
