#include "screens/MainLayer.h"

#include "screens/MainMessionLayer.h"
#include "screens/MenuGoldLayer.h"
#include "screens/ScreenHooks.h"
#include "shell/NBLayerStack.h"
#include "shell/skyLayer.h"

#include "shell/MFUtils.h"

#include "engine/scene/Scene.h"

engine::Scene* MainLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    NBLayerStack::attachTo(scene);
    if (MenuGoldLayer* topBar = MenuGoldLayer::create(7, 9, 6))
        NBFourthLayer::getInstance()->addChild(topBar);
    if (MainLayer* screen = create(true)) NBFirstLayer::getInstance()->addChild(screen);
    // A store that cannot take writes says so once, over the first main screen.
    MFUtils::tellIfCannotSave();
    return scene;
}

MainLayer* MainLayer::create(bool turnToNewest) {
    return engine::makeAutoreleased<MainLayer>(turnToNewest);
}

bool MainLayer::init(bool turnToNewest) {
    if (!Layer::init()) return false;
    NBFirstLayer::getInstance()->removeAllChildrenWithCleanup(true);
    if (skyLayer* sky = skyLayer::create()) addChild(sky);
    if (MainMessionLayer* map = MainMessionLayer::create(turnToNewest)) addChild(map, kMapZ, kMapTag);
    // The layer stack asks this screen last, when no box over it took the back key.
    setTouchEnabled(true);
    return true;
}

bool MainLayer::onTouchBegan(const engine::Touch&) {
    return true;
}

bool MainLayer::onKeyBack() {
    ScreenHooks::toggleSettingsBox(NBTopLayer::getInstance());
    return true;
}
