#include "panels/MFPanelKit.h"

#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace MFPanelKit {

namespace {
GuideMaker& guideMaker() {
    static GuideMaker maker;
    return maker;
}
} // namespace

bool isEnglish() {
    return MFUtils::getLanType() == 3;
}

engine::Sprite* picture(std::string_view name) {
    if (engine::Sprite* sprite = MFUtils::create(name, 2)) return sprite;
    return engine::Sprite::create();
}

void makeModal(engine::Layer* box, int priority) {
    box->setTouchPriority(priority);
    box->setSwallowsTouches(true);
    box->setTouchEnabled(true);
}

void addDimmer(engine::Node* box, uint8_t opacity) {
    engine::Scale9Sprite* dimmer = engine::Scale9Sprite::create("img/cp9_swallow_layerBg.png");
    if (!dimmer) {
        ENGINE_LOGW("the box dimmer picture is missing");
        return;
    }
    dimmer->setPreferredSize({700, 1200});
    dimmer->setPosition(320, MFUtils::getDesignSize().height / 2);
    dimmer->setOpacity(opacity);
    box->addChild(dimmer);
}

engine::Sprite* addFrame(engine::Node* box, std::string_view name) {
    engine::Sprite* frame = picture(name);
    frame->setAnchorPoint({1, 0.5f});
    frame->setPosition(320, MFUtils::getDesignSize().height / 2);
    box->addChild(frame);
    const engine::Size half = frame->getContentSize();
    engine::Sprite* mirror = picture(name);
    mirror->setFlipX(true);
    mirror->setAnchorPoint({0, 0.5f});
    mirror->setPosition(half.width, half.height / 2);
    frame->addChild(mirror);
    return frame;
}

void runEntrance(engine::Node* frame) {
    frame->setScale(0.2f);
    frame->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 1.0f), 0.7f));
}

MFButton* addButton(engine::Node* parent, std::string_view name, int tag, engine::Vec2 position, int priority,
                    std::string_view caption, engine::MenuItem::Handler handler) {
    MFButton* button = MFButton::create(name, priority, 2);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setHandler(std::move(handler));
    button->setPosition(position);
    parent->addChild(button, 2);
    if (!caption.empty())
        if (MFLabelTTF* label = MFLabelTTF::create(caption, 30, kWhite)) {
            const engine::Size face = button->getContentSize();
            label->setPosition(face.width / 2, face.height / 2 + 5);
            button->addChild(label, 40);
        }
    return button;
}

void addLeftLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position) {
    MFLabelTTF* label = MFLabelTTF::create(text, size, kWhite);
    if (!label) return;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    parent->addChild(label);
}

engine::Sprite* heroFigure(int heroId, float scale) {
    char name[16];
    std::snprintf(name, sizeof name, "hero_%d", heroId);
    engine::Sprite* figure = MFUtils::create(name, 3);
    if (!figure) return nullptr;
    figure->setAnchorPoint({0.5f, 0});
    figure->setScale(scale);
    figure->runAction(MFUtils::createStandAc(scale));
    return figure;
}

void addHeroSheet(engine::Node* container, int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) {
        ENGINE_LOGW("hero %d has no record; its sheet stays empty", heroId);
        return;
    }
    const bool english = isEnglish();
    const int level = MFUtils::getHeroLv(heroId);
    char text[256];
    std::snprintf(text, sizeof text, "%s  Lv:%d/%d", hero->m_name.c_str(), level,
                  MFHeroConf::levelCap(MFUtils::getHeroPinzhi(heroId)));
    addLeftLabel(container, text, 30, {310, 522});
    std::snprintf(text, sizeof text, english ? "Attack:%d" : "攻击:%d", hero->attackAtLevel(level));
    addLeftLabel(container, text, 30, {310, 442});
    std::snprintf(text, sizeof text, english ? "health:%d" : "生命:%d", hero->lifeAtLevel(level));
    addLeftLabel(container, text, 30, {310, 365});
    std::snprintf(text, sizeof text, english ? "Skill: %s" : "技能: %s", hero->m_skill2Name.c_str());
    addLeftLabel(container, text, english ? 24 : 30, {310, 283});
}

void setGuideMaker(GuideMaker maker) {
    guideMaker() = std::move(maker);
}

void showGuideOnce(bool seen, const std::function<void()>& markSeen, int kind) {
    if (seen) return;
    if (!guideMaker()) {
        ENGINE_LOGI("no guide layer in this build; the first-opening guide %d waits", kind);
        return;
    }
    engine::Node* guide = guideMaker()(kind);
    if (!guide) return;
    markSeen();
    NBSeventhHalfLayer::getInstance()->addChild(guide);
}

} // namespace MFPanelKit
