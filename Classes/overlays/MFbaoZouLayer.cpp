/*
 * Puts one picture and its two plumes under a modal layer and lets a single action sequence carry
 * them across the screen. The plumes are children of the picture, so they move with it and go when
 * it goes.
 */
#include "overlays/MFbaoZouLayer.h"

#include "shell/MFBoxKit.h"
#include "shell/MFUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

MFbaoZouLayer* MFbaoZouLayer::create(int kind) {
    auto* banner = new MFbaoZouLayer();
    if (!banner->init(kind)) {
        delete banner;
        return nullptr;
    }
    banner->autorelease();
    return banner;
}

bool MFbaoZouLayer::init(int kind) {
    if (!Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    m_kind = kind;
    engine::Sprite* banner = MFUtils::create("sp_baozou", 2);
    if (!banner) {
        ENGINE_LOGW("rampage banner: no picture sp_baozou");
        return true;
    }
    const engine::Size size = banner->getContentSize();
    // Both plumes stand at the same place, so the trail is doubled.
    for (int i = 0; i < 2; ++i)
        if (engine::Sprite* plume = MFUtils::createParAndType("par_baozou_bomb.plist", 1)) {
            plume->setScale(1.5f);
            plume->setRotation(90);
            plume->setPosition(size.width / 2, -180);
            banner->addChild(plume);
        }
    banner->setPosition(320, -size.height / 2);
    addChild(banner, 2, kBannerTag);
    // Travel that takes the picture from just below the screen to 40 units above it. With a design
    // height of 960 and a picture 200 high, the centre starts at -100, rises 1200 and ends at
    // 1100, its lower edge at 1000.
    const float rise = MFUtils::getDesignSize().height + size.height + 40;
    banner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveBy::create(1, {0, rise}),
         engine::CallFuncN::create([this](engine::Node* node) { removeSelf(node); })}));
    return true;
}

void MFbaoZouLayer::removeSelf(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
