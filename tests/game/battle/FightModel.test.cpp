/*
 * Checks the rules of a fight between hero and boss: when strikes and skills land, how much life
 * they take, when the boss's timer runs and how a fight ends. The fixture fixes the seed, moves a
 * FightModel in frames of 1/60 s and gathers its events in a log, which the tests count by type
 * and side. Events raised by a direct call reach the log at the next collect or run, so the tests
 * call one of them before counting. Most expectations are taken shortly before and shortly after
 * the moment at which something has to happen.
 */
#include "battle/fight/FightModel.h"
#include "battle/fight/SkillTimings.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace battle;

namespace {

constexpr double kFrame = 1.0 / 60;

class Fight : public ::testing::Test {
  protected:
    // The numbers behind the expectations: a hero blow takes 10 life per tile, a boss blow 50 to
    // 52, and an ultimate of 8 strikes 80. Tests that need other values change setup before they
    // build the model.
    FightSetup setup{.hero = {.id = 1000, .attack = 10, .life = 1000, .attackType = 1},
                     .boss = {.id = 1020, .attack = 50, .life = 5000, .attackType = 2},
                     .skill2AttackTimes = 8};
    std::vector<FightEvent> log;

    void SetUp() override { engine::Random::instance().fixSeed(5); }
    void TearDown() override { engine::Random::instance().unfixSeed(); }

    // Frame by frame, as the battle moves it; the events go to the log.
    void run(FightModel& fight, double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.95 s gives 117.5, cut to 117 frames. Without
        // it, a product that comes out just below 117 would lose a frame.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            fight.advance(kFrame);
            collect(fight);
        }
    }
    void collect(FightModel& fight) {
        // Copied first and cleared afterwards, so that each event enters the log once, however
        // many frames follow.
        log.insert(log.end(), fight.events().begin(), fight.events().end());
        fight.clearEvents();
    }
    // Side 0, the default, matches events of both sides.
    int count(FightEventType type, int side = 0) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const FightEvent& e) {
            return e.type == type && (side == 0 || e.side == side);
        }));
    }
    // Boss strikes landed on the hero so far.
    int bossBlows() const { return count(FightEventType::LifeChanged, kTargetHero); }
};

TEST_F(Fight, FightersStartWithFullLives) {
    FightModel fight(setup);
    EXPECT_EQ(fight.hero().life, 1000);
    EXPECT_EQ(fight.hero().maxLife, 1000);
    EXPECT_EQ(fight.boss().life, 5000);
    EXPECT_EQ(fight.boss().attackType, 2);
    EXPECT_FALSE(fight.isOver());
    EXPECT_FALSE(fight.bossTimerRunning());
}

TEST_F(Fight, HeroStrikeLandsAfterItsLeapForTheTilesRemoved) {
    FightModel fight(setup);
    fight.heroPlayAttack(3);
    collect(fight);
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetHero), 1);
    EXPECT_TRUE(fight.isAttacking(kTargetHero));
    // The two runs enclose the landing: nothing has changed after 0.25 s, and by 0.35 s the boss
    // has lost 3 tiles x 10 attack = 30.
    run(fight, 0.25);
    EXPECT_EQ(fight.boss().life, 5000);
    run(fight, 0.1);
    EXPECT_EQ(fight.boss().life, 5000 - 30);
    ASSERT_EQ(count(FightEventType::LifeChanged, kTargetBoss), 1);
    const auto hit = std::find_if(log.begin(), log.end(),
                                  [](const FightEvent& e) { return e.type == FightEventType::LifeChanged; });
    EXPECT_EQ(hit->delta, -30);
    EXPECT_TRUE(hit->hurt);
    EXPECT_EQ(count(FightEventType::Impact, kTargetHero), 1);
    // Now 0.65 s after the start: the hero stays marked as attacking for a while after the blow,
    // but is free again by this time.
    run(fight, 0.3);
    EXPECT_FALSE(fight.isAttacking(kTargetHero));
}

// A strike keeps its own count: a second pass during the leap lands at once for its own count.
TEST_F(Fight, StrikeDamageUsesTheCountOfItsOwnPass) {
    FightModel fight(setup);
    fight.heroPlayAttack(4);
    run(fight, 0.1);
    fight.heroPlayAttack(9);
    collect(fight);
    EXPECT_EQ(count(FightEventType::StrikeStarted), 1) << "the second strike has no leap of its own";
    // The later strike lands first: 9 x 10 = 90 comes off at once, and the 4 x 10 = 40 of the
    // first follows when its leap is over. With one shared count the first strike would take 90 as
    // well.
    EXPECT_EQ(fight.boss().life, 5000 - 90);
    run(fight, 0.5);
    EXPECT_EQ(fight.boss().life, 5000 - 90 - 40);
}

TEST_F(Fight, BossStrikesEveryTwoSecondsOnlyAfterContinue) {
    FightModel fight(setup);
    run(fight, 10);
    EXPECT_EQ(bossBlows(), 0) << "no timer before GAME_CONTINUE";
    fight.continueGame();
    // 1.95 s is just short of the 2 s interval; the next run reaches 2.05 s, where the leap has
    // begun, and the one after it 2.35 s, where the blow has landed.
    run(fight, 1.95);
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 0);
    run(fight, 0.1);
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 1);
    run(fight, 0.3);
    EXPECT_EQ(bossBlows(), 1);
    const int lost = 1000 - fight.hero().life;
    EXPECT_GE(lost, 50);
    EXPECT_LE(lost, 52);
    run(fight, 5.7); // 8.05 s after the continue: the fourth strike is in the air
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 4);
    // Strikes start at 2, 4, 6 and 8 s. At 8.05 s the fourth has only just left the ground, so
    // three have landed.
    EXPECT_EQ(bossBlows(), 3);
}

TEST_F(Fight, BossDamageIsItsAttackPlusZeroToTwo) {
    // Sixty blows of at most 52 take 3120 life, so this hero outlives the loop; after an end the
    // remaining strikes would do nothing.
    setup.hero.life = 1'000'000;
    FightModel fight(setup);
    bool seen[3] = {};
    for (int i = 0; i < 60; ++i) {
        const int before = fight.hero().life;
        // Starts a strike directly. The timer is not running, because continueGame was never
        // called, so each pass has exactly one blow.
        fight.updateBossAttack();
        // Long enough for the strike to land and finish, so that the next pass starts from a
        // resting boss.
        run(fight, 0.7);
        const int lost = before - fight.hero().life;
        // These two must be ASSERT, not EXPECT: they leave the test before a value out of range is
        // used as an index into seen.
        ASSERT_GE(lost, 50);
        ASSERT_LE(lost, 52);
        seen[lost - 50] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Continue may arrive twice (two fingers on a closing box, a rampage ending): still one timer.
TEST_F(Fight, ContinueTwiceRunsOneTimer) {
    FightModel fight(setup);
    fight.continueGame();
    fight.continueGame();
    // One timer lands the strikes begun at 2 s and 4 s, which makes two blows; a second timer
    // beside it would double them.
    run(fight, 4.5);
    EXPECT_EQ(bossBlows(), 2);
}

TEST_F(Fight, ResumeStrikesTwoSecondsAfterTheResume) {
    FightModel fight(setup);
    fight.continueGame();
    // Stops 0.5 s before the first strike is due. The time already waited is not kept: after the
    // resume the boss needs the full 2 s again, so nothing starts at 1.9 s and the leap has begun
    // at 2.05 s.
    run(fight, 1.5);
    fight.openBox();
    run(fight, 5);
    EXPECT_EQ(bossBlows(), 0);
    fight.continueGame();
    run(fight, 1.9);
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 0);
    run(fight, 0.15);
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 1);
}

TEST_F(Fight, RampageRestartsTheBossUnlessABoxIsOpen) {
    for (const bool boxOpened : {false, true}) {
        SCOPED_TRACE(boxOpened);
        // The log belongs to the fixture, not to the model, so the events of the first pass would
        // otherwise be counted in the second.
        log.clear();
        FightModel fight(setup);
        fight.continueGame();
        fight.onBoardEvent(BoardEvent{BoardEventType::RampageStarted});
        EXPECT_FALSE(fight.bossTimerRunning());
        // The box opens between the start and the firing of the rampage, so the restart has to
        // notice a box that was not there when the timer stopped.
        if (boxOpened) fight.openBox();
        BoardEvent fired{BoardEventType::RampageFired};
        fired.count = 21;
        fight.onBoardEvent(fired);
        EXPECT_EQ(fight.bossTimerRunning(), !boxOpened);
        run(fight, 2.7);
        EXPECT_EQ(bossBlows(), boxOpened ? 0 : 1);
        // The rampage's own blow, 21 x 10 = 210, lands in both cases; the open box holds back the
        // boss's timer alone.
        EXPECT_EQ(fight.boss().life, 5000 - 21 * 10);
    }
}

TEST_F(Fight, AWonFightEndsOnceAndStopsEverything) {
    // Three tiles take 30 from a life of 25, so the model's life ends at -5 while the event for
    // the label carries 0.
    setup.boss.life = 25;
    FightModel fight(setup);
    fight.continueGame();
    fight.heroPlayAttack(3);
    run(fight, 0.4);
    ASSERT_TRUE(fight.isOver());
    EXPECT_TRUE(fight.heroWon());
    EXPECT_TRUE(fight.boss().dead);
    EXPECT_FALSE(fight.bossTimerRunning());
    ASSERT_EQ(count(FightEventType::FightEnded), 1);
    const auto fatal = std::find_if(log.begin(), log.end(), [](const FightEvent& e) {
        return e.type == FightEventType::LifeChanged && e.side == kTargetBoss;
    });
    EXPECT_EQ(fatal->life, 0) << "the label shows 0, not the life below it";
    EXPECT_EQ(fight.boss().life, -5);

    // Nothing lands afterwards: no strike, no skill, no boss, no continue, no sound.
    const size_t before = log.size();
    fight.heroPlayAttack(5);
    fight.playSkillAndHurt(true, 0);
    fight.playHurtAndLife(kTargetHero, -100);
    fight.continueGame();
    fight.updateBossAttack();
    run(fight, 10);
    EXPECT_EQ(log.size(), before);
    EXPECT_EQ(fight.hero().life, 1000);
    EXPECT_EQ(fight.boss().life, -5);
}

TEST_F(Fight, ALostFightEndsOnce) {
    // Blows of 50 to 52 leave 16 to 20 life after the second, whatever the draws are, so the third
    // is always the fatal one.
    setup.hero.life = 120;
    FightModel fight(setup);
    fight.continueGame();
    fight.heroPlayAttack(3);
    run(fight, 10);
    EXPECT_TRUE(fight.isOver());
    EXPECT_FALSE(fight.heroWon());
    EXPECT_TRUE(fight.hero().dead);
    EXPECT_EQ(count(FightEventType::FightEnded), 1);
    EXPECT_EQ(bossBlows(), 3);
    EXPECT_EQ(fight.boss().life, 5000 - 30);
}

// A strike still in the air when the boss falls changes nothing when it arrives.
TEST_F(Fight, StrikeInFlightAtTheEndChangesNothing) {
    // Less than the weakest blow of 50, so a single boss strike ends the fight.
    setup.hero.life = 40;
    FightModel fight(setup);
    fight.heroPlayAttack(3); // lands at 0.3 s
    run(fight, 0.1);
    fight.updateBossAttack(); // the hero is striking: at least 50 at once
    collect(fight);
    EXPECT_TRUE(fight.hero().dead);
    run(fight, 1);
    // The hero's 30 damage was due at 0.3 s, after the end, and must neither lower the boss's life
    // nor raise an impact or a second ending.
    EXPECT_EQ(fight.boss().life, 5000);
    EXPECT_EQ(count(FightEventType::Impact, kTargetHero), 0);
    EXPECT_EQ(count(FightEventType::FightEnded), 1);
}

TEST_F(Fight, BossResetLosesItsStrikeInTheAir) {
    FightModel fight(setup);
    fight.updateBossAttack();
    run(fight, 0.1);
    // Called 0.1 s into the leap, before the blow. The reset drops the pending strike and frees
    // the boss, so the second that follows takes nothing from the hero.
    fight.bossReset();
    run(fight, 1);
    EXPECT_EQ(fight.hero().life, 1000);
    EXPECT_FALSE(fight.isAttacking(kTargetBoss));
    EXPECT_EQ(count(FightEventType::BossReset), 1);
}

TEST_F(Fight, HurtShudderOnlyWhenTheTargetIsNotStriking) {
    FightModel fight(setup);
    fight.heroPlayAttack(3);
    run(fight, 0.1);
    fight.updateBossAttack(); // the hero is striking: the boss's blow lands at once
    collect(fight);
    const auto hit = std::find_if(log.begin(), log.end(), [](const FightEvent& e) {
        return e.type == FightEventType::LifeChanged && e.side == kTargetHero;
    });
    // Without a match, hit is the end iterator and may not be dereferenced, so the test stops
    // here.
    ASSERT_NE(hit, log.end());
    EXPECT_FALSE(hit->hurt);
}

TEST_F(Fight, RegainLifeStopsAtTheMaximum) {
    struct Case {
        int life, amount, gained;
    };
    // In the second case 800 + 500 would pass the maximum of 1000, so only 200 is gained. A full
    // life and an amount of 0 both gain nothing.
    for (const Case c : {Case{300, 500, 500}, Case{800, 500, 200}, Case{1000, 500, 0}, Case{300, 0, 0}}) {
        SCOPED_TRACE(c.life);
        FightModel fight(setup);
        // Brings the hero to the wanted life through damage: for 300 the change is 300 - 1000 =
        // -700. The event of this step is cleared, so that the size checked below belongs to
        // regainLife alone.
        fight.playHurtAndLife(kTargetHero, c.life - 1000);
        fight.clearEvents();
        EXPECT_EQ(fight.regainLife(kTargetHero, c.amount), c.gained);
        EXPECT_EQ(fight.hero().life, c.life + c.gained);
        // A gain of 0 raises no event at all.
        EXPECT_EQ(fight.events().size(), c.gained ? 1u : 0u);
    }
}

TEST_F(Fight, LifePercentSurvivesZeroAndHugeLives) {
    struct Case {
        int life, maxLife, percent;
    };
    // A maximum of 0 or less gives 0 percent instead of a division. The large cases need a product
    // wider than int, since INT_MAX / 2 times 100 does not fit; the result is cut, so just under a
    // half gives 49.
    for (const Case c : {Case{75, 100, 75}, Case{30, 100, 30}, Case{5, 0, 0}, Case{0, -3, 0},
                         Case{INT_MAX / 2, INT_MAX, 49}, Case{INT_MAX, INT_MAX, 100}}) {
        EXPECT_EQ(FightModel::lifePercent(c.life, c.maxLife), c.percent) << c.life << "/" << c.maxLife;
    }
}

TEST_F(Fight, HugeDamageSaturatesInsteadOfWrapping) {
    // INT_MAX / 2 times 1000 strikes is far beyond int. Held at INT_MAX, the damage takes a life
    // of INT_MAX to exactly 0, which also shows that a fighter is dead at 0 and not only below it.
    setup.hero.attack = INT_MAX / 2;
    setup.boss.life = INT_MAX;
    FightModel fight(setup);
    fight.playSkillAndHurt(false, 1000);
    run(fight, 2);
    EXPECT_TRUE(fight.boss().dead);
    EXPECT_EQ(fight.boss().life, 0);
}

// ---- skills ----

struct SkillCase {
    int heroId;
    bool ultimate;
    // For a played ultimate a count above 0 replaces the 8 strikes of the setup: 21 gives 210,
    // while 0 falls back to 8 x 10 = 80.
    int count;
    int damage; // with attack 10 and 8 ultimate strikes
};

TEST_F(Fight, EveryHerosSkillDealsItsDamageOnceAtItsMoment) {
    for (int heroId = 1000; heroId <= 1019; ++heroId) {
        for (const SkillCase c : {SkillCase{heroId, false, 5, 50}, SkillCase{heroId, true, 0, 80},
                                  SkillCase{heroId, true, 21, 210}}) {
            SCOPED_TRACE(testing::Message()
                         << "hero " << heroId << " ultimate " << c.ultimate << " count " << c.count);
            log.clear();
            setup.hero.id = heroId;
            FightModel fight(setup);
            // The expected moments come from the same timing functions that describe the skill, so
            // new timings need no new numbers here.
            const SkillSequence sequence = skillSequenceOf(heroId, c.ultimate);
            fight.playSkillAndHurt(c.ultimate, c.count);
            collect(fight);
            if (!sequence.animated()) {
                // A hero without a sequence deals the blow at once and stays free.
                EXPECT_EQ(count(FightEventType::SkillStarted), 0);
                EXPECT_FALSE(fight.isAttacking(kTargetHero));
                // Without a sequence the ultimate takes 80 even for a count of 21, because a blow
                // dealt at once uses the setup's strikes.
                const int damage = c.ultimate ? 80 : c.damage;
                EXPECT_EQ(fight.boss().life, 5000 - damage);
                continue;
            }
            EXPECT_EQ(count(FightEventType::SkillStarted), 1);
            EXPECT_TRUE(fight.isAttacking(kTargetHero));
            // Stops 0.05 s before the blow; the next run ends 0.05 s after it, so the damage must
            // fall within this tenth of a second.
            run(fight, sequence.impactAt() - 0.05);
            EXPECT_EQ(fight.boss().life, 5000) << "before the blow";
            run(fight, 0.1);
            EXPECT_EQ(fight.boss().life, 5000 - c.damage);
            // Ends 0.15 s after the end of the sequence. By then the hero must be free, and the
            // count below shows that the end brought no second blow.
            run(fight, sequence.endAt() - sequence.impactAt() + 0.1);
            EXPECT_FALSE(fight.isAttacking(kTargetHero));
            EXPECT_EQ(count(FightEventType::LifeChanged, kTargetBoss), 1);
        }
    }
}

TEST_F(Fight, HeroWithoutSequenceStillLetsTheBossLeap) {
    setup.hero.id = 1019;
    FightModel fight(setup);
    // The lambda builds the event in place: a strike of 5 tiles marked as a skill, which is to
    // take the path of the normal skill and deal 5 x 10 = 50.
    fight.onBoardEvent([] {
        BoardEvent e{BoardEventType::HeroStrike};
        e.count = 5;
        e.skill = true;
        return e;
    }());
    collect(fight);
    EXPECT_EQ(fight.boss().life, 5000 - 50);
    fight.updateBossAttack();
    collect(fight);
    // The boss leaps only against a hero who is not attacking. Had the skill left the hero marked
    // as busy, the blow would land at once and no StrikeStarted would appear.
    EXPECT_EQ(count(FightEventType::StrikeStarted, kTargetBoss), 1);
}

// A skill that cannot play (someone is striking) lands at once; its ultimate uses its own count.
TEST_F(Fight, SkillDuringABossStrikeLandsAtOnce) {
    // The normal skill keeps its count, 6 x 10 = 60. The ultimate drops the 21 passed to it and
    // takes 8 x 10 = 80.
    for (const SkillCase c : {SkillCase{1004, false, 6, 60}, SkillCase{1004, true, 21, 80}}) {
        SCOPED_TRACE(c.ultimate);
        log.clear();
        FightModel fight(setup);
        fight.updateBossAttack();
        run(fight, 0.1);
        fight.playSkillAndHurt(c.ultimate, c.count);
        collect(fight);
        EXPECT_EQ(count(FightEventType::SkillStarted), 0);
        EXPECT_EQ(fight.boss().life, 5000 - c.damage);
    }
}

TEST_F(Fight, SkillTileFiresTheUltimateAfterResettingTheBoss) {
    FightModel fight(setup);
    fight.updateBossAttack();
    run(fight, 0.1);
    BoardEvent fired{BoardEventType::SkillFired};
    // The count of the event is not the number of strikes: the damage checked below is 80, the
    // setup's 8 strikes, and not 10.
    fired.count = 1;
    fight.onBoardEvent(fired);
    collect(fight);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(count(FightEventType::BossReset), 1);
    EXPECT_EQ(count(FightEventType::SkillStarted), 1) << "the reset boss no longer blocks the sequence";
    run(fight, 1.2);
    EXPECT_EQ(fight.boss().life, 5000 - 80);
    EXPECT_EQ(fight.hero().life, 1000) << "the boss's strike was cut short";
}

TEST_F(Fight, ARunWithTheSameSeedRepeats) {
    auto play = [this] {
        // The seed is set inside the lambda, so both runs draw the same boss damage.
        engine::Random::instance().fixSeed(99);
        FightModel fight(setup);
        fight.continueGame();
        for (int i = 0; i < 20; ++i) {
            // Strikes of 3 to 6 tiles, 20 in all, take 900 life, and the boss's blows in these 18
            // s stay below 500, so the hash is taken from a fight still going on.
            fight.heroPlayAttack(3 + i % 4);
            fight.advance(0.9);
        }
        return fight.stateHash();
    };
    EXPECT_EQ(play(), play());
}

// The bot's way: jump from change to change instead of frame by frame.
TEST_F(Fight, JumpingFromChangeToChangeMatchesFrames) {
    auto jumps = [this] {
        engine::Random::instance().fixSeed(3);
        FightModel fight(setup);
        fight.continueGame();
        // The hero never strikes, so the boss has to win: 19 blows take at most 988 of 1000 and 20
        // take at least 1000, which ends the fight soon after 40 s. The 600 s are a guard against
        // a loop without end.
        while (!fight.isOver() && fight.time() < 600)
            fight.advance(fight.timeToNextChange());
        return std::make_pair(fight.time(), fight.hero().life);
    };
    auto frames = [this] {
        engine::Random::instance().fixSeed(3);
        FightModel fight(setup);
        fight.continueGame();
        while (!fight.isOver() && fight.time() < 600)
            fight.advance(kFrame);
        return std::make_pair(fight.time(), fight.hero().life);
    };
    const auto [jumpTime, jumpLife] = jumps();
    const auto [frameTime, frameLife] = frames();
    EXPECT_LE(jumpLife, 0);
    EXPECT_EQ(jumpLife, frameLife);
    // The frame run notices the fatal blow at the first frame after it, so the two times may
    // differ by up to one frame, while the lives must be equal.
    EXPECT_NEAR(jumpTime, frameTime, kFrame);
}

} // namespace
