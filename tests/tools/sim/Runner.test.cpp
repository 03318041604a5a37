/*
 * Plays the same list of jobs once in a single process and once spread over four workers, and
 * expects equal results in the order of the jobs.
 */
#include "Runner.h"

#include "data/MFGateConf.h"

#include <gtest/gtest.h>

namespace {

TEST(Runner, WorkersBringBackWhatOneProcessPlays) {
    MFGateConf gate;
    gate.m_ID = 901;
    gate.m_change = 5;
    gate.m_getIndex = {1};
    gate.m_getNum = {8};
    // The jobs hold a pointer to the gate, so it must outlive both runs.
    std::vector<sim::Job> jobs;
    // Nine jobs do not divide evenly among four workers. The boss's attack runs from 5 to 13 with
    // the seed, so no two jobs are alike and a mixed-up order shows.
    for (uint64_t seed = 1; seed <= 9; ++seed)
        jobs.push_back(
            {&gate,
             {.hero = {.id = 1000, .attack = 12, .life = 320, .attackType = 1},
              .boss = {.id = 1011, .attack = 4 + static_cast<int>(seed), .life = 900, .attackType = 2},
              .skill2AttackTimes = 10},
             sim::PlaySettings{},
             seed});
    const std::vector<sim::PlayResult> alone = sim::runJobs(jobs, 1, false);
    const std::vector<sim::PlayResult> together = sim::runJobs(jobs, 4, false);
    ASSERT_EQ(together.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i].gate, 901);
        EXPECT_EQ(together[i].seed, jobs[i].seed);
        EXPECT_EQ(together[i].won, alone[i].won);
        EXPECT_EQ(together[i].reason, alone[i].reason);
        EXPECT_EQ(together[i].moves, alone[i].moves);
        EXPECT_EQ(together[i].seconds, alone[i].seconds);
        EXPECT_EQ(together[i].heroLife, alone[i].heroLife);
        EXPECT_EQ(together[i].goalAttacks, alone[i].goalAttacks);
    }
}

} // namespace
