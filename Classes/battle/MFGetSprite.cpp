/*
 * Builds a goal counter as a bubble sprite with a tile picture in it, then swaps what stands for
 * the amount still wanted. The tile is fixed at creation, while setNum replaces the number label
 * or puts a tick there at 0. The label and the tick are found again by their tags, so no pointers
 * to them are kept.
 */
#include "battle/MFGetSprite.h"

#include "battle/MFHeroSprite.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/services/SpriteFrameCache.h"

#include <string>

namespace {

// Swells to `scale` in 0.1 s and settles at 1 in another 0.1 s.
engine::FiniteTimeAction* pop(float scale) {
    return engine::Sequence::create({engine::ScaleTo::create(0.1f, scale), engine::ScaleTo::create(0.1f, 1)});
}

} // namespace

MFGetSprite* MFGetSprite::create(int kind) {
    return engine::makeAutoreleased<MFGetSprite>(kind);
}

bool MFGetSprite::init(int kind) {
    engine::SpriteFrame* bubble = engine::SpriteFrameCache::instance().pictureFrame("img/paopao.png");
    if (!(bubble ? Sprite::init(bubble) : Sprite::init())) return false;
    m_kind = kind;
    const char* frame = MFHeroSprite::frameName(0, kind);
    if (!frame) {
        ENGINE_LOGW("goal counter of kind %d has no tile picture", kind);
        // An unknown kind still gives a usable counter, just without a tile in the bubble.
        return true;
    }
    if (engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(frame)) {
        tile->setScale(0.85f);
        tile->setPosition(getContentSize().width / 2, getContentSize().height / 2 + 8);
        addChild(tile);
    }
    return true;
}

void MFGetSprite::setNum(int n) {
    if (n < 0) return;
    m_num = n;
    removeChildByTag(kNumTag);
    const float width = getContentSize().width, height = getContentSize().height;
    if (n == 0) {
        // A repeated 0 keeps the present tick, so it does not pop again.
        if (getChildByTag(kTickTag)) return;
        if (engine::Sprite* tick = MFUtils::create("gougou", 2)) {
            tick->setPosition(width / 2 + 3, height / 2 - 3);
            addChild(tick, 2, kTickTag);
            tick->runAction(pop(1.25f));
        }
        return;
    }
    MFLabelTTF* label = MFLabelTTF::create(std::to_string(n), 27, {255, 255, 255});
    if (!label) return;
    // Each new label starts here, so a place given by setNumPoint lasts only until the next
    // setNum.
    label->setPosition(width / 2, 30);
    addChild(label, 95, kNumTag);
    label->runAction(pop(2.5f));
}

void MFGetSprite::setNumPoint(const engine::Vec2& p) {
    if (engine::Node* label = getChildByTag(kNumTag)) label->setPosition(p);
}
