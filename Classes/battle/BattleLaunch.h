#pragma once
// The desktop's way straight into a battle: `--gate N` opens gate N on the battle layer of
// the main scene, `--board FILE` replaces its deal by a board file (without `--gate`: the deal
// of the first battle the player opens), `--dump-board FILE` writes the board as JSON when the
// battle ends, `--trace FILE` writes every board event. Main thread only.
#include "battle/model/BoardFile.h"

#include <optional>
#include <string>

class gameMainLayer;
namespace engine {
class Node;
class Scene;
} // namespace engine

struct BattleLaunch {
    int gate = 0;
    std::string boardFile;
    std::string dumpBoardFile;
    std::string traceFile;

    bool wanted() const { return gate != 0; }
};

// Without a gate: reads the board file the first battle the player opens is dealt from; false
// with one line in `problem` when the file is bad.
bool prepareFirstDeal(const BattleLaunch& launch, std::string& problem);
// The deal `prepareFirstDeal` read, once; nothing for every later battle.
std::optional<battle::BoardFile> takeFirstDeal();
// Looks the gate up and reads the board file; false with one line in `problem` saying what is
// wrong, so the desktop host can refuse the launch before anything starts.
bool checkBattleLaunch(const BattleLaunch& launch, std::string& problem);
// Opens the battle in `parent`. Null (logged) when the gate is unknown or the board file is bad.
gameMainLayer* openBattle(const BattleLaunch& launch, engine::Node* parent);
// The main scene with its ten layers and the battle open on the battle layer.
engine::Scene* createBattleScene(const BattleLaunch& launch);
