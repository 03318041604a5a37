#pragma once
// Many plays at once: the jobs are dealt to worker processes (the game's clock and chance are
// one per process), each sends its results back as text lines, and a progress line shows how
// far the run is. Results come back in job order, so a run repeats whatever the worker count.
#include "GatePlay.h"

#include "battle/fight/FightModel.h"

#include <vector>

namespace sim {

struct Job {
    const MFGateConf* gate = nullptr;
    battle::FightSetup fighters;
    PlaySettings settings;
    uint64_t seed = 0;
};

// `workers` 1 plays in this process; `progress` writes "plays done/total" to stderr.
std::vector<PlayResult> runJobs(const std::vector<Job>& jobs, int workers, bool progress);

// The number of cores this process may use.
int coresAvailable();

} // namespace sim
