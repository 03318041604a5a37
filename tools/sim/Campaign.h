#pragma once
// A player from a fresh save playing the gates in order: before each gate his win rate is
// measured over many plays with the hero he has then; then he plays it himself until he wins
// (or gives up after kMostAttempts), the win paying the real rewards through the end of the
// gate, and star awards are claimed as they come. Between gates and after a loss he spends
// by his profile (a recruit joins at level 1, as the game grants him, and fights once he is the
// strongest). A spender who loses and can buy nothing replays the won mission gate that pays most
// of what his fighter's next step costs, until he can pay it (up to kMostReplays a gate):
//   player                 never spends;
//   greedy                 every evolution and level he can afford, at once, a recruit of a
//                          better quality, and a lottery draw with what two evolutions would not need;
//   upgrade-when-it-helps  a person who sees no win rate, only the fights he loses: after a lost
//                          fight an evolution at the level cap, the bailey a recruit needs to
//                          take over, and two levels; before a gate only what he holds beyond 10
//                          levels' worth, and a recruit not yet fighting gets the bailey he can
//                          spare; before a gate and after a loss he hires a recruit of a better
//                          quality, 3 up, once he can pay for him, while bailey alone can raise
//                          the recruit to his fighter's level;
//   saver                  levels for bailey only after a loss, diamonds kept for recruits of quality 3 up.
#include "Report.h"
#include "Runner.h"

#include <string>
#include <vector>

namespace sim {

struct CampaignSettings {
    std::string profile;
    PlaySettings play;
    int plays = 100;
    uint64_t seed = 1;
    int workers = 1;
    bool progress = false;
};

inline constexpr int kMostAttempts = 30;
// Plays of won gates for coin a stuck player makes at one gate.
inline constexpr int kMostReplays = 30;

struct CampaignRun {
    std::vector<GateRow> gates;
    std::vector<CampaignRow> stops;
    std::vector<PlayResult> plays;
    std::vector<int> levels; // beside each play
};

// Plays `gates` in the order given; the hero starts as the fresh save has it.
CampaignRun runCampaign(const std::vector<const MFGateConf*>& gates, const CampaignSettings& settings);

} // namespace sim
