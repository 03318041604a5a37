/*
 * Drives the mission map, a wheel that turns by dragging and snaps to a mission, and then the
 * screen that holds it. Most tests swap in a mission table, save which missions are open, build
 * the map, and read back the wheel's rotation, the current index, the arrows and the buttons
 * present. The current index is static and outlives a map, so a test that wants another start sets
 * it before building. Indexes count from 0 and mission IDs from 1. With five missions a step is
 * 360 / 5 = 72 degrees, and index n is at the top at -72 * n.
 */
#include "screens/MainMessionLayer.h"
#include "screens/MainLayer.h"
#include "screens/selectLayer.h"
#include "shell/MFButton.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "ScreenFixture.h"

#include "engine/scene/Sprite.h"

#include <vector>

namespace {

class MissionMap : public ScreenFixture {
  protected:
    // Missions 1 to `open` open, then the map on the stage.
    MainMessionLayer* openMap(int open, bool turnToNewest) {
        // Saved before the map is created, because the buttons and the turn to the newest mission
        // go by what is open at that moment.
        for (int id = 1; id <= open; ++id)
            MFUtils::setMissionOpen(id);
        map = MainMessionLayer::create(turnToNewest);
        show(map);
        return map;
    }
    // The wheel holds only the current mission and its neighbours, with the mission ID as tag, so
    // this is null for a mission further round. Callers that dereference it must know the button
    // is there.
    MFButton* button(int missionId) const {
        return dynamic_cast<MFButton*>(map->getWheel()->getChildByTag(missionId));
    }
    // Asks for IDs from 1 up to the number of missions. In a table with a gap the highest ID lies
    // above that number and is not looked for: IDs 1, 2 and 4 give a count of 3, so 4 is never
    // reported.
    std::vector<int> buttons() const {
        std::vector<int> ids;
        for (int id = 1; id <= map->getMissionCount(); ++id)
            if (button(id)) ids.push_back(id);
        return ids;
    }
    float rotation() const { return map->getWheel()->getRotation(); }
    // A drag from x = 600 by these steps at one height, then the release.
    void drag(const std::vector<float>& steps) {
        // Steps are relative to the last point: {-30, -20} goes 600, 570, 550. The release repeats
        // the last x, so it adds no movement of its own.
        float x = 600;
        touch(engine::TouchPhase::Began, {x, 500});
        for (float d : steps)
            touch(engine::TouchPhase::Moved, {x += d, 500});
        touch(engine::TouchPhase::Ended, {x, 500});
    }
    // Lets the snap finish.
    void settle() { step(30); }
    // Counts from the start of the test, not since the last call, so expectations after several
    // drags add up.
    size_t clicks() const { return audio->count("playEffect music/music_click.mp3"); }

    // Must be set, by openMap or by the test itself, before button(), buttons() or rotation() is
    // used, since they dereference it.
    MainMessionLayer* map = nullptr;
};

TEST_F(MissionMap, ButtonsAreLockedOrOpenAsSaved) {
    // Index 1 is mission 2, so the wheel holds it with both neighbours: two open buttons and a
    // locked one.
    MainMessionLayer::setCurrentMissionIndex(1);
    openMap(2, false);
    ASSERT_EQ(buttons(), (std::vector<int>{1, 2, 3}));
    for (int id : {1, 2}) {
        EXPECT_TRUE(button(id)->isEnabled()) << id;
        EXPECT_EQ(button(id)->getChildrenCount(), 2u) << id; // face and title
    }
    EXPECT_FALSE(button(3)->isEnabled());
    EXPECT_EQ(button(3)->getChildrenCount(), 3u); // face, lock and title
    EXPECT_NE(button(3)->getChildByTag(MainMessionLayer::kTitleTag), nullptr);
}

struct NewestCase {
    int open;  // missions 1 .. open are open
    int index; // expected mission at the top
    // 1 is the left arrow, 2 the right one, 3 both. An arrow tells that there is a mission on that
    // side, open or not: with only mission 1 open the right arrow still runs.
    int hint;  // expected arrows
};

TEST_F(MissionMap, TurnsToTheNewestOpenMissionAndPointsTheArrows) {
    useMissions(missions(5));
    // The store is kept between cases, so the open counts must rise. After a case with five open
    // missions, one with fewer would still find all five.
    for (const NewestCase c : {NewestCase{1, 0, 2}, NewestCase{3, 2, 3}, NewestCase{5, 4, 1}}) {
        for (int id = 1; id <= c.open; ++id)
            MFUtils::setMissionOpen(id);
        map = MainMessionLayer::create(true);
        show(map);
        EXPECT_EQ(MainMessionLayer::getCurrentMissionIndex(), c.index) << c.open;
        // Three open missions give index 2 and so -144 degrees.
        EXPECT_EQ(rotation(), -72.f * c.index) << c.open;
        EXPECT_EQ(map->getHintKind(), c.hint) << c.open;
        const bool left = c.hint == 1 || c.hint == 3, right = c.hint == 2 || c.hint == 3;
        EXPECT_EQ(map->getLeftArrow()->numberOfRunningActions(), left ? 1u : 0u) << c.open;
        EXPECT_EQ(map->getRightArrow()->numberOfRunningActions(), right ? 1u : 0u) << c.open;
    }
}

TEST_F(MissionMap, AReturningScreenKeepsTheCurrentMission) {
    useMissions(missions(5));
    MainMessionLayer::setCurrentMissionIndex(3);
    // With false the map keeps the index set above: 3 * -72 = -216, which is mission 4 between 3
    // and 5.
    openMap(5, false);
    EXPECT_EQ(rotation(), -216);
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4, 5}));
}

struct SnapCase {
    float release;
    float rotation;
    int index;
};

TEST_F(MissionMap, ReleaseSnapsToTheNearestMission) {
    useMissions(missions(5));
    openMap(5, false);
    // The nearest step wins: -40 / 72 is 0.56 and goes to 1, -250 / 72 is 3.47 and goes to 3.
    // Exactly half way, -36, falls back to the earlier mission. The last case is already in place,
    // yet still counts as snapping until it has settled.
    for (const SnapCase c :
         {SnapCase{-40, -72, 1}, SnapCase{-30, 0, 0}, SnapCase{-36, 0, 0}, SnapCase{-110, -144, 2},
          SnapCase{-250, -216, 3}, SnapCase{-260, -288, 4}, SnapCase{-288, -288, 4}}) {
        // Set directly instead of by a drag, so that the angle at release is exact, down to the
        // tie at -36.
        map->getWheel()->setRotation(c.release);
        map->adjust();
        EXPECT_TRUE(map->isSnapping());
        settle();
        EXPECT_FALSE(map->isSnapping());
        EXPECT_NEAR(rotation(), c.rotation, 0.01) << c.release;
        EXPECT_EQ(MainMessionLayer::getCurrentMissionIndex(), c.index) << c.release;
    }
}

TEST_F(MissionMap, DragTurnsWithinTheFirstAndLastMission) {
    useMissions(missions(5));
    openMap(5, false);
    // Dragging right turns towards earlier missions; the wheel is already on the first, so it
    // stays at 0.
    drag({120, 120});
    EXPECT_EQ(rotation(), 0); // nothing before the first mission
    settle();
    // Each step turns a twelfth of its length; the limit is tested with a third.
    touch(engine::TouchPhase::Began, {600, 500});
    touch(engine::TouchPhase::Moved, {0, 500});
    EXPECT_EQ(rotation(), -50);
    touch(engine::TouchPhase::Moved, {-600, 500});
    EXPECT_EQ(rotation(), -100);
    // A third of this step is 200 degrees, and -100 - 200 = -300 lies past the last mission at
    // -288, so the wheel is put on -288. The two steps before passed the same test with -200 and
    // -250 and turned by the twelfth, 50 degrees.
    touch(engine::TouchPhase::Moved, {-1200, 500});
    EXPECT_EQ(rotation(), -288);
    touch(engine::TouchPhase::Ended, {-1200, 500});
    settle();
    EXPECT_EQ(rotation(), -288);
    EXPECT_EQ(MainMessionLayer::getCurrentMissionIndex(), 4);
    EXPECT_EQ(map->getHintKind(), 1);
    // The last mission has one neighbour only: the wheel does not wrap round to mission 1.
    EXPECT_EQ(buttons(), (std::vector<int>{4, 5}));
}

TEST_F(MissionMap, OnlyALongDragClicksWhenTheWheelSettles) {
    useMissions(missions(5));
    openMap(5, false);
    drag({-30, -20}); // 50: a tap
    settle();
    EXPECT_EQ(clicks(), 0u);
    // One unit over the limit. 51 / 12 is about 4 degrees, far below the 36 needed to change
    // mission, so the click depends on the length of the drag and not on where the wheel ends.
    drag({-30, -21});
    settle();
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(MissionMap, TouchesWhileSnappingAreRefused) {
    useMissions(missions(5));
    openMap(5, false);
    map->getWheel()->setRotation(-40);
    map->adjust();
    // Stops part way into the snap, for which settle() allows 30 frames.
    step(5);
    const float during = rotation();
    touch(engine::TouchPhase::Began, {600, 500});
    touch(engine::TouchPhase::Moved, {0, 500});
    touch(engine::TouchPhase::Ended, {0, 500});
    // On a resting wheel this drag would have turned 50 degrees. Here it neither moves the wheel
    // nor keeps the snap from ending on mission 2.
    EXPECT_EQ(rotation(), during);
    settle();
    EXPECT_NEAR(rotation(), -72, 0.01);
}

// Titles show for open missions only, and only where the screen's edge does not cut them: a
// neighbour's, turned sideways on the rim, waits until it comes to the top.
TEST_F(MissionMap, TurningRebuildsTheNeighboursAndHidesLockedAndCutTitles) {
    useMissions(missions(5));
    openMap(2, false);
    EXPECT_EQ(buttons(), (std::vector<int>{1, 2}));
    // Only for missions whose button is on the wheel at the moment; the set changes with each
    // snap.
    const auto titleShown = [&](int id) {
        return button(id)->getChildByTag(MainMessionLayer::kTitleTag)->isVisible();
    };
    EXPECT_TRUE(titleShown(1));
    EXPECT_FALSE(titleShown(2)); // open, but past the right edge
    map->getWheel()->setRotation(-72);
    map->adjust();
    settle();
    ASSERT_EQ(buttons(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(titleShown(1)); // open, but past the left edge
    EXPECT_TRUE(titleShown(2));
    EXPECT_FALSE(titleShown(3)); // locked
    map->getWheel()->setRotation(-144);
    map->adjust();
    settle();
    EXPECT_EQ(buttons(), (std::vector<int>{2, 3, 4}));
    // Mission 3 is locked but can still be turned to the top, with missions on both sides of it.
    EXPECT_EQ(map->getHintKind(), 3);
}

TEST_F(MissionMap, PressOnAnOpenMissionOpensItsGateChooser) {
    engine::Scene* scene = engine::Scene::create();
    // The chooser goes into the third layer, so this test needs the whole layer stack on its scene
    // and cannot use openMap.
    NBLayerStack::attachTo(scene);
    MainMessionLayer::setCurrentMissionIndex(1);
    for (int id : {1, 2})
        MFUtils::setMissionOpen(id);
    map = MainMessionLayer::create(false);
    NBFirstLayer::getInstance()->addChild(map);
    director.runWithScene(scene);
    step();
    std::vector<int> opened;
    for (int id : {1, 2, 3}) {
        MFButton* b = button(id);
        const engine::Size size = b->getContentSize();
        // The button sits on the wheel, so its own centre has to be converted to a point on the
        // screen before it can be tapped.
        tap(b->convertToWorldSpace({size.width / 2, size.height / 2}));
        for (engine::Node* child : NBThirdLayer::getInstance()->getChildren())
            if (auto* chooser = dynamic_cast<selectLayer*>(child)) opened.push_back(chooser->getMissionId());
        // A chooser left open would be counted again for the next mission, and it keeps touches
        // from the map.
        NBThirdLayer::getInstance()->removeAllChildrenWithCleanup(true);
        step(); // one opening a frame
    }
    EXPECT_EQ(opened, (std::vector<int>{1, 2})); // mission 3 is locked
}

TEST_F(MissionMap, StarAndAdventureButtonsOpenTheirBoxesInTheirLayers) {
    engine::Scene* scene = engine::Scene::create();
    NBLayerStack::attachTo(scene);
    map = MainMessionLayer::create(false);
    NBFirstLayer::getInstance()->addChild(map);
    director.runWithScene(scene);
    step();
    const std::pair<int, engine::Layer*> cases[] = {
        {MainMessionLayer::kStarAwardTag, NBSixthLayer::getInstance()},
        {MainMessionLayer::kAdventureTag, NBFourthHalfLayer::getInstance()}};
    for (const auto& [tag, layer] : cases) {
        auto* b = dynamic_cast<MFButton*>(map->getChildByTag(tag));
        ASSERT_NE(b, nullptr) << tag;
        const engine::Size size = b->getContentSize();
        // Empty before the tap, so the single child afterwards is the box this button opened.
        EXPECT_EQ(layer->getChildrenCount(), 0u) << tag;
        tap(b->convertToWorldSpace({size.width / 2, size.height / 2}));
        EXPECT_EQ(layer->getChildrenCount(), 1u) << tag;
        step(); // one opening a frame
    }
}

TEST_F(MissionMap, StarButtonCountsClaimableAwards) {
    // The pack's awards ask for 10, 20, 30 ... stars.
    for (int gate = 101; gate <= 108; ++gate)
        MFUtils::setGateStar(gate, 3);
    MFUtils::setLingqvById(1);
    openMap(1, false);
    auto* star = dynamic_cast<MFButton*>(map->getChildByTag(MainMessionLayer::kStarAwardTag));
    ASSERT_NE(star, nullptr);
    // Eight gates with three stars each. 24 reaches the awards for 10 and 20 but not the one for
    // 30, and award 1 was marked as claimed before the map was built.
    EXPECT_EQ(MFUtils::getTotalStar(), 24);
    EXPECT_EQ(star->getNum(), 1); // award 2; award 1 is claimed
}

// No missions, or more than a degree each: the map opens with a still, empty wheel.
class UnturnableMap : public MissionMap, public ::testing::WithParamInterface<int> {};

TEST_P(UnturnableMap, OpensAndStaysStill) {
    useMissions(missions(GetParam()));
    openMap(1, true);
    EXPECT_EQ(map->getMissionCount(), GetParam());
    EXPECT_TRUE(buttons().empty());
    // 600 units would turn a working wheel by 50 degrees.
    drag({-300, -300});
    settle();
    EXPECT_EQ(rotation(), 0);
    EXPECT_FALSE(map->isSnapping());
    // Called directly as well, since a wheel without a usable step has nothing to snap to and must
    // not start.
    map->adjust();
    EXPECT_FALSE(map->isSnapping());
}

// 361 is the first count whose share of the circle, 360 / 361, is below one degree.
INSTANTIATE_TEST_SUITE_P(MissionCounts, UnturnableMap, ::testing::Values(0, 361));

TEST_F(MissionMap, AGapInTheMissionIdsLeavesThatButtonOut) {
    // The count is the number of entries, 3, not the highest ID, so a step is 120 degrees and the
    // third place belongs to an ID that has no entry.
    useMissions(R"({"missions": [{"ID": 1, "COPIES": [101]}, {"ID": 2, "COPIES": [111]},
                                 {"ID": 4, "COPIES": [131]}]})");
    MainMessionLayer::setCurrentMissionIndex(1);
    openMap(2, false);
    EXPECT_EQ(map->getMissionCount(), 3);
    EXPECT_EQ(buttons(), (std::vector<int>{1, 2}));
    // 1200 units turn the wheel at least 100 degrees on from -120, past the half way mark at -180,
    // so it settles on index 2 although no button stands there.
    drag(std::vector<float>(6, -200));
    settle();
    EXPECT_EQ(MainMessionLayer::getCurrentMissionIndex(), 2);
    EXPECT_EQ(buttons(), (std::vector<int>{2}));
}

class MainScreen : public ScreenFixture {};

TEST_F(MainScreen, ReplacesTheScreenInTheFirstLayerAndHoldsSkyAndMap) {
    engine::Scene* scene = show(nullptr);
    NBLayerStack::attachTo(scene);
    // Stands for the screen shown before. MainLayer::create empties the first layer itself, which
    // is why the layer is checked before the new screen is added.
    NBFirstLayer::getInstance()->addChild(engine::Node::create());
    MainLayer* screen = MainLayer::create(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(NBFirstLayer::getInstance()->getChildrenCount(), 0u);
    NBFirstLayer::getInstance()->addChild(screen);
    EXPECT_EQ(screen->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<MainMessionLayer*>(screen->getChildByTag(MainLayer::kMapTag)), nullptr);
}

TEST_F(MainScreen, BackKeyTogglesTheSettingsBoxOnTheTopLayer) {
    engine::Scene* scene = show(nullptr);
    NBLayerStack::attachTo(scene);
    NBFirstLayer::getInstance()->addChild(MainLayer::create(false));
    step();
    director.handleBackKey();
    EXPECT_NE(NBTopLayer::getInstance()->getChildByTag(ScreenHooks::kSettingsBoxTag), nullptr);
    // The same key closes the box it opened; the box is found by its tag on the top layer both
    // times.
    director.handleBackKey();
    EXPECT_EQ(NBTopLayer::getInstance()->getChildByTag(ScreenHooks::kSettingsBoxTag), nullptr);
}

} // namespace
