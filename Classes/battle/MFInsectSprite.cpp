/*
 * Shows a crawling creature as a small holder sprite with an animated body and, for a moment, a
 * life bubble. The holder is what crawl moves, so both children travel with it. Scaling and
 * mirroring apply to the body alone, which keeps the bubble at its own size and the right way
 * round.
 */
#include "battle/MFInsectSprite.h"

#include "battle/model/InsectModel.h"

#include "shell/MFUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/services/SpriteFrameCache.h"

MFInsectSprite* MFInsectSprite::create(int kind) {
    return engine::makeAutoreleased<MFInsectSprite>(kind);
}

bool MFInsectSprite::init(int kind) {
    engine::SpriteFrame* point = engine::SpriteFrameCache::instance().pictureFrame("img/onePoint.png");
    if (!(point ? Sprite::init(point) : Sprite::init())) return false;
    return initWithConfId(kind);
}

bool MFInsectSprite::initWithConfId(int kind) {
    m_confId = kind;
    // Loaded before createAni below, which needs the "woniu_" frames.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("woniu.plist");
    engine::Sprite* body = MFUtils::create("onePoint", 2);
    // An empty body still takes the scale, the tag and the animation.
    if (!body) body = engine::Sprite::create();
    body->setScale(3.2f);
    addChild(body, 0, kBodyTag);
    if (engine::Animation* frames = MFUtils::createAni("woniu_", 1, 6, 0.1f, 4, 1))
        if (engine::Animate* animate = engine::Animate::create(frames))
            body->runAction(engine::RepeatForever::create(animate));
    return true;
}

void MFInsectSprite::setfan(bool mirrored) {
    if (auto* body = dynamic_cast<engine::Sprite*>(getChildByTag(kBodyTag))) body->setFlipX(mirrored);
}

void MFInsectSprite::showLife(int percent) {
    // A second call within 0.8 s replaces the old bubble, so two never overlap and the new one
    // gets its full time.
    removeChildByTag(kBubbleTag);
    engine::Sprite* bubble = MFUtils::create("insert_say_bg", 2);
    if (!bubble) return;
    bubble->setAnchorPoint({0.5f, 0});
    bubble->setPosition(10, 35);
    addChild(bubble, 2, kBubbleTag);
    if (engine::Sprite* trough = MFUtils::create("insert_bar_bg", 2)) {
        trough->setAnchorPoint({0, 0.5f});
        trough->setPosition(8, 50);
        bubble->addChild(trough, 1);
    }
    if (engine::ProgressTimer* bar = MFUtils::createProgressTimer("insert_bar", 1)) {
        bar->setPosition(8, 50);
        bar->setPercentage(static_cast<float>(percent));
        bubble->addChild(bar, 1);
    }
    // Removing the bubble takes the trough and bar with it, as they are its children.
    bubble->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.8f), engine::RemoveSelf::create()}));
}

void MFInsectSprite::crawl(engine::Vec2 from, engine::Vec2 to, float seconds, int direction) {
    setfan(direction == battle::InsectModel::kLeft);
    // The old crawl ends before the figure is placed, or it would pull the figure back onto its
    // own path. The tag spares other actions.
    stopActionByTag(kCrawlTag);
    // MoveTo starts from wherever the figure stands when it is run, so `from` has to be set first.
    setPosition(from);
    engine::Action* crawl = engine::MoveTo::create(seconds, to);
    crawl->setTag(kCrawlTag);
    runAction(crawl);
}
