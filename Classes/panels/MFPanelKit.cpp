/*
 * Supplies the pieces the recruit and hero panels have in common, each attached straight to a node
 * the caller passes in or handed back for the caller to place. The sheet's text and its stripes
 * are added by separate calls but take their heights from one table, so they line up only when
 * both parents share the same origin. The guide helper keeps no state of its own: the caller
 * brings the flag's value and the way to set it.
 */
#include "panels/MFPanelKit.h"

#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "shell/MFBoxKit.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/Stars.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace MFPanelKit {

namespace {
// The heights of a hero sheet's four lines, top first.
constexpr float kSheetLineY[] = {522, 442, 365, 283};
// From a line's start to its stripe's right end (x 274 + 300), less the stripe's rounding.
constexpr float kSheetRoom = 574 - 310 - 12;

} // namespace

void addLeftLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                  float room, Ground ground) {
    MFLabelTTF* label = ground == Ground::Cream ? MFLabelTTF::createOnCream(text, size)
                                                : MFLabelTTF::create(text, size, engine::Color3B::white());
    if (!label) return;
    // The box is twice the font size high: a label of size 30 gets 60 units, which leaves room for
    // a wrapped second line once the text has shrunk.
    label->setBox({room, size * 2}, 0, engine::TextHAlign::Left);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    parent->addChild(label);
}

engine::Sprite* heroFigure(int heroId, float scale) {
    char name[16];
    std::snprintf(name, sizeof name, "hero_%d", heroId);
    engine::Sprite* figure = MFUtils::create(name, 3);
    if (!figure) return nullptr;
    // Anchored at the feet, the figure grows upwards when scaled and its feet stay at the position
    // the caller sets.
    figure->setAnchorPoint({0.5f, 0});
    figure->setScale(scale);
    // The action gets the same scale as the sprite, so the two must change together.
    figure->runAction(MFUtils::createStandAc(scale));
    return figure;
}

void addHeroSheet(engine::Node* container, int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) {
        ENGINE_LOGW("hero %d has no record; its sheet stays empty", heroId);
        return;
    }
    const bool english = MFUtils::isEnglish();
    const int level = MFUtils::getHeroLv(heroId);
    // One buffer serves all four lines; addLeftLabel takes a std::string, so each call has its own
    // copy before the next line overwrites it.
    char text[256];
    std::snprintf(text, sizeof text, "%s  Lv:%d/%d", hero->m_name.c_str(), level,
                  MFHeroConf::levelCap(MFUtils::getHeroPinzhi(heroId)));
    addLeftLabel(container, text, 30, {310, kSheetLineY[0]}, kSheetRoom);
    std::snprintf(text, sizeof text, english ? "Attack:%d" : "攻击:%d", hero->attackAtLevel(level));
    addLeftLabel(container, text, 30, {310, kSheetLineY[1]}, kSheetRoom);
    std::snprintf(text, sizeof text, english ? "Life:%d" : "生命:%d", hero->lifeAtLevel(level));
    addLeftLabel(container, text, 30, {310, kSheetLineY[2]}, kSheetRoom);
    std::snprintf(text, sizeof text, english ? "Skill: %s" : "技能: %s", hero->m_skill2Name.c_str());
    // Only the English skill line drops to 24; the room stays 574 - 310 - 12 = 252 units.
    addLeftLabel(container, text, english ? 24 : 30, {310, kSheetLineY[3]}, kSheetRoom);
    // The quality's stars under the figure, so an evolution shows on the sheet at once.
    if (Stars* stars = Stars::create(MFUtils::getHeroPinzhi(heroId), Stars::kCentre, "select_star", 1, 1)) {
        stars->setPosition(136, 250);
        container->addChild(stars, 5, kQualityStarsTag);
    }
}

void addSheetStripes(engine::Node* frame) {
    for (float y : kSheetLineY) {
        engine::Sprite* stripe = MFBoxKit::picture("info_item_bg");
        stripe->setAnchorPoint({0, 0.5f});
        // The stripe starts 36 units left of the text at 310 and is centred on the same y as its
        // line.
        stripe->setPosition(274, y);
        frame->addChild(stripe);
    }
}

void showGuideOnce(bool seen, const std::function<void()>& markSeen, GuideKind kind) {
    if (seen) return;
    engine::Node* guide = screenPorts().panelGuide(kind);
    if (!guide) {
        ENGINE_LOGI("the first-opening guide %d cannot be made; it waits", static_cast<int>(kind));
        return;
    }
    // Reached only with a guide in hand; marking earlier would use up the one showing when none
    // could be made.
    markSeen();
    NBSeventhHalfLayer::getInstance()->addChild(guide);
}

} // namespace MFPanelKit
