/*
 * Adds the shared layers to a scene, sends the back key down through them, and moves between map
 * and battle by showing, hiding and emptying whole layers. The layers hold all the state; the
 * functions fetch them through getInstance. A battle entered with hideMapForBattle has to end with
 * leaveBattle, because returnToMap alone does not show the first layer again.
 */
#include "shell/NBLayerStack.h"

#include "platform/NWAudioManager.h"

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <vector>

namespace {
// The back key goes to what the player sees on top: the layers from the top down, in each the
// boxes from the last drawn; the first whose back handler takes the key ends the search.
bool backToTopmost() {
    engine::Layer* const layers[] = {NBTopLayer::getInstance(),     NBSeventhHalfLayer::getInstance(),
                                     NBSeventhLayer::getInstance(), NBSixthLayer::getInstance(),
                                     NBFivethLayer::getInstance(),  NBFourthHalfLayer::getInstance(),
                                     NBFourthLayer::getInstance(),  NBThirdLayer::getInstance(),
                                     NBSecondLayer::getInstance(),  NBFirstLayer::getInstance()};
    // A hidden layer is passed over with everything in it; a handler that returns false lets the
    // search go on to the next box down.
    for (engine::Layer* layer : layers) {
        if (!layer->isVisible()) continue;
        std::vector<engine::Node*> children = layer->getChildren();
        std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
            return a->getZOrder() < b->getZOrder();
        });
        // The sort is ascending and stable and the walk runs backwards, so children at z 0, 5, 5
        // are asked in the order second 5, first 5, 0.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* box = dynamic_cast<engine::Layer*>(*it);
            if (!box || !box->isVisible()) continue;
            // A box that closes itself on back stays alive until its handler returns.
            engine::RefPtr<engine::Layer> keep(box);
            if (box->onKeyBack()) return true;
        }
    }
    return false;
}

template <class L> void attach(engine::Scene* scene) {
    L* layer = L::getInstance();
    // The same instance serves every scene, so it has to leave its old parent before addChild.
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
    NBTopLayer::getInstance()->setBackHandler(&backToTopmost);
    NBTopLayer::getInstance()->setKeypadEnabled(true);
}

void hideMapForBattle() {
    NBFirstLayer::getInstance()->setVisible(false);
    NBFirstLayer::getInstance()->removeAllChildrenWithCleanup(true);
    NBSecondLayer::getInstance()->setVisible(false);
    NBThirdLayer::getInstance()->setVisible(false);
    NBFourthLayer::getInstance()->setVisible(false);
    engine::Director::instance().releaseUnusedPictures();
}

void returnToMap() {
    NBFourthLayer::getInstance()->setVisible(true);
    NBThirdLayer::getInstance()->setVisible(true);
    NBSecondLayer::getInstance()->setVisible(true);
    NBFivethLayer::getInstance()->removeAllChildrenWithCleanup(true);
    NBSixthLayer::getInstance()->removeAllChildrenWithCleanup(true);
    // Comes after the clears, so that pictures used by the removed nodes alone can go too.
    engine::Director::instance().releaseUnusedPictures();
}

void leaveBattle(engine::Node* mainScreen) {
    NWAudioManager::playBGMusic("music/music_index.mp3", true);
    // Empties the layer, so it has to run before the new screen is added; a null mainScreen leaves
    // the layer visible but empty.
    NBFirstLayer::getInstance()->removeAllChildrenWithCleanup(true);
    if (mainScreen) NBFirstLayer::getInstance()->addChild(mainScreen);
    NBFirstLayer::getInstance()->setVisible(true);
    returnToMap();
}

} // namespace NBLayerStack
