#include "battle/model/AutoPlayer.h"

#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace battle {

namespace {

// Taps the hinted cell and then its neighbour that makes a line (a bomb or skill tile goes off
// by the first tap); true when a move started. Only true neighbours count: one step left or
// right must stay in the row.
bool makeHintedMove(BoardModel& board, int cell) {
    board.tapCell(cell);
    if (!board.isIdle()) return true;
    const int col = colOf(cell);
    for (int partner : {col + 1 < kBoardWidth ? cell + 1 : -1, col > 0 ? cell - 1 : -1, cell + kBoardWidth,
                        cell - kBoardWidth})
        if (board.tempSwapIndex(cell, partner)) {
            board.tapCell(partner);
            return !board.isIdle();
        }
    return false;
}

} // namespace

AutoPlayResult AutoPlayer::play(uint64_t seed) const {
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
    BoardModel board{m_layout};
    BattleSession session(board, m_rules, m_setup);
    const FightModel& fight = session.fight();
    board.start();
    // What the guide's close posts: the boss starts striking and the insect crawls.
    session.continueGame();
    session.placeInsect();
    AutoPlayResult result;
    while (!session.decided() && fight.time() < kTimeLimit) {
        board.step();
        for (const BoardEvent& event : board.events()) {
            if (event.type == BoardEventType::HeroStrike) ++result.strikes;
            session.onBoardEvent(event);
        }
        board.clearEvents();
        if (board.isIdle()) {
            const int cell = board.getGuideIndex();
            // No move, or one the board does not take: a fresh deal, as the item would give.
            if (cell >= 0 && makeHintedMove(board, cell))
                ++result.moves;
            else
                board.refalsh();
        }
        engine::Clock::instance().advance(kFrame);
        session.advance(kFrame);
        for (const FightEvent& event : fight.events())
            if (event.type == FightEventType::FightEnded) ++result.endings;
        session.fight().clearEvents();
        session.clearEvents();
    }
    const GateEndInput end = session.endInput();
    result.over = fight.isOver();
    result.heroWon = fight.heroWon();
    result.decided = session.decided();
    result.won = session.won();
    result.lossReason = session.lossReason();
    result.goalsLeft = end.goalsLeft;
    result.insectLeft = end.insectLeft;
    result.seconds = fight.time();
    result.heroLife = fight.hero().life;
    result.heroMaxLife = fight.hero().maxLife;
    result.iceLeft = end.iceLeft;
    result.boardHash = board.stateHash();
    result.fightHash = fight.stateHash();
    engine::Random::instance().unfixSeed();
    engine::Clock::instance().useReal();
    return result;
}

} // namespace battle
