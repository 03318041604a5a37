/*
 * Shows a fighter as one sprite plus a separately held shadow, and switches it between standing,
 * shuddering and striking. playStand resets the figure by stopping its actions, while beginAttack
 * and endAttack bracket a strike by flipping the attack flag and hiding or showing the shadow. The
 * shudder carries its own tag, so it can be ended without touching other actions.
 */
#include "battle/MFHero.h"

#include "shell/MFShark.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/services/SpriteFrameCache.h"

#include <string>

MFHero* MFHero::create(int heroId, float scale) {
    auto* hero = new MFHero();
    if (!hero->init(heroId, scale)) {
        delete hero;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

std::string MFHero::pictureOf(int heroId) {
    return "hero/hero_" + std::to_string(heroId) + ".png";
}

bool MFHero::init(int heroId, float scale) {
    const std::string file = pictureOf(heroId);
    engine::SpriteFrame* picture = engine::SpriteFrameCache::instance().pictureFrame(file);
    if (!picture) ENGINE_LOGW("fighter %d: no picture %s; it fights unseen", heroId, file.c_str());
    if (!(picture ? engine::Sprite::init(picture) : engine::Sprite::init())) return false;
    m_heroId = heroId;
    m_baseScale = scale;
    setScale(scale);
    if ((m_shadow = MFUtils::create("fight_shadow", 2))) m_shadow->setPosition(getContentSize().width / 2, 0);
    return true;
}

void MFHero::playHurt() {
    stopActionByTag(kTagHurt); // puts the figure back where the last shudder started
    // The position is read after the stop above; read earlier, it could be a point in mid-swing,
    // and the figure would settle there.
    engine::Action* shudder = MFShark::create(0.2f, getPosition(), 18, 30, true, true);
    shudder->setTag(kTagHurt);
    runAction(shudder);
}

void MFHero::playStand() {
    stopAllActions();
    m_attacking = false;
    if (m_shadow) m_shadow->setVisible(true);
    setScale(m_baseScale); // a breath cut short would otherwise drift into the next
    runAction(MFUtils::createStandAc(m_baseScale));
}

void MFHero::beginAttack() {
    stopActionByTag(kTagHurt);
    m_attacking = true;
    if (m_shadow) m_shadow->setVisible(false);
}

// Restores only the flag and the shadow; breathing and scale are playStand's work.
void MFHero::endAttack() {
    m_attacking = false;
    if (m_shadow) m_shadow->setVisible(true);
}
