/*
 * Reduces many plays of one gate to win counts, means and a percentile, and puts an interval
 * around the win rate. Moves and seconds average over all plays, life over wins, and the goal
 * figures over plays that met the goals.
 */
#include "Stats.h"

#include "battle/fight/FightModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

Interval scoreInterval(int wins, int plays) {
    if (plays <= 0) return {0, 1};
    constexpr double z = 1.959963984540054;
    const double n = plays;
    const double p = wins / n;
    // The centre is pulled towards one half, so extreme rates keep a sensible width: 10 wins in 10
    // plays give about 0.72 to 1.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

GateFigures summarise(int gate, int level, const std::vector<PlayResult>& plays) {
    GateFigures f;
    f.gate = gate;
    f.level = level;
    f.plays = static_cast<int>(plays.size());
    for (const PlayResult& play : plays) {
        f.moves += play.moves;
        f.seconds += play.seconds;
        if (play.won) {
            ++f.wins;
            f.life += battle::FightModel::lifePercent(play.heroLife, play.heroMaxLife);
            if (play.stars >= 1 && play.stars <= 3) ++f.stars[play.stars - 1];
        } else {
            ++f.losses[reasonName(play)];
        }
    }
    if (f.plays) {
        f.moves /= f.plays;
        f.seconds /= f.plays;
    }
    if (f.wins) f.life /= f.wins;
    std::vector<double> attacks;
    double seconds = 0;
    // A negative goalSeconds marks a play that never met its goals.
    for (const PlayResult& play : plays)
        if (play.goalSeconds >= 0) {
            seconds += play.goalSeconds;
            attacks.push_back(play.goalAttacks);
        }
    if (!attacks.empty()) {
        f.goalSeconds = seconds / static_cast<double>(attacks.size());
        std::sort(attacks.begin(), attacks.end());
        // With 20 values the index is 18, the 19th smallest.
        f.goalAttacks = attacks[std::min(attacks.size() - 1, attacks.size() * 9 / 10)];
    }
    return f;
}

} // namespace sim
