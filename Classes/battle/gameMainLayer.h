#pragma once
// The battle of one gate: the board's nodes over the board model. Every frame the step waits
// until no tile runs a board action (tags 101-105), then steps the model and plays what it
// reports: deals, swaps, falls, drop-ins, removals with their effects, specials, ice, combos,
// hints and sounds. Every board event then goes to the battle session (goals, insect, fight,
// the end of the gate), and what the session reports is played by the HUD and the fighters.
// Main thread only.
#include "battle/model/BattleSession.h"
#include "battle/model/BoardModel.h"
#include "battle/model/TraceWriter.h"

#include "engine/scene/Layer.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleFight;
class BattleHud;
class MFGateConf;
class MFHeroSprite;

namespace battle {
struct BoardFile;
}
namespace engine {
class Sprite;
}

class gameMainLayer : public engine::Layer {
  public:
    // Stacking order and tags the battle's parts share.
    enum Z : int {
        kZSky = -1,
        kZBoardBg = 0,
        kZBoardPicture = 1, // the still board background and its cells as one picture
        kZButtons = 2,
        kZEffectHolder = 4,
        kZTile = 6,
        kZIce = 8,
        kZStreak = 10,
        kZIceBreak = 31,
        kZBombEffect = 70,
        kZFightBg = 200,
        kZShadows = 201, // both fighters' shadows, so the two figures are drawn one after the other
        kZFighters = 202,
        kZBarBg = 240,
        // Under the life labels, so the counters' labels and the life labels make one draw; the
        // pictures between the two places (gauge, snail, removed tiles, combo) never reach the
        // counters at the top of the screen.
        kZGoals = 304,
        kZHudLabels = 305,
        kZInsect = 306,
        kZTileRemoving = 400,
        kZCombo = 450,
        kZGuide = 800,
        kZTop = 1000,
    };
    static constexpr int kTagTileBase = 100000;
    static constexpr int kTagSelection = 986;
    static constexpr int kTouchPriority = -400;
    static constexpr int kSwallowPriority = -388;

    using BoardListener = std::function<void(const battle::BoardEvent&)>;

    // The battle of `gate`; with `board` its cells, ice and tiles replace the gate's deal.
    // Null (logged) for a null gate.
    static gameMainLayer* create(const MFGateConf* gate, const battle::BoardFile* board = nullptr);
    ~gameMainLayer() override;

    battle::BoardModel& model() { return *m_model; }
    const battle::BoardModel& model() const { return *m_model; }
    const MFGateConf* gateConf() const { return m_gateConf; }
    // The tile node of a cell, or null.
    MFHeroSprite* tileAt(int index) const { return m_matrix[index]; }
    engine::Sprite* iceAt(int index) const { return m_iceMatrix[index]; }
    engine::Sprite* fightTitle() const { return m_fightTitle; }
    engine::Vec2 positionOfItem(int row, int col) const { return m_model->positionOfItem(row, col); }
    // Touches are taken: no tile runs a board action and the model is idle.
    bool isIdle() const { return m_isIdle; }
    // Some tile of the board runs an action with a tag 101-105.
    bool isAnimating() const;

    // The gate's goals, insect, fight and end (made with the battle, gone with it).
    battle::BattleSession& session() { return *m_session; }
    // Plays what the session and its fight reported (also after calls made on them directly).
    void playSessionEvents();
    // The hero and the boss.
    BattleFight& fight() { return *m_fight; }
    float designHeight() const { return m_designHeight; }

    // "GAME_CONTINUE": the boss strikes again. "ADD_INSERT_RUN": the gate's insect comes out.
    void continueGame();
    void initInsect();

    // Every board event, after the board and the session have taken it.
    void setBoardListener(BoardListener listener) { m_listener = std::move(listener); }
    // `--trace`: one JSON line per board event (the deal's first), per strike of the fight, and
    // per box or banner that opens or goes over the battle, into the file; false (logged) when
    // it cannot be opened.
    bool setTraceFile(const std::string& path);
    // `--dump-board`: the board as JSON is written there when the battle leaves the stage.
    void setDumpFile(std::string path) { m_dumpFile = std::move(path); }

    // Operations the buttons and items use.
    void refalsh();
    void removeShan();
    void setTouchMode(int mode) { m_model->setTouchMode(mode); }
    // A random ordinary tile becomes a skill tile; false (nothing changed) when none qualifies.
    bool CreateSkill();

    // Buttons, life bars and labels, gauge, goal counters and insect around the board.
    BattleHud& hud() { return *m_hud; }

    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onExit() override;

  private:
    using engine::Layer::init;
    bool init(const MFGateConf* gate, const battle::BoardFile* board);
    // The board's and the fight's backgrounds; the sky goes unseen where together they cover the screen.
    void addBackgrounds(engine::Node* sky);
    void initMatrixBg();
    void initMatrixBing();
    void playEvents();
    void play(const battle::BoardEvent& event);

    engine::Vec2 centreOf(int index) const;
    MFHeroSprite* addTile(int index, int kind, int mode);
    void placeTile(MFHeroSprite* tile, int index);
    void dealTile(const battle::BoardEvent& event);
    void showSelection(int index);
    void swapTiles(const battle::BoardEvent& event, bool back);
    void showSpecial(MFHeroSprite* tile);
    void explodeSushi(const battle::BoardEvent& event);
    void sushiMoveAndRo(const battle::BoardEvent& event);
    void explodeSpecialH(engine::Vec2 p);
    void explodeSpecialV(engine::Vec2 p);
    void playBolt(int from, int to);
    void playBomb(int index);
    void breakIce(int index);
    void showCombo(int combo);
    void fallTile(const battle::BoardEvent& event);
    void dropTile(const battle::BoardEvent& event);
    void nudgeTile(const battle::BoardEvent& event);
    void clearTiles();
    void writeDump() const;
    void traceStrike(const battle::FightEvent& event) const;
    // Compares the boxes standing over the battle with the last frame's and traces the change.
    void traceBoxes();

    std::unique_ptr<battle::BoardModel> m_model;
    std::unique_ptr<battle::BattleSession> m_session; // holds m_model: declared after it
    std::unique_ptr<BattleHud> m_hud;
    std::unique_ptr<BattleFight> m_fight;
    const MFGateConf* m_gateConf = nullptr;
    std::array<MFHeroSprite*, battle::kCellCount> m_matrix{}; // children of the layer
    std::array<engine::Sprite*, battle::kCellCount> m_iceMatrix{};
    float m_designWidth = 640;
    float m_designHeight = 960;
    bool m_isIdle = true;
    engine::Sprite* m_fightTitle = nullptr;

    BoardListener m_listener;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_traceFile{nullptr, &std::fclose};
    battle::TraceWriter m_trace;
    std::vector<battle::BoardEvent> m_openingEvents; // the deal's, until the first frame
    struct ShownBox {
        const engine::Node* node; // compared only, never used: it may be gone
        std::string name;
        int kind;
    };
    std::vector<ShownBox> m_shownBoxes;
    std::string m_dumpFile;
};
