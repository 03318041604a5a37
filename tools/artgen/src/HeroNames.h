#pragma once
// The fighters' names and skill titles come from the game's hero table (conf/hero.txt), the one
// place they are written, so every picture that shows a name agrees with the screens.
#include "Manifest.h"

#include <string>

namespace artgen {

// Fills every manifest hero's names from the table's JSON text ({"heros": [{"ID", "name",
// "enName", "skill2Name", "enSkill2Name"}, ...]}). False with `error` naming the hero when the
// text is not such a table or a manifest hero has no record.
bool applyHeroNames(const std::string& tableJson, Manifest& manifest, std::string& error);

} // namespace artgen
