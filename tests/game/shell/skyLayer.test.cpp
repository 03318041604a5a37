/*
 * Checks the drifting clouds behind the battle: which nodes move, how pausing and resuming affect
 * them, how wide the sky picture is and where the layer sits in the battle. Motion is judged by
 * counting children with running actions, and by comparing positions before and after a number of
 * steps. The counting helper reads the fixture's sky pointer, so a test has to set it first.
 */
#include "shell/skyLayer.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"

#include "../screens/ScreenFixture.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

class Sky : public ScreenFixture {
  protected:
    size_t moving() const {
        const auto& children = sky->getChildren();
        return static_cast<size_t>(std::count_if(children.begin(), children.end(), [](engine::Node* n) {
            return n->numberOfRunningActions() > 0;
        }));
    }
    skyLayer* sky = nullptr;
};

TEST_F(Sky, StillCloudsStandDriftingCloudsComeBackFromTheRight) {
    sky = skyLayer::create();
    show(sky);
    ASSERT_EQ(sky->getChildrenCount(), 10u); // the sky, a still cloud and four pairs
    // Of the ten children the sky picture and the still cloud have no action, which leaves 4 * 2 =
    // 8 moving.
    EXPECT_EQ(moving(), 8u);
    sky->pauseAc();
    // Pausing ends the actions but keeps the nodes, so the clouds stay visible where they stopped.
    EXPECT_EQ(sky->getChildrenCount(), 10u);
    EXPECT_EQ(moving(), 0u);
    const engine::Vec2 before = sky->getChildren().back()->getPosition();
    step(60);
    EXPECT_EQ(sky->getChildren().back()->getPosition(), before);

    sky->runAc();
    // The cloud starting furthest left leaves after (80 + w) / 17 seconds and re-enters at w/2 + 1280.
    step(60 * 25);
    const auto& clouds = sky->getChildren();
    const bool reentered = std::any_of(clouds.begin(), clouds.end(), [](engine::Node* n) {
        return n->getPositionX() > 1280 && n->numberOfRunningActions() > 0;
    });
    EXPECT_TRUE(reentered);
    EXPECT_EQ(moving(), 8u);
}

TEST_F(Sky, TheSkyPictureCoversDesignsWiderThan640) {
    for (const float width : {640.f, 720.f, 853.f}) {
        // The design size has to be set before the layer is created, because the picture is
        // measured straight afterwards.
        XYSceneControll::getInstance()->setDesignSize({width, 960});
        sky = skyLayer::create();
        const engine::Rect box = sky->getChildren().front()->boundingBox(); // the sky picture
        EXPECT_LE(box.minX(), 0) << width;
        EXPECT_GE(box.maxX(), width) << width;
        // The centre stays at 320 whatever the width. To reach 853 on the right, the picture must
        // therefore extend at least 533 units from its centre.
        EXPECT_FLOAT_EQ(box.midX(), 320) << width;
    }
}

TEST_F(Sky, TheBattleDrawsTheSkyBehindEverything) {
    MFGateConf gate;
    gate.m_ID = 101;
    gate.m_belongMissionId = 1;
    gameMainLayer* battle = gameMainLayer::create(&gate, nullptr);
    ASSERT_NE(battle, nullptr);
    const auto& children = battle->getChildren();
    // The layer is looked up by type, so the test does not depend on its place among the battle's
    // children.
    const auto it = std::find_if(children.begin(), children.end(),
                                 [](engine::Node* n) { return dynamic_cast<skyLayer*>(n) != nullptr; });
    ASSERT_NE(it, children.end());
    EXPECT_EQ((*it)->getZOrder(), -1);
    show(battle);
}

} // namespace
