#pragma once
// One gate's win rule without any node: the goal counters, the insect and the fight, fed by the
// board's events, and the end-of-gate decision. The decision waits until the tiles of the
// finishing pass have left the board and been counted, so a last move that completes the goals
// while its tiles still fly wins. The battle's HUD and fighters play what it reports; the
// simulator drives the same object without them. Main thread only.
#include "battle/fight/FightModel.h"
#include "battle/model/BoardTypes.h"
#include "battle/model/InsectModel.h"

#include <optional>
#include <vector>

namespace battle {

class BoardModel;

struct GoalSetup {
    int kind = 0; // tile kind 0..5, or kKindChest
    int number = 0;
};

struct InsectSetup {
    int id = 0; // 0: the gate has no insect
    int life = 0;
    float speed = InsectModel::kDefaultSpeed; // seconds a cell
};

// What a gate asks for beyond killing the boss.
struct BattleRules {
    int gateId = 0; // for the log
    std::vector<GoalSetup> goals;
    InsectSetup insect;
};

// What the battle knows when a life has reached zero.
struct GateEndInput {
    bool heroWon = false; // the boss's life reached zero, not the hero's
    int heroLife = 0;
    int heroMaxLife = 0;
    int goalsLeft = 0;       // sum of what the goal counters still ask for
    int iceLeft = 0;         // cells still under ice
    bool insectLeft = false; // an insect was placed and is not dead
};

enum class LossReason : int { None, HeroFell, GoalsLeft, IceLeft, InsectAlive };
const char* lossReasonName(LossReason reason);

// Why the gate is lost, or None for a win: the boss dead with every goal met, no ice, no insect.
LossReason lossReasonOf(const GateEndInput& input);
inline bool isGateWon(const GateEndInput& input) {
    return lossReasonOf(input) == LossReason::None;
}

struct GoalCounter {
    int kind = 0;
    int target = 0;
    int left = 0; // what is still to collect; never below 0
};

enum class SessionEventType : int {
    GoalChanged,   // goal (its index), left
    InsectPlaced,  // cell, life
    InsectCrawled, // from -> cell, seconds, direction
    InsectHurt,    // life, percent
    InsectDied,    // cell
    Decided,       // won, reason
};

struct SessionEvent {
    explicit SessionEvent(SessionEventType eventType) : type(eventType) {}
    SessionEventType type;
    int goal = -1;
    int left = 0;
    int cell = -1;
    int from = -1;
    int life = 0;
    int percent = 0;
    int direction = 0;
    float seconds = 0;
    bool won = false;
    LossReason reason = LossReason::None;
};

class BattleSession {
  public:
    // Goals of an unknown kind (no tile has it) are left out, logged with the gate.
    BattleSession(BoardModel& board, const BattleRules& rules, const FightSetup& setup);

    BoardModel& board() { return m_board; }
    FightModel& fight() { return m_fight; }
    const FightModel& fight() const { return m_fight; }

    // Every board event, after the board has shown it: goal counters, the insect, the fight.
    void onBoardEvent(const BoardEvent& event);
    // "GAME_CONTINUE" and a box opening over the battle, for the boss's timer.
    void continueGame() { m_fight.continueGame(); }
    void openBox() { m_fight.openBox(); }
    // "ADD_INSERT_RUN": puts the gate's insect on its start cell, at most once and never after
    // the end. False when none was placed.
    bool placeInsect();

    // Moves the fight and the insect on by `seconds`; decides the gate once a life is out and
    // no removal is pending.
    void advance(double seconds);

    const std::vector<GoalCounter>& goals() const { return m_goals; }
    int goalsLeft() const;
    bool hasInsect() const { return m_insectPlaced; }
    // The living insect, or null.
    const InsectModel* insect() const { return m_insect ? &*m_insect : nullptr; }

    // The fight is over (a life reached 0); the decision may still wait for tiles in flight.
    bool fightOver() const { return m_fight.isOver(); }
    bool decided() const { return m_decided; }
    bool won() const { return m_decided && m_reason == LossReason::None; }
    LossReason lossReason() const { return m_reason; }
    // What the end of the gate is judged on, as it stands now.
    GateEndInput endInput() const;

    const std::vector<SessionEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

  private:
    void collect(int kind);
    void hurtInsect(int cell);
    void crawl();
    void judge();
    void emit(SessionEvent event) { m_events.push_back(event); }

    BoardModel& m_board;
    FightModel m_fight;
    int m_gateId = 0;
    std::vector<GoalCounter> m_goals;
    InsectSetup m_insectSetup;
    std::optional<InsectModel> m_insect;
    bool m_insectPlaced = false;
    double m_time = 0;
    double m_nextCrawlAt = 0;
    bool m_decided = false;
    LossReason m_reason = LossReason::None;
    std::vector<SessionEvent> m_events;
};

} // namespace battle
