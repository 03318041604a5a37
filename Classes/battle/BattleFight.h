#pragma once
// The fight above the board: the hero and boss figures, a view of the battle session's fight.
// It plays every strike, hurt and skill the fight reports with its look and sound, and the
// skill banner when a skill tile is tapped. Owned by the battle layer; main thread only.
#include "battle/fight/FightModel.h"
#include "battle/model/BattleSession.h"

#include "engine/base/Math.h"

#include <memory>

class FighterSheet;
class gameMainLayer;
class HeroSkills;
class MFHero;

class BattleFight {
  public:
    static constexpr float kFighterScale = 0.78f;
    static constexpr int kTagSlash = 7702;

    // Sets up both fighters of `session` on `layer` (z 202) and loads the hero's skill sheets.
    BattleFight(gameMainLayer& layer, battle::BattleSession& session);
    ~BattleFight();
    BattleFight(const BattleFight&) = delete;
    BattleFight& operator=(const BattleFight&) = delete;

    battle::FightModel& model() { return m_session.fight(); }
    const battle::FightModel& model() const { return m_session.fight(); }
    MFHero* hero() const { return m_hero; }
    MFHero* boss() const { return m_boss; }

    // Every board event, after the board has shown it.
    void onBoardEvent(const battle::BoardEvent& event);
    // One event of the fight, in the order the fight reported it.
    void play(const battle::FightEvent& event);
    // A floating life number at `p`: it rises 100 in 0.7 s and goes.
    void createLifeShow(engine::Vec2 p, int number);

  private:
    void placeFighters();
    MFHero* figure(int target) const;
    void playStrike(int striker);
    void showAttackLife(int striker, int attackType);
    void showLife(const battle::FightEvent& event);
    void bossReset();
    void showSkillBanner();

    gameMainLayer& m_layer;
    battle::BattleSession& m_session;
    std::unique_ptr<FighterSheet> m_sheet; // before the figures, which draw from it
    MFHero* m_hero = nullptr;              // children of the layer
    MFHero* m_boss = nullptr;
    std::unique_ptr<HeroSkills> m_skills;
    float m_top = 0; // (H - 960) / 2
};
