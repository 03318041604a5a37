#pragma once
// The run's pictures, drawn with Cairo: win rate per gate (one line per level or profile, its
// 95 % band shaded), a gate x level heat map, and the campaign's level and currencies over gates.
#include "Report.h"

#include <string>
#include <vector>

namespace sim {

// Each writes a PNG; false (logged) when Cairo could not write it.
bool plotWinRates(const std::string& path, const std::vector<GateRow>& rows);
bool plotHeatMap(const std::string& path, const std::vector<GateRow>& rows);
bool plotCampaign(const std::string& path, const std::vector<CampaignRow>& rows);
// Lets go of the font caches the plots filled, so a leak check at exit sees only the run's own
// memory. No plot may be drawn after it.
void releaseFonts();

} // namespace sim
