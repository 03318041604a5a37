#include "battle/model/AutoPlayer.h"

#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace battle {

namespace {

// Taps the hinted cell and the neighbour it swaps with; false when none takes it.
bool makeHintedMove(BoardModel& board, int cell) {
    board.tapCell(cell);
    for (int partner : {cell + 1, cell - 1, cell + kBoardWidth, cell - kBoardWidth})
        if (board.tempSwapIndex(cell, partner)) {
            board.tapCell(partner);
            return true;
        }
    return false;
}

} // namespace

AutoPlayResult AutoPlayer::play(uint64_t seed) const {
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
    BoardModel board{m_layout};
    FightModel fight(m_setup);
    board.start();
    fight.continueGame(); // the guide closed
    AutoPlayResult result;
    while (!fight.isOver() && fight.time() < kTimeLimit) {
        board.step();
        for (const BoardEvent& event : board.events()) {
            if (event.type == BoardEventType::HeroStrike) ++result.strikes;
            fight.onBoardEvent(event);
        }
        board.clearEvents();
        if (board.isIdle()) {
            const int cell = board.getGuideIndex();
            if (cell < 0)
                board.refalsh();
            else if (makeHintedMove(board, cell))
                ++result.moves;
        }
        engine::Clock::instance().advance(kFrame);
        fight.advance(kFrame);
        for (const FightEvent& event : fight.events())
            if (event.type == FightEventType::FightEnded) ++result.endings;
        fight.clearEvents();
        if (fight.isOver()) board.setOver(true);
    }
    result.over = fight.isOver();
    result.heroWon = fight.heroWon();
    result.seconds = fight.time();
    result.heroLife = fight.hero().life;
    result.heroMaxLife = fight.hero().maxLife;
    result.iceLeft = board.iceLeft();
    result.boardHash = board.stateHash();
    result.fightHash = fight.stateHash();
    engine::Random::instance().unfixSeed();
    engine::Clock::instance().useReal();
    return result;
}

} // namespace battle
