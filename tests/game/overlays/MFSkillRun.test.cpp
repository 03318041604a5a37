/*
 * Checks the banner shown for a hero: which picture numbers it uses, how long it stays and that it
 * holds back touches. The number lookups are static and are called directly; the other tests add a
 * banner to the fixture's empty scene and let frames pass until it removes itself.
 */
#include "overlays/MFSkillRun.h"

#include "game/battle/BattleSupport.h"

#include "engine/runtime/TouchDispatcher.h"

using namespace battletest;

namespace {

class SkillBanner : public BattleTest {
  protected:
    engine::Scene* scene = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        if (IsSkipped()) return;
        scene = engine::Scene::create();
        director.runWithScene(scene);
        // Gives the new scene one step without moving time on.
        director.step(0);
    }
};

TEST_F(SkillBanner, HeroesBorrowPortraitsAndTitles) {
    struct Case {
        int hero, portrait, title;
    };
    // Portrait and title are mapped separately: 1009 borrows portrait 1000 but keeps its own
    // title, while 1011 takes 1002 for both.
    for (const Case c :
         {Case{1005, 1005, 1005}, Case{1009, 1000, 1009}, Case{1010, 1001, 1010}, Case{1011, 1002, 1002},
          Case{1012, 1003, 1003}, Case{1015, 1006, 1006}, Case{1016, 1007, 1016}, Case{1017, 1008, 1008},
          Case{1018, 1018, 1018}, Case{1019, 1019, 1019}}) {
        EXPECT_EQ(MFSkillRun::portraitOf(c.hero), c.portrait) << c.hero;
        EXPECT_EQ(MFSkillRun::titleOf(c.hero), c.title) << c.hero;
    }
}

// Hero 1019's title picture is not in every pack: the banner still shows and goes on time.
TEST_F(SkillBanner, GoesByItselfAfterThreeQuartersOfASecondEvenWithoutItsPictures) {
    for (int hero : {1000, 1019, 4242}) {
        SCOPED_TRACE(hero);
        MFSkillRun* banner = MFSkillRun::create(hero);
        ASSERT_NE(banner, nullptr);
        scene->addChild(banner);
        // At 60 frames a second, 0.75 s is 45 frames; the checks fall at 40 and 50.
        frames(40);
        EXPECT_EQ(banner->getParent(), scene);
        frames(10);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    EXPECT_EQ(effectCount("music/music_hengfu.mp3"), 3u);
}

TEST_F(SkillBanner, SwallowsTouchesWhileItIsUp) {
    int below = 0;
    engine::TouchCallbacks callbacks;
    callbacks.began = [&below](const engine::Touch&) { return ++below, true; };
    director.touchDispatcher().addTargetedHandler(scene, -400, true, std::move(callbacks));
    scene->addChild(MFSkillRun::create(1000));
    frames(1);
    touch(engine::TouchPhase::Began, {320, 300});
    touch(engine::TouchPhase::Ended, {320, 300});
    EXPECT_EQ(below, 0);
    // Once the banner has gone, the same touch is counted, which proves the listener worked all
    // along.
    frames(60);
    touch(engine::TouchPhase::Began, {320, 300});
    touch(engine::TouchPhase::Ended, {320, 300});
    EXPECT_EQ(below, 1);
}

} // namespace
