#pragma once
// The hero a play fights with: one hero at a quality and a level, set in the simulator's own
// saved store and read back through the game's fight set-up, so the growth rule is the game's.
#include "battle/fight/FightModel.h"

#include <optional>
#include <string>

class MFGateConf;

namespace sim {

struct HeroChoice {
    int id = 1000;
    int quality = 0; // 0: the record's own
    int level = 1;
};

// Saves the choice as the fighting hero; false with `error` for an unknown hero or a level
// beyond its quality's cap (never silently capped).
bool chooseHero(const HeroChoice& choice, std::string& error);
// The fighters of `gate` with the saved fighting hero.
battle::FightSetup fightersOf(const MFGateConf& gate);

} // namespace sim
