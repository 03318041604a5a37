/*
 * Plays one gate from deal to result by driving a board, a battle session and a bot together, one
 * sixtieth of a second at a time. Each turn of the loop steps the board, passes its events to the
 * session, lets the bot move if its pace allows, and then advances the clock and the fight. When
 * the board rests, the last step may cover many frames at once without stepping the board or
 * asking the bot. The clock and the random source are shared by the whole process: they are
 * switched to virtual time and a fixed seed before anything is built, and put back after the last
 * result is read.
 */
#include "GatePlay.h"

#include "battle/GateBoard.h"
#include "battle/GateEnd.h"
#include "data/MFGateConf.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

using battle::BattleSession;
using battle::BoardEvent;
using battle::BoardModel;
using battle::FightModel;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPotionBelowPercent = 35;

// The goals and the insect as the counters over the board show them now.
Wants wantsOf(const BattleSession& session) {
    Wants wants;
    for (const battle::GoalCounter& goal : session.goals()) {
        wants.goalKinds.push_back(goal.kind);
        wants.goalCounts.push_back(goal.left);
    }
    if (const battle::InsectModel* insect = session.insect()) wants.insectCell = insect->pos();
    return wants;
}

// The goal counters alone are not enough: remaining ice or a living insect also keeps the gate
// open.
bool goalsDone(BattleSession& session) {
    return session.goalsLeft() == 0 && session.board().iceLeft() == 0 && !session.insect();
}

// The life item as the battle's button gives it: half the maximum back.
void usePotion(FightModel& fight, int held, PlayResult& result) {
    const battle::Fighter& hero = fight.hero();
    if (FightModel::lifePercent(hero.life, hero.maxLife) >= kPotionBelowPercent) return;
    // The count of potions used is kept in the result and compared with what the player holds, so
    // the settings stay unchanged and can serve further plays.
    if (result.potions >= held) return;
    fight.regainLife(battle::kTargetHero, hero.maxLife / 2);
    ++result.potions;
}

} // namespace

// An undecided play is named before the session's reason is looked at, since the session has
// settled on none.
std::string reasonName(const PlayResult& play) {
    if (play.won) return "";
    if (play.timeUp) return "timeUp";
    return battle::lossReasonName(play.reason);
}

PlayResult playGate(const MFGateConf& gate, const battle::FightSetup& fighters, const PlaySettings& settings,
                    uint64_t seed) {
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
    // When no bot is made the pointer is empty and the play still runs, only without moves.
    const std::unique_ptr<Bot> bot = makeBot(settings.bot);
    BoardModel board{battle::boardLayoutOf(gate)};
    battle::FightSetup setup = fighters;
    if (settings.goalsOnly) {
        // The boss's strike still grazes for 0..2; the hero must outlive any play.
        setup.boss.attack = 0;
        // Half of the int range is about 1.07 billion, so adding as much again still fits in an
        // int.
        setup.boss.life = std::numeric_limits<int>::max() / 2;
        setup.hero.life = std::numeric_limits<int>::max() / 2;
    }
    // The boss keeps his attack here, unlike in a goals-only play, so the blows still show in the
    // hero's life.
    if (settings.unhurtHero) setup.hero.life = std::numeric_limits<int>::max() / 2;
    BattleSession session(board, battle::battleRulesOf(gate), setup);
    FightModel& fight = session.fight();
    board.start();
    PlayResult result;
    result.gate = gate.m_ID;
    result.seed = seed;
    long frame = 0;
    bool started = false;
    // The frame at which the current rest began, or -1 while the board is busy; any busy frame
    // restarts the wait counted by restFrames.
    long restingSince = -1;
    double nextMoveAt = 0;
    while (!session.decided() && fight.time() < settings.timeLimit) {
        if (!started && frame >= settings.openingFrames) {
            // What the guide's close posts: the boss starts striking and the insect crawls.
            session.continueGame();
            session.placeInsect();
            started = true;
            // The first move also waits one full pace after the fight starts.
            nextMoveAt = fight.time() + settings.pace;
        }
        board.step();
        // The trace and the session both read the events of this step, so they must come before
        // clearEvents; otherwise the step would be lost to them.
        settings.trace.write(frame, board.events());
        if (!board.isIdle())
            restingSince = -1;
        else if (restingSince < 0)
            restingSince = frame;
        for (const BoardEvent& event : board.events())
            session.onBoardEvent(event);
        board.clearEvents();
        // The negative start value makes this record only the first moment at which all is done.
        // With a boss at 400 of 1000 life and a hero attack of 50, goalAttacks is 600 / 50 = 12.
        if (result.goalSeconds < 0 && goalsDone(session)) {
            result.goalSeconds = fight.time();
            result.goalAttacks =
                setup.hero.attack > 0
                    ? static_cast<double>(fight.boss().maxLife - fight.boss().life) / setup.hero.attack
                    : 0;
            if (settings.goalsOnly) break;
        }
        if (settings.items == ItemPolicy::Potion) usePotion(fight, settings.potions, result);
        // The small tolerance covers rounding in the summed frame times: 90 steps of 1/60 may come
        // out a hair under 1.5, which would delay the move by a frame.
        if (started && bot && board.isIdle() && frame - restingSince >= settings.restFrames &&
            fight.time() + 1e-9 >= nextMoveAt) {
            const std::optional<Move> move = bot->choose(board, wantsOf(session));
            // A move that is missing or refused leaves nextMoveAt in the past, so the bot is asked
            // again on the next turn instead of losing a whole pace.
            if (move && makeMove(board, *move)) {
                ++result.moves;
                result.taps.push_back({frame, move->from});
                if (move->to >= 0) result.taps.push_back({frame, move->to});
                nextMoveAt = fight.time() + settings.pace;
            }
        }
        // Frames in which the board rests pass without asking it: the clock, the fight and the
        // insect still move frame by frame, so every blow and crawl lands on its own frame.
        long frames = 1;
        if (settings.jumps && !fight.isOver() && board.isResting() && board.isSettled()) {
            // The nearest of the next fight change, the next move and the time limit bounds the
            // jump. Rounding down stops short of it: 0.51 seconds is 30.6 frames, so 30 are
            // skipped. A move already due gives zero or less, which becomes a single frame.
            const double horizon = std::min(
                {fight.timeToNextChange(), nextMoveAt - fight.time(), settings.timeLimit - fight.time()});
            frames = std::max(1L, static_cast<long>(std::floor(horizon / kFrame)));
            if (!started) frames = std::min(frames, settings.openingFrames - frame);
        }
        for (long i = 0; i < frames; ++i) {
            engine::Clock::instance().advance(kFrame);
            session.advance(kFrame);
            fight.clearEvents();
            session.clearEvents();
            ++frame;
            // Leaving as soon as the fight is over keeps the frame count at what was really
            // played, even inside a longer jump.
            if (fight.isOver()) break;
        }
    }
    const battle::GateEndInput end = session.endInput();
    result.won = session.won();
    result.reason = session.lossReason();
    result.timeUp = !session.decided();
    result.seconds = fight.time();
    result.frames = frame;
    // A last blow can take more life than was left, so both lives are reported as no lower than
    // zero.
    result.heroLife = std::max(fight.hero().life, 0);
    result.heroMaxLife = fight.hero().maxLife;
    result.bossLife = std::max(fight.boss().life, 0);
    result.goalsLeft = end.goalsLeft;
    result.iceLeft = end.iceLeft;
    for (const battle::GoalCounter& goal : session.goals())
        if (goal.left > 0) {
            result.goalKindLeft = goal.kind;
            break;
        }
    if (result.won) result.stars = battle::starsForLife(fight.hero().life, fight.hero().maxLife);
    engine::Random::instance().unfixSeed();
    engine::Clock::instance().useReal();
    return result;
}

} // namespace sim
