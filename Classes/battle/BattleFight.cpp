/*
 * Shows the session's fight as two figures on the battle layer. The constructor places hero and
 * boss, then gives both to HeroSkills; from then on play() turns each reported fight event into
 * movement, sound or a floating number. The figures are children of the layer and are held here as
 * plain pointers, while the sheet and the skills are owned. Nothing here decides damage or
 * outcome: the model does that, and the animation timings have to match it.
 */
#include "battle/BattleFight.h"

#include "battle/BattlePorts.h"
#include "battle/FighterShadows.h"
#include "battle/FighterSheet.h"
#include "battle/HeroSkills.h"
#include "battle/MFHero.h"
#include "battle/gameMainLayer.h"
#include "platform/NWAudioManager.h"
#include "shell/FramesOrDelay.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelAtlas.h"

#include <algorithm>

using battle::FightEvent;
using battle::FightEventType;
using battle::kTargetBoss;
using battle::kTargetHero;

namespace {

constexpr float kFighterY = 725;
constexpr float kHeroX = 122;
constexpr float kBossX = 520;
constexpr float kBossResetX = 530;

bool bossFacesLeft(int bossId) {
    // These four ids are placed with flipX on; any other boss id is drawn as its picture stands.
    return bossId == 1015 || bossId == 1018 || bossId == 1019 || bossId == 1022;
}

// The middle of a figure standing on its bottom edge, in the layer.
engine::Vec2 centreOf(const MFHero& figure) {
    const engine::Vec2 p = figure.getPosition();
    // Holds only for the bottom-centre anchor (0.5, 0) that placeFighters sets: the position is
    // then the feet, and half the scaled height above it is the middle.
    return {p.x, p.y + figure.getContentSize().height * figure.getScaleY() / 2};
}

} // namespace

BattleFight::BattleFight(gameMainLayer& layer, battle::BattleSession& session)
    : m_layer(layer), m_session(session), m_top((layer.designHeight() - 960) * 0.5f) {
    // No skill plays before the battle is on screen: its sheets need not delay the first frame.
    engine::Director::instance().runAfterNextFrame([id = model().hero().id] { HeroSkills::loadSheets(id); });
    placeFighters();
    // Comes after placeFighters because HeroSkills is given references to both figures.
    m_skills = std::make_unique<HeroSkills>(m_layer, *m_hero, *m_boss);
}

// Defined here, where FighterSheet and HeroSkills are complete types; the header only forward
// declares them, and unique_ptr needs the full type to delete its object.
BattleFight::~BattleFight() = default;

void BattleFight::placeFighters() {
    const battle::Fighter& hero = model().hero();
    m_sheet = std::make_unique<FighterSheet>(
        std::vector<std::string>{MFHero::pictureOf(hero.id), MFHero::pictureOf(model().boss().id)});
    m_hero = MFHero::create(hero.id, kFighterScale);
    m_hero->setFlipX(hero.id == 1007);
    m_hero->setAnchorPoint({0.5f, 0});
    // m_top shifts the fight by half the height beyond 960: a design height of 1136 gives 88, so
    // the feet stand at 813.
    m_hero->setPosition(kHeroX, m_top + kFighterY);
    m_layer.addChild(m_hero, gameMainLayer::kZFighters);
    m_hero->playStand();

    const battle::Fighter& boss = model().boss();
    m_boss = MFHero::create(boss.id, kFighterScale);
    m_boss->setFlipX(bossFacesLeft(boss.id));
    m_boss->setAnchorPoint({0.5f, 0});
    m_boss->setPosition(kBossX, m_top + kFighterY);
    m_layer.addChild(m_boss, gameMainLayer::kZFighters);
    m_boss->playStand();

    FighterShadows* shadows = FighterShadows::create();
    shadows->add(m_hero);
    shadows->add(m_boss);
    m_layer.addChild(shadows, gameMainLayer::kZShadows);
}

MFHero* BattleFight::figure(int target) const {
    // Any value other than kTargetHero selects the boss.
    return target == kTargetHero ? m_hero : m_boss;
}

void BattleFight::onBoardEvent(const battle::BoardEvent& event) {
    if (event.type == battle::BoardEventType::SkillTileTapped) showSkillBanner();
}

void BattleFight::play(const FightEvent& event) {
    switch (event.type) {
    case FightEventType::StrikeStarted:
        playStrike(event.side);
        break;
    case FightEventType::Impact:
        // Arrives as its own event, apart from StrikeStarted, so sound and slash follow the
        // model's clock and not the end of the leap action.
        showAttackLife(event.side, event.attackType);
        break;
    case FightEventType::LifeChanged:
        showLife(event);
        break;
    case FightEventType::SkillStarted:
        m_skills->play(event.ultimate);
        break;
    case FightEventType::BossReset:
        bossReset();
        break;
    case FightEventType::FightEnded: // the session judges the gate once the board is done
        break;
    }
}

void BattleFight::playStrike(int striker) {
    MFHero* attacker = figure(striker);
    attacker->beginAttack();
    // Read before the leap starts, so the MoveTo near the end brings the attacker back to this
    // spot.
    const engine::Vec2 home = attacker->getPosition();
    const engine::Vec2 h = m_hero->getPosition(), b = m_boss->getPosition();
    const bool hero = striker == kTargetHero;
    // The points are absolute and depend on where both figures stand. With the hero at x 122 and
    // the boss at 520, a hero strike uses x 172, 420 and 370, and a boss strike 470, 222 and 272.
    const engine::BezierConfig leap =
        hero ? engine::BezierConfig{{h.x + 50, h.y + 100}, {b.x - 100, b.y + 70}, {b.x - 150, b.y}}
             : engine::BezierConfig{{b.x - 50, h.y + 100}, {h.x + 100, b.y + 70}, {h.x + 150, b.y}};
    // The two swings use opposite signs and so cancel out, leaving the attacker upright again; the
    // whole strike takes 0.6 s.
    const float swing = hero ? 45.f : -45.f;
    // 0.2 s leap and 0.1 s swing: the blow lands when the model's kStrikeImpact has passed.
    attacker->runAction(engine::Sequence::create({
        engine::BezierTo::create(0.2f, leap),
        engine::EaseElasticOut::create(engine::RotateBy::create(0.1f, swing), 0.3f),
        engine::EaseElasticOut::create(engine::RotateBy::create(0.1f, -swing), 0.3f),
        engine::MoveTo::create(0.2f, home),
        engine::CallFuncN::create([](engine::Node* node) { static_cast<MFHero*>(node)->endAttack(); }),
    }));
}

// showMyAttackLife / showBossAttackLife: the moment a strike lands.
void BattleFight::showAttackLife(int striker, int attackType) {
    // Type 1 is a sound alone; any other type also draws a slash over the victim.
    if (attackType == 1) {
        NWAudioManager::playEffect("music/attack_Boxing.mp3");
        return;
    }
    NWAudioManager::playEffect("music/music_attack_cisha.mp3");
    engine::Sprite* slash = MFUtils::create("onePoint", 2);
    // The sound has already played, so a missing picture costs only the slash.
    if (!slash) return;
    const MFHero& victim = *figure(striker == kTargetHero ? kTargetBoss : kTargetHero);
    slash->setScale(2.34f);
    if (striker == kTargetHero) {
        slash->setRotation(-45);
        slash->setFlipX(true);
    } else {
        slash->setRotation(45);
    }
    // Placed once, at the victim's middle at this moment; the slash is a child of the layer and
    // does not follow the figure.
    slash->setPosition(centreOf(victim));
    m_layer.addChild(slash, 300, kTagSlash);
    slash->runAction(
        engine::Sequence::create({framesOrDelay("attack_", 0, 6, 0.2f), engine::RemoveSelf::create()}));
}

// playHurtAndLife's look on the figures: the rising number and the shudder (the HUD shows
// the bars and labels).
void BattleFight::showLife(const FightEvent& event) {
    // A blow that leaves less than 1 life shows no number and no shudder here. A drop from 40 to 0
    // is therefore seen only on the HUD's bar and label.
    if (event.life < 1) return;
    MFHero* target = figure(event.side);
    const engine::Vec2 p = target->getPosition();
    createLifeShow({p.x, p.y + m_boss->getContentSize().height * m_boss->getScaleY() / 2}, event.delta);
    if (event.hurt) target->playHurt();
}

void BattleFight::createLifeShow(engine::Vec2 p, int number) {
    engine::LabelAtlas* label = MFUtils::createLifeByNum(number);
    if (!label) return;
    label->setPosition(p);
    m_layer.addChild(label, gameMainLayer::kZTop);
    label->runAction(
        engine::Sequence::create({engine::MoveBy::create(0.7f, {0, 100}), engine::RemoveSelf::create()}));
}

void BattleFight::bossReset() {
    // Stopping the actions can cut a strike off in mid-leap, before its return swing and MoveTo,
    // so rotation and place are then set by hand. playStand comes last, since an earlier one would
    // be stopped too.
    m_boss->stopAllActions();
    m_boss->setRotation(0);
    m_boss->setPosition(kBossResetX, m_top + kFighterY);
    m_boss->playStand();
}

void BattleFight::showSkillBanner() {
    battlePorts().showSkillBanner(model().hero().id);
}
