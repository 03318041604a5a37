/*
 * Writes the chosen hero, quality and level into the saved store, from which the game's own fight
 * set-up is then asked for the fighters, so chooseHero has to succeed before fightersOf is called
 * for that choice.
 */
#include "Hero.h"

#include "battle/fight/FightSetup.h"
#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "shell/MFUtils.h"

namespace sim {

bool chooseHero(const HeroChoice& choice, std::string& error) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(choice.id);
    if (!hero || hero->m_firstAttack <= 0) {
        error = "hero " + std::to_string(choice.id) + " is not a hero the player can have";
        return false;
    }
    const int quality = choice.quality ? choice.quality : hero->m_pinzhi;
    const int cap = MFHeroConf::levelCap(quality);
    if (choice.level < 1 || choice.level > cap) {
        error = "level " + std::to_string(choice.level) + " is beyond the cap " + std::to_string(cap) +
                " of quality " + std::to_string(quality);
        return false;
    }
    // The hero and the level are checked before the first write, so a refused choice leaves the
    // saved store as it was.
    MFUtils::setyongyouHero(choice.id);
    MFUtils::setFightHero(choice.id);
    MFUtils::setHeroPinzhi(choice.id, quality);
    MFUtils::setHeroLv(choice.id, choice.level);
    return true;
}

battle::FightSetup fightersOf(const MFGateConf& gate) {
    return battle::fightSetupOf(gate);
}

} // namespace sim
