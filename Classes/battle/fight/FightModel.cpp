/*
 * Runs the fight on a clock of its own. Strikes and skills either change a life at once or put a
 * blow with a due time into m_blows, and advance() moves m_time from one due moment to the next,
 * landing blows and starting the boss's strikes on the way. Damage from both paths ends in
 * playHurtAndLife(), the one place that ends the fight; once m_isOver is set, the other methods
 * turn further strikes, skills and healing away. Results leave as events in m_events, which pile
 * up until the caller clears them.
 */
#include "battle/fight/FightModel.h"

#include "battle/fight/SkillTimings.h"
#include "data/Saturate.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <limits>

namespace battle {

namespace {

// Frame times are summed floats: a moment counts as reached within this margin.
constexpr double kTimeSlack = 1e-6;

// The setup's life is both the starting life and the maximum, so a fighter begins unhurt.
// busyUntil stays 0, which isAttacking() reads as idle from time 0 on.
Fighter fighterOf(const FighterSetup& setup) {
    Fighter fighter;
    fighter.id = setup.id;
    fighter.attack = setup.attack;
    fighter.attackType = setup.attackType;
    fighter.life = setup.life;
    fighter.maxLife = setup.life;
    return fighter;
}

} // namespace

const char* fightEventName(FightEventType type) {
    switch (type) {
    case FightEventType::StrikeStarted:
        return "StrikeStarted";
    case FightEventType::Impact:
        return "Impact";
    case FightEventType::LifeChanged:
        return "LifeChanged";
    case FightEventType::SkillStarted:
        return "SkillStarted";
    case FightEventType::BossReset:
        return "BossReset";
    case FightEventType::FightEnded:
        return "FightEnded";
    }
    return "?";
}

FightModel::FightModel(const FightSetup& setup)
    : m_hero(fighterOf(setup.hero)), m_boss(fighterOf(setup.boss)),
      m_skill2AttackTimes(setup.skill2AttackTimes) {}

// Widened before the multiplication, as a life of 30,000,000 times 100 no longer fits an int. The
// division cuts off: 1 of 300 gives 0 percent although the fighter still lives.
int FightModel::lifePercent(int life, int maxLife) {
    if (maxLife <= 0) return 0;
    return saturateToInt(int64_t(life) * 100 / maxLife);
}

void FightModel::onBoardEvent(const BoardEvent& event) {
    switch (event.type) {
    case BoardEventType::HeroStrike:
        if (event.skill)
            playSkillAndHurt(false, event.count);
        else
            heroPlayAttack(event.count);
        break;
    case BoardEventType::SkillFired:
        // The skill tile's ultimate strikes for the hero's own number of times.
        bossReset();
        playSkillAndHurt(true, 0);
        break;
    case BoardEventType::RampageStarted:
        stopBossTimer();
        break;
    case BoardEventType::RampageFired:
        // The reset has to come before the skill: it ends a boss strike in progress, which would
        // otherwise count as busy and make playSkillAndHurt() deal the damage without its
        // sequence. The same order holds for SkillFired.
        bossReset();
        playSkillAndHurt(true, event.count);
        resumeAfterRampage();
        break;
    default:
        break;
    }
}

bool FightModel::anyoneBusyOrDead() const {
    return m_hero.dead || m_boss.dead || isAttacking(kTargetHero) || isAttacking(kTargetBoss);
}

void FightModel::heroPlayAttack(int count) {
    if (m_isOver) return;
    // Strikes never overlap: one due while a fighter strikes lands at once, without its leap.
    if (anyoneBusyOrDead())
        landStrike(kTargetHero, count);
    else
        startStrike(kTargetHero, count);
}

void FightModel::updateBossAttack() {
    if (m_isOver) return;
    if (anyoneBusyOrDead())
        landStrike(kTargetBoss, 0);
    else
        startStrike(kTargetBoss, 0);
}

// Only the start happens here; the damage is worked out when the blow lands. Started at time 10,
// the strike keeps its fighter busy until 10.6 and its blow is due at 10.3.
void FightModel::startStrike(int striker, int count) {
    fighterRef(striker).busyUntil = m_time + kStrikeLength;
    FightEvent event{FightEventType::StrikeStarted};
    event.side = striker;
    event.count = count;
    emit(event);
    m_blows.push_back({m_time + kStrikeImpact, striker, BlowKind::Strike, count, false});
}

void FightModel::landStrike(int striker, int count) {
    if (m_isOver) return;
    const Fighter& attacker = fighter(striker);
    FightEvent impact{FightEventType::Impact};
    impact.side = striker;
    impact.attackType = attacker.attackType;
    emit(impact);
    if (striker == kTargetHero) {
        // Five tiles at an attack of 12 give a delta of -60. The product is taken in 64 bits and
        // held to the int range, so a huge count cannot turn damage into healing.
        playHurtAndLife(kTargetBoss, saturateToInt(-int64_t(count) * attacker.attack));
    } else {
        // The boss's blow varies by 0 to 2: an attack of 20 takes 20, 21 or 22. The tile count
        // plays no part here.
        const long extra = engine::Random::instance().lrand48() % 3;
        playHurtAndLife(kTargetHero, saturateToInt(-int64_t(attacker.attack) - extra));
    }
}

// With an attack of 12 and 8 ultimate strikes, a count of 3 gives 36 for a skill or an animated
// ultimate, but 96 for an ultimate that is not animated or comes with count 0.
int FightModel::skillDamage(bool ultimate, int count, bool animated) const {
    int64_t times = count;
    // The ultimate of a skill tile comes with count 0 and strikes the hero's own number of
    // times; an ultimate that cannot play always does.
    if (ultimate && (!animated || count == 0)) times = m_skill2AttackTimes;
    return saturateToInt(times * m_hero.attack);
}

void FightModel::playSkillAndHurt(bool ultimate, int count) {
    if (m_isOver) return;
    const SkillSequence sequence = skillSequenceOf(m_hero.id, ultimate);
    // A hero without a sequence of its own deals the blow at once and never stays busy.
    if (anyoneBusyOrDead() || !sequence.animated()) {
        playHurtAndLife(kTargetBoss, -skillDamage(ultimate, count, false));
        return;
    }
    // The blow below carries its own count and ultimate flag, so landing does not depend on these
    // two fields; stateHash() reads them.
    m_hero.ultimate = ultimate;
    m_hero.skillCount = count;
    m_hero.busyUntil = m_time + sequence.endAt();
    FightEvent event{FightEventType::SkillStarted};
    event.ultimate = ultimate;
    event.count = count;
    event.heroId = m_hero.id;
    emit(event);
    m_blows.push_back({m_time + sequence.impactAt(), kTargetHero, BlowKind::Skill, count, ultimate});
}

// Removing the blow and clearing busyUntil belong together: one without the other would leave a
// hit without a strike, or a busy boss with nothing to land. The boss timer is not touched.
void FightModel::bossReset() {
    std::erase_if(m_blows, [](const Blow& blow) { return blow.striker == kTargetBoss; });
    m_boss.busyUntil = 0;
    emit(FightEvent{FightEventType::BossReset});
}

// The stored life may fall below 0 while the event reports 0 at least: life 10 with a delta of -25
// is kept as -15 and shown as 0. LifeChanged goes out before FightEnded, so a listener sees the
// last loss before the end.
void FightModel::playHurtAndLife(int target, int delta) {
    if (m_isOver) return;
    Fighter& victim = fighterRef(target);
    victim.life = saturateToInt(int64_t(victim.life) + delta);
    FightEvent event{FightEventType::LifeChanged};
    event.side = target;
    event.delta = delta;
    event.life = std::max(victim.life, 0);
    event.maxLife = victim.maxLife;
    if (victim.life >= 1) {
        // A fighter in the middle of its own strike or skill does not shudder, which would disturb
        // that movement. A deadly blow leaves hurt at false.
        event.hurt = delta < 0 && !isAttacking(target);
        emit(event);
        return;
    }
    emit(event);
    victim.dead = true;
    m_isOver = true;
    m_bossTimer = false;
    m_blows.clear();
    FightEvent ended{FightEventType::FightEnded};
    ended.heroWon = target == kTargetBoss;
    emit(ended);
}

// Gives back no more than is missing: at 90 of 100, an amount of 30 gains 10. At full life it
// returns 0 and emits nothing.
int FightModel::regainLife(int target, int amount) {
    if (m_isOver || amount <= 0) return 0;
    Fighter& fighter = fighterRef(target);
    const int gained = saturateToInt(std::min<int64_t>(amount, int64_t(fighter.maxLife) - fighter.life));
    if (gained <= 0) return 0;
    fighter.life += gained;
    FightEvent event{FightEventType::LifeChanged};
    event.side = target;
    event.delta = gained;
    event.life = fighter.life;
    event.maxLife = fighter.maxLife;
    emit(event);
    return gained;
}

void FightModel::continueGame() {
    m_boxOpen = false;
    if (m_isOver) return;
    // Restarting replaces the running timer: one timer at most, its first tick 2 s from now.
    m_bossTimer = true;
    m_nextBossAt = m_time + kBossInterval;
}

void FightModel::openBox() {
    m_boxOpen = true;
    m_bossTimer = false;
}

void FightModel::stopBossTimer() {
    m_bossTimer = false;
}

void FightModel::resumeAfterRampage() {
    // A box opened meanwhile keeps the boss waiting until it closes.
    if (m_boxOpen || m_isOver) return;
    m_bossTimer = true;
    m_nextBossAt = m_time + kBossInterval;
}

// The loop looks for the earliest moment again after each one, because a moment can create
// another. From 1.9 with a tick due at 2.0, advance(0.5) starts the boss's strike at 2.0, lands
// its blow at 2.3 and stops at 2.4. Negative seconds count as 0.
void FightModel::advance(double seconds) {
    const double target = m_time + std::max(seconds, 0.0);
    while (!m_isOver) {
        auto blow = std::min_element(m_blows.begin(), m_blows.end(),
                                     [](const Blow& a, const Blow& b) { return a.at < b.at; });
        const double blowAt = blow == m_blows.end() ? std::numeric_limits<double>::infinity() : blow->at;
        // At an equal moment the boss's tick goes before the blow.
        const bool tick = m_bossTimer && m_nextBossAt <= blowAt;
        const double at = tick ? m_nextBossAt : blowAt;
        if (at > target + kTimeSlack) break;
        // The slack can carry m_time slightly past a frame's target, so both assignments use max
        // to keep the clock from running backwards.
        m_time = std::max(m_time, at);
        if (tick) {
            // Counted from the planned moment, not from m_time, so the 2 s rhythm does not drift
            // with frame lengths.
            m_nextBossAt += kBossInterval;
            updateBossAttack();
            continue;
        }
        // Copied and erased before landing, since a deadly blow clears m_blows and would leave the
        // iterator dangling.
        const Blow due = *blow;
        m_blows.erase(blow);
        land(due);
    }
    m_time = std::max(m_time, target);
}

void FightModel::land(const Blow& blow) {
    if (blow.kind == BlowKind::Strike) {
        landStrike(blow.striker, blow.count);
        return;
    }
    playHurtAndLife(kTargetBoss, -skillDamage(blow.ultimate, blow.count, true));
}

// The end of a sequence counts too, because isAttacking() changes then. A moment already passed
// within the slack gives 0 rather than a negative wait.
double FightModel::timeToNextChange() const {
    double next = std::numeric_limits<double>::infinity();
    if (m_isOver) return next;
    if (m_bossTimer) next = m_nextBossAt;
    for (const Blow& blow : m_blows)
        next = std::min(next, blow.at);
    for (const Fighter* fighter : {&m_hero, &m_boss})
        if (fighter->busyUntil > m_time) next = std::min(next, fighter->busyUntil);
    return std::max(next - m_time, 0.0);
}

// Mixes each value in byte by byte, lowest first, so the order of the values matters. Of the blows
// only their number counts, and no times go in: two states that differ just in due times hash
// alike.
uint64_t FightModel::stateHash() const {
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    for (const Fighter* fighter : {&m_hero, &m_boss})
        for (int64_t value : {int64_t(fighter->life), int64_t(fighter->dead), int64_t(fighter->ultimate),
                              int64_t(fighter->skillCount)})
            mix(value);
    for (int64_t value :
         {int64_t(m_isOver), int64_t(m_bossTimer), int64_t(m_boxOpen), int64_t(m_blows.size())})
        mix(value);
    return hash;
}

} // namespace battle
