/*
 * Judges one gate by passing each board event to the insect, the goal counters and the fight, and
 * by moving fight and insect along in advance(). Both entry points stop the board from taking new
 * moves once the fight is over, but the verdict is reached in advance() alone, through judge().
 * Results are queued as session events in m_events until the caller clears them. The board is held
 * by reference and has to outlive the session.
 */
#include "battle/model/BattleSession.h"

#include "battle/model/BoardModel.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>

namespace battle {

const char* lossReasonName(LossReason reason) {
    switch (reason) {
    case LossReason::None:
        return "none";
    case LossReason::HeroFell:
        return "heroFell";
    case LossReason::GoalsLeft:
        return "goalsLeft";
    case LossReason::IceLeft:
        return "iceLeft";
    case LossReason::InsectAlive:
        return "insectAlive";
    }
    return "?";
}

// The checks run in a fixed order and the first failure wins: a dead boss with 2 goals and 3 iced
// cells left gives GoalsLeft, not IceLeft.
LossReason lossReasonOf(const GateEndInput& input) {
    if (!input.heroWon) return LossReason::HeroFell;
    if (input.goalsLeft > 0) return LossReason::GoalsLeft;
    if (input.iceLeft != 0) return LossReason::IceLeft;
    if (input.insectLeft) return LossReason::InsectAlive;
    return LossReason::None;
}

BattleSession::BattleSession(BoardModel& board, const BattleRules& rules, const FightSetup& setup)
    : m_board(board), m_fight(setup), m_gateId(rules.gateId), m_insectSetup(rules.insect) {
    for (const GoalSetup& goal : rules.goals) {
        // A kind that no tile has could never be collected and would make the gate unwinnable.
        if (goal.kind < 0 || goal.kind > kKindChest) {
            ENGINE_LOGW("gate %d: goal kind %d is not a tile kind; goal left out", rules.gateId, goal.kind);
            continue;
        }
        // A negative number is met from the start: -2 gives left 0, while target keeps the -2.
        const int number = std::max(goal.number, 0);
        m_goals.push_back({goal.kind, goal.number, number});
    }
}

int BattleSession::goalsLeft() const {
    int left = 0;
    for (const GoalCounter& goal : m_goals)
        left += goal.left;
    return left;
}

void BattleSession::onBoardEvent(const BoardEvent& event) {
    if (event.type == BoardEventType::TileRemoved) {
        hurtInsect(event.cell);
        collect(event.kind);
    }
    m_fight.onBoardEvent(event);
    // No new move may start once a life is out; tiles already going still leave.
    if (m_fight.isOver()) m_board.setOver(true);
}

// Two counters with the same kind both go down for one tile. The reported goal is an index into
// m_goals, which skips the goals the constructor left out.
void BattleSession::collect(int kind) {
    for (size_t i = 0; i < m_goals.size(); ++i) {
        GoalCounter& goal = m_goals[i];
        if (goal.kind != kind || goal.left <= 0) continue;
        --goal.left;
        SessionEvent event{SessionEventType::GoalChanged};
        event.goal = static_cast<int>(i);
        event.left = goal.left;
        emit(event);
    }
}

bool BattleSession::placeInsect() {
    if (m_decided || m_fight.isOver() || m_insectPlaced || m_insectSetup.id == 0) return false;
    if (!InsectModel::placeable(m_insectSetup.id, m_insectSetup.life)) {
        ENGINE_LOGW("gate %d: insect %d with life %d cannot live; no insect", m_gateId, m_insectSetup.id,
                    m_insectSetup.life);
        return false;
    }
    if (m_insectSetup.speed <= 0)
        ENGINE_LOGW("gate %d: insect speed %g is not positive; it crawls at %g s a cell", m_gateId,
                    static_cast<double>(m_insectSetup.speed),
                    static_cast<double>(InsectModel::kDefaultSpeed));
    m_insectPlaced = true;
    m_insect.emplace(m_insectSetup.life, InsectModel::kStartCell);
    SessionEvent placed{SessionEventType::InsectPlaced};
    placed.cell = InsectModel::kStartCell;
    placed.life = m_insectSetup.life;
    emit(placed);
    crawl();
    return true;
}

void BattleSession::crawl() {
    std::array<int, kCellCount> cells{};
    for (int index = 0; index < kCellCount; ++index)
        cells[index] = m_board.cellValue(index);
    // This uses the state before step(), while the direction in the event comes from the state
    // after it.
    const int from = m_insect->pos() + InsectModel::indexChange(m_insect->oldDic());
    const int to = m_insect->step(cells, engine::Random::instance());
    const float seconds = InsectModel::stepSeconds(m_insectSetup.speed);
    SessionEvent event{SessionEventType::InsectCrawled};
    event.from = from;
    event.cell = to;
    event.seconds = seconds;
    event.direction = m_insect->oldDic();
    emit(event);
    m_nextCrawlAt = m_time + seconds;
}

void BattleSession::hurtInsect(int cell) {
    if (!m_insect || !m_insect->hurt(cell)) return;
    SessionEvent hurt{SessionEventType::InsectHurt};
    hurt.life = m_insect->life();
    hurt.percent = m_insect->lifePercent();
    emit(hurt);
    if (!m_insect->outOfLife()) return;
    SessionEvent died{SessionEventType::InsectDied};
    died.cell = m_insect->pos();
    emit(died);
    // Emptied last, as the events above still read it. From here endInput() reports no insect, yet
    // m_insectPlaced stays set and bars a second one.
    m_insect.reset();
}

void BattleSession::advance(double seconds) {
    m_fight.advance(seconds);
    m_time += seconds;
    // crawl() sets the next due time from m_time, not from the missed one, so a long advance makes
    // one step: due at 5.0, time now 7.5, 1 s a cell, next at 8.5.
    while (m_insect && m_time >= m_nextCrawlAt)
        crawl();
    if (m_fight.isOver()) m_board.setOver(true);
    judge();
}

GateEndInput BattleSession::endInput() const {
    const Fighter& hero = m_fight.hero();
    GateEndInput input;
    input.heroWon = m_fight.heroWon();
    input.heroLife = hero.life;
    input.heroMaxLife = hero.maxLife;
    input.goalsLeft = goalsLeft();
    input.iceLeft = m_board.iceLeft();
    input.insectLeft = m_insect.has_value();
    return input;
}

// A fallen hero is judged at once, even with tiles still in flight; m_decided keeps the verdict
// and its event to one per gate.
void BattleSession::judge() {
    if (m_decided || !m_fight.isOver()) return;
    // A fallen boss is judged only once the last pass's tiles have been counted.
    if (m_fight.heroWon() && m_board.removalsPending()) return;
    m_decided = true;
    m_reason = lossReasonOf(endInput());
    SessionEvent decided{SessionEventType::Decided};
    decided.won = m_reason == LossReason::None;
    decided.reason = m_reason;
    emit(decided);
}

} // namespace battle
