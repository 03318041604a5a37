#pragma once
// Everything around the board of a battle: the pause and item buttons with their saved
// counts, the life bars and labels, the rampage gauge, the goal counters and the insect, as
// views of the battle session; and, once the session has decided the gate, its end (saving,
// the result). The battle layer owns one and hands it every board, fight and session event;
// the nodes are children of the layer. Main thread only.
#include "battle/fight/FightModel.h"
#include "battle/model/BattleSession.h"
#include "battle/model/BoardTypes.h"

#include "engine/base/Math.h"

#include <vector>

class gameMainLayer;
class MFButton;
class MFGetSprite;
class MFInsectSprite;
class MFLabelTTF;
namespace engine {
class MenuItem;
class ProgressTimer;
class Sprite;
} // namespace engine

class BattleHud {
  public:
    // Button tags; the items' IDs in the store.
    enum Tag : int { kPause = 1, kHammer = 2, kLife = 3, kSkillTile = 4, kChange = 5, kReshuffle = 6 };
    static constexpr int kHammerItem = 6000;
    static constexpr int kLifeItem = 6001;
    static constexpr int kSkillTileItem = 6002;
    static constexpr int kChangeItem = 6003;
    static constexpr int kReshuffleItem = 6004;
    static constexpr int kArmedTag = 10078;
    static constexpr int kButtonPriority = -428;

    BattleHud(gameMainLayer& layer, battle::BattleSession& session);
    ~BattleHud();
    BattleHud(const BattleHud&) = delete;
    BattleHud& operator=(const BattleHud&) = delete;

    // Building, in the battle's order: buttons, bars, goal counters, then labels and gauge.
    void addButtons();
    void addBars();
    void addGetSushi();
    void addLabelsAndGauge();

    // The press of any of the six buttons.
    void btnSelect(engine::MenuItem* item);
    // The back key in a battle: what a press of the pause button does.
    void pressPause();
    // Shows the saved counts of the five items on their buttons ("DAOJU_NUM_CHANGE").
    void reflashDaojuNum();
    // Every board event after the board has shown it: gauge, spent items, rampage banner.
    void onBoardEvent(const battle::BoardEvent& event);
    // Life bars and labels; the end of the fight disarms the items.
    void onFightEvent(const battle::FightEvent& event);
    // Goal counters, the insect, and the end of the gate once it is decided.
    void onSessionEvent(const battle::SessionEvent& event);

    MFButton* button(int tag) const;
    engine::ProgressTimer* heroLifeBar() const { return m_heroLifeBar; }
    engine::ProgressTimer* bossLifeBar() const { return m_bossLifeBar; }
    MFLabelTTF* heroLifeLabel() const { return m_heroLifeLabel; }
    MFLabelTTF* bossLifeLabel() const { return m_bossLifeLabel; }
    engine::ProgressTimer* powerBar() const { return m_powerBar; }
    const std::vector<MFGetSprite*>& getSprites() const { return m_getSprites; }
    // The living insect's sprite, or null.
    MFInsectSprite* insect() const { return m_insect; }
    bool isEnded() const { return m_ended; }

  private:
    // Tiles move (tags 101-104), a skill tile or rampage waits, or the fight is over.
    bool ignoresPresses() const;
    void disarm(MFButton* button);
    void arm(MFButton* button, const char* picture, engine::Vec2 offset, int touchMode);
    // Lowers the saved count of `item` by one and shows it on `button`; false at 0.
    bool spend(int item, MFButton* button);
    void useLife();
    void openShop();
    // A box over the battle: the boss waits until it posts "GAME_CONTINUE".
    void openBox();
    void showGauge(int power);
    void showHeroLife(int current, int maximum);
    void showBossLife(int current, int maximum);
    void placeInsect(const battle::SessionEvent& event);
    engine::Vec2 centreOf(int cell) const;
    // Saves the decided gate and opens the result. Runs once.
    void endGate();

    gameMainLayer& m_layer;
    battle::BattleSession& m_session;
    float m_designWidth = 640;
    float m_designHeight = 960;
    MFButton* m_btnPause = nullptr;
    MFButton* m_btnCuizi = nullptr;
    MFButton* m_btnChange = nullptr;
    MFButton* m_btnLife = nullptr;
    MFButton* m_btnLan = nullptr;
    MFButton* m_btnReflash = nullptr;
    engine::Sprite* m_barBg = nullptr;
    engine::ProgressTimer* m_heroLifeBar = nullptr;
    engine::ProgressTimer* m_bossLifeBar = nullptr;
    MFLabelTTF* m_heroLifeLabel = nullptr;
    MFLabelTTF* m_bossLifeLabel = nullptr;
    engine::ProgressTimer* m_powerBar = nullptr;
    std::vector<MFGetSprite*> m_getSprites; // children of the layer
    MFInsectSprite* m_insect = nullptr;     // a child of the layer while it lives
    bool m_ended = false;
};
