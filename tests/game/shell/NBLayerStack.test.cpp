/*
 * Checks the stack of shared layers that a scene is built from, and a layer that stops touches
 * from reaching what lies behind it. attachTo puts the layers into the scene; the battle test then
 * fills some of them, hides the map and leaves the battle, looking at visibility and children
 * after each stage.
 */
#include "shell/NBLayerStack.h"
#include "shell/NBSwaltLayer.h"

#include "ShellFixture.h"

namespace {

class Stack : public ShellFixture {
  protected:
    int mapTouches = 0;
};

TEST_F(Stack, LayersSitAtTheirZOrdersAndToastsDrawAboveBoxes) {
    NBLayerStack::attachTo(scene);
    EXPECT_EQ(NBFirstLayer::getInstance()->getZOrder(), 5);
    EXPECT_EQ(NBFivethLayer::getInstance()->getZOrder(), 40);
    EXPECT_EQ(NBTopLayer::getInstance()->getZOrder(), 70);
    EXPECT_GT(NBSeventhLayer::getInstance()->getZOrder(), NBSixthLayer::getInstance()->getZOrder());
    EXPECT_EQ(NBFirstLayer::getInstance()->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 10u);
}

TEST_F(Stack, ASwallowLayerBlocksTheMapOnlyWhileOnStage) {
    // The listener at -200 comes after the swallowing layer at -388, as the lower number is served
    // first.
    listen(-200, mapTouches); // the mission map
    NBSwaltLayer* swallow = NBSwaltLayer::create(-388);
    // If a layer blocked touches from its creation on, this one would still stop the second tap
    // and the count would stay at 0.
    NBSwaltLayer::create(-388); // never added: blocks nothing
    scene->addChild(swallow);
    tap({320, 480});
    EXPECT_EQ(mapTouches, 0);
    swallow->removeFromParent();
    tap({320, 480});
    EXPECT_EQ(mapTouches, 1);
}

TEST_F(Stack, LeavingABattleShowsTheMapAndDropsBattleAndBoxes) {
    NBLayerStack::attachTo(scene);
    NBFirstLayer::getInstance()->addChild(engine::Node::create());
    NBLayerStack::hideMapForBattle();
    // These are added after the map is hidden, so it is leaveBattle that has to clear them.
    NBFivethLayer::getInstance()->addChild(engine::Node::create());
    NBSixthLayer::getInstance()->addChild(engine::Node::create());
    EXPECT_FALSE(NBFirstLayer::getInstance()->isVisible());
    EXPECT_FALSE(NBFourthLayer::getInstance()->isVisible());
    EXPECT_EQ(NBFirstLayer::getInstance()->getChildrenCount(), 0u);

    engine::Node* mainScreen = engine::Node::create();
    NBLayerStack::leaveBattle(mainScreen);
    // The list type is spelled out because the getters return different classes, from which no
    // common type can be deduced.
    for (engine::Layer* layer :
         std::initializer_list<engine::Layer*>{NBFirstLayer::getInstance(), NBSecondLayer::getInstance(),
                                               NBThirdLayer::getInstance(), NBFourthLayer::getInstance()})
        EXPECT_TRUE(layer->isVisible());
    // The main screen must be the only child, so nothing from before the battle is left beside it.
    EXPECT_EQ(NBFirstLayer::getInstance()->getChildren(), std::vector<engine::Node*>{mainScreen});
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(audio->count("playBackgroundMusic music/music_index.mp3 loop"), 1u);
}

} // namespace
