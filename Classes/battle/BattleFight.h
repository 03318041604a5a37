#pragma once
// The fight above the board: the hero and boss figures over the fight model. It answers the
// board's strikes, skill tiles and rampage, runs the boss's timer from "GAME_CONTINUE", moves
// the life bars and labels, and plays every strike, hurt and skill with its look and sound.
// When a life reaches 0 it stops the board and hands the outcome to the end of the gate.
// Owned by the battle layer; main thread only.
#include "battle/fight/FightModel.h"

#include "engine/base/Math.h"

#include <memory>

class gameMainLayer;
class HeroSkills;
class MFHero;

class BattleFight {
  public:
    static constexpr float kFighterScale = 0.78f;
    static constexpr int kTagSlash = 7702;

    // Sets up both fighters on `layer` (z 202) and loads the hero's skill sheets.
    explicit BattleFight(gameMainLayer& layer);
    ~BattleFight();
    BattleFight(const BattleFight&) = delete;
    BattleFight& operator=(const BattleFight&) = delete;

    battle::FightModel& model() { return m_model; }
    const battle::FightModel& model() const { return m_model; }
    MFHero* hero() const { return m_hero; }
    MFHero* boss() const { return m_boss; }

    // Every board event, after the board has shown it.
    void onBoardEvent(const battle::BoardEvent& event);
    // "GAME_CONTINUE": (re)starts the boss timer, first strike 2 s later; nothing once over.
    void continueGame();
    // A box over the battle opens (pause, buy): the boss waits until it posts "GAME_CONTINUE".
    void openBox();
    // The life item: up to `amount` back for the hero, shown with its rising number; the gain.
    int regainHeroLife(int amount);

    // Plays what the model reported (also after calls made on model() directly).
    void playEvents();
    // A floating life number at `p`: it rises 100 in 0.7 s and goes.
    void createLifeShow(engine::Vec2 p, int number);

  private:
    void frame(float dt);
    void play(const battle::FightEvent& event);
    void placeFighters();
    MFHero* figure(int target) const;
    void playStrike(int striker);
    void showAttackLife(int striker, int attackType);
    void showLife(const battle::FightEvent& event);
    void bossReset();
    void showSkillBanner();

    gameMainLayer& m_layer;
    battle::FightModel m_model;
    MFHero* m_hero = nullptr; // children of the layer
    MFHero* m_boss = nullptr;
    std::unique_ptr<HeroSkills> m_skills;
    float m_top = 0; // (H - 960) / 2
};
