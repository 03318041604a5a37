#include "GatePlay.h"

#include "battle/GateBoard.h"
#include "battle/GateEnd.h"
#include "data/MFGateConf.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace sim {

using battle::BoardEvent;
using battle::BoardModel;
using battle::FightModel;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPotionBelowPercent = 35;

// The wanted goals as the gate record lists them.
Wants wantsOf(const MFGateConf& gate) {
    Wants wants;
    const size_t n = std::min(gate.m_getIndex.size(), gate.m_getNum.size());
    wants.goalKinds.assign(gate.m_getIndex.begin(), gate.m_getIndex.begin() + n);
    wants.goalCounts.assign(gate.m_getNum.begin(), gate.m_getNum.begin() + n);
    return wants;
}

// The life item as the battle's button gives it: half the maximum back.
void usePotion(FightModel& fight, int held, PlayResult& result) {
    const battle::Fighter& hero = fight.hero();
    if (FightModel::lifePercent(hero.life, hero.maxLife) >= kPotionBelowPercent) return;
    if (result.potions >= held) return;
    fight.regainLife(battle::kTargetHero, hero.maxLife / 2);
    ++result.potions;
}

} // namespace

const char* reasonName(LossReason reason) {
    switch (reason) {
    case LossReason::None:
        return "";
    case LossReason::HeroFell:
        return "hero-fell";
    case LossReason::GoalLeft:
        return "goal-left";
    case LossReason::IceLeft:
        return "ice-left";
    case LossReason::InsectAlive:
        return "insect-alive";
    case LossReason::TimeUp:
        return "time-up";
    }
    return "";
}

PlayResult playGate(const MFGateConf& gate, const battle::FightSetup& fighters, const PlaySettings& settings,
                    uint64_t seed) {
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
    const std::unique_ptr<Bot> bot = makeBot(settings.bot);
    BoardModel board{battle::boardLayoutOf(gate)};
    FightModel fight(fighters);
    const Wants wants = wantsOf(gate);
    board.start();
    fight.continueGame(); // the guide closed
    PlayResult result;
    result.gate = gate.m_ID;
    result.seed = seed;
    long frame = 0;
    double nextMoveAt = settings.pace;
    while (!fight.isOver() && fight.time() < settings.timeLimit) {
        board.step();
        for (const BoardEvent& event : board.events())
            fight.onBoardEvent(event);
        board.clearEvents();
        if (settings.items == ItemPolicy::Potion) usePotion(fight, settings.potions, result);
        if (board.isIdle() && fight.time() + 1e-9 >= nextMoveAt && bot) {
            if (const std::optional<Move> move = bot->choose(board, wants)) {
                if (makeMove(board, *move)) {
                    ++result.moves;
                    result.taps.push_back({frame, move->from});
                    if (move->to >= 0) result.taps.push_back({frame, move->to});
                    nextMoveAt = fight.time() + settings.pace;
                }
            }
        }
        // Frames in which the board rests and the fight has nothing due pass without a step:
        // the clock and the fight move exactly as frame by frame, only the board is not asked.
        long frames = 1;
        if (settings.jumps && board.isResting() && board.isSettled()) {
            const double horizon = std::min(
                {fight.timeToNextChange(), nextMoveAt - fight.time(), settings.timeLimit - fight.time()});
            frames = std::max(1L, static_cast<long>(std::floor(horizon / kFrame)));
        }
        for (long i = 0; i < frames; ++i) {
            engine::Clock::instance().advance(kFrame);
            fight.advance(kFrame);
            ++frame;
            const bool ended = fight.isOver();
            fight.clearEvents();
            if (ended) break;
        }
        if (fight.isOver()) board.setOver(true);
    }
    // Tiles already going still count for the end of the gate.
    for (int i = 0; i < 600 && board.removalsPending(); ++i) {
        board.step();
        board.clearEvents();
        engine::Clock::instance().advance(kFrame);
    }
    result.seconds = fight.time();
    result.heroLife = std::max(fight.hero().life, 0);
    result.heroMaxLife = fight.hero().maxLife;
    result.bossLife = std::max(fight.boss().life, 0);
    result.iceLeft = board.iceLeft();
    const battle::GateEndInput end{.heroWon = fight.heroWon(),
                                   .heroLife = fight.hero().life,
                                   .heroMaxLife = fight.hero().maxLife,
                                   .goalsLeft = result.goalsLeft,
                                   .iceLeft = result.iceLeft};
    result.won = battle::isGateWon(end);
    if (result.won) {
        result.stars = battle::starsForLife(fight.hero().life, fight.hero().maxLife);
    } else if (!fight.isOver()) {
        result.reason = LossReason::TimeUp;
    } else if (!fight.heroWon()) {
        result.reason = LossReason::HeroFell;
    } else if (result.goalsLeft > 0) {
        result.reason = LossReason::GoalLeft;
    } else {
        result.reason = LossReason::IceLeft;
    }
    engine::Random::instance().unfixSeed();
    engine::Clock::instance().useReal();
    return result;
}

} // namespace sim
