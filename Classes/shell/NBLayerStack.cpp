#include "shell/NBLayerStack.h"

#include "platform/NWAudioManager.h"

#include "engine/scene/Scene.h"

namespace {
template <class L> void attach(engine::Scene* scene) {
    L* layer = L::getInstance();
    if (layer->getParent()) layer->removeFromParentAndCleanup(false);
    scene->addChild(layer, L::kZOrder);
}
} // namespace

namespace NBLayerStack {

void attachTo(engine::Scene* scene) {
    if (!scene) return;
    attach<NBFirstLayer>(scene);
    attach<NBSecondLayer>(scene);
    attach<NBThirdLayer>(scene);
    attach<NBFourthLayer>(scene);
    attach<NBFourthHalfLayer>(scene);
    attach<NBFivethLayer>(scene);
    attach<NBSixthLayer>(scene);
    attach<NBSeventhLayer>(scene);
    attach<NBSeventhHalfLayer>(scene);
    attach<NBTopLayer>(scene);
}

void hideMapForBattle() {
    NBFirstLayer::getInstance()->setVisible(false);
    NBFirstLayer::getInstance()->removeAllChildrenWithCleanup(true);
    NBSecondLayer::getInstance()->setVisible(false);
    NBThirdLayer::getInstance()->setVisible(false);
    NBFourthLayer::getInstance()->setVisible(false);
}

void returnToMap() {
    NBFourthLayer::getInstance()->setVisible(true);
    NBThirdLayer::getInstance()->setVisible(true);
    NBSecondLayer::getInstance()->setVisible(true);
    NBFivethLayer::getInstance()->removeAllChildrenWithCleanup(true);
    NBSixthLayer::getInstance()->removeAllChildrenWithCleanup(true);
}

void leaveBattle(engine::Node* mainScreen) {
    NWAudioManager::playBGMusic("music/music_index.mp3", true);
    NBFirstLayer::getInstance()->removeAllChildrenWithCleanup(true);
    if (mainScreen) NBFirstLayer::getInstance()->addChild(mainScreen);
    NBFirstLayer::getInstance()->setVisible(true);
    returnToMap();
}

} // namespace NBLayerStack
