#pragma once
// The fight of one gate without any node: the hero and the boss with their lives, the hero's
// strikes for removed tiles, its skills and ultimates, the boss's strike every 2 s once
// "GAME_CONTINUE" arrived, and the end when a life reaches 0. It knows how long every strike
// and skill sequence lasts, so it lands each blow at its moment by itself; a presentation
// only animates the events. Its time moves only by advance(), with the frames that also move
// the animations (a paused game pauses the fight); chance is engine::Random. Main thread only.
#include "battle/model/BoardTypes.h"

#include <cstdint>
#include <vector>

namespace battle {

// playHurtAndLife's targets.
inline constexpr int kTargetHero = 1;
inline constexpr int kTargetBoss = 2;

struct FighterSetup {
    int id = 0;
    int attack = 0;
    int life = 0;
    int attackType = 1; // 1 punches, anything else slashes
};

struct FightSetup {
    FighterSetup hero;
    FighterSetup boss;
    int skill2AttackTimes = 0; // the hero's ultimate strikes this many times its attack
};

struct Fighter {
    int id = 0;
    int attack = 0;
    int attackType = 1;
    int life = 0;
    int maxLife = 0;
    bool dead = false;
    double busyUntil = 0; // its strike or skill sequence runs until then
    bool ultimate = false;
    int skillCount = 0;
};

enum class FightEventType : int {
    StrikeStarted, // side (the striker): its leap; the blow follows after kStrikeImpact
    Impact,        // side (the striker), attackType: hit sound, and the slash on the victim
    LifeChanged,   // side (the target), delta, life, maxLife, hurt
    SkillStarted,  // ultimate, count, heroId: the hero's skill sequence and effects
    BossReset,     // the boss stops and stands at its reset place
    FightEnded,    // heroWon
};

struct FightEvent {
    explicit FightEvent(FightEventType eventType) : type(eventType) {}
    FightEventType type;
    int side = 0;
    int attackType = 1;
    int delta = 0;
    int life = 0;
    int maxLife = 0;
    bool hurt = false; // the target shudders (it is not striking)
    bool ultimate = false;
    int count = 0;
    int heroId = 0;
    bool heroWon = false;
};

const char* fightEventName(FightEventType type);

class FightModel {
  public:
    static constexpr double kBossInterval = 2;
    static constexpr double kStrikeImpact = 0.3; // leap 0.2 s, swing 0.1 s
    static constexpr double kStrikeLength = 0.6; // swing back 0.1 s, back home 0.2 s

    explicit FightModel(const FightSetup& setup);

    const Fighter& hero() const { return m_hero; }
    const Fighter& boss() const { return m_boss; }
    // 1 the hero, 2 the boss (anything else is the boss).
    const Fighter& fighter(int target) const { return target == kTargetHero ? m_hero : m_boss; }
    int skill2AttackTimes() const { return m_skill2AttackTimes; }

    // The board's reports the fight answers: HeroStrike, SkillFired, RampageStarted, RampageFired.
    void onBoardEvent(const BoardEvent& event);

    // The hero strikes for `count` removed tiles; the count stays with this strike.
    void heroPlayAttack(int count);
    // The boss timer's tick.
    void updateBossAttack();
    // The hero's skill (ultimate false) or ultimate with skill count `count`.
    void playSkillAndHurt(bool ultimate, int count);
    // Stops the boss (a strike of its own that has not landed yet is lost) and stands it.
    void bossReset();
    // Changes a life by `delta` (negative for damage); nothing once the fight is over.
    void playHurtAndLife(int target, int delta);
    // The life item: up to `amount` back, never above the maximum; returns the life gained.
    int regainLife(int target, int amount);

    // The boss timer. A box over the battle (pause, buy) stops it until "GAME_CONTINUE";
    // the rampage stops it and restarts it when it ends, unless such a box is still open.
    void continueGame();
    void openBox();
    void stopBossTimer();
    void resumeAfterRampage();
    bool bossTimerRunning() const { return m_bossTimer; }
    bool boxOpen() const { return m_boxOpen; }

    // Moves the fight's time on by `seconds`, landing the blows and boss ticks due on the way
    // in time order, each at its own moment.
    void advance(double seconds);
    double time() const { return m_time; }
    // Seconds until the next blow, boss tick or end of a sequence; infinity when none is due.
    double timeToNextChange() const;

    bool isOver() const { return m_isOver; }
    // Meaningful once over: the boss fell (the gate's goals decide the win).
    bool heroWon() const { return m_isOver && m_boss.dead; }
    bool isAttacking(int target) const { return fighter(target).busyUntil > m_time; }

    const std::vector<FightEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    uint64_t stateHash() const;

    // life x 100 / maximum in 64 bits; 0 for a maximum of 0 or less.
    static int lifePercent(int life, int maxLife);

  private:
    enum class BlowKind { Strike, Skill };
    struct Blow {
        double at;
        int striker; // target number of the striker
        BlowKind kind;
        int count;
        bool ultimate;
    };

    Fighter& fighterRef(int target) { return target == kTargetHero ? m_hero : m_boss; }
    bool anyoneBusyOrDead() const;
    void startStrike(int striker, int count);
    void land(const Blow& blow);
    void landStrike(int striker, int count);
    int skillDamage(bool ultimate, int count, bool animated) const;
    void emit(FightEvent event) { m_events.push_back(event); }

    Fighter m_hero;
    Fighter m_boss;
    int m_skill2AttackTimes = 0;
    bool m_isOver = false;
    bool m_bossTimer = false;
    bool m_boxOpen = false;
    double m_nextBossAt = 0;
    std::vector<Blow> m_blows; // in flight, in the order they were started
    double m_time = 0;
    std::vector<FightEvent> m_events;
};

} // namespace battle
