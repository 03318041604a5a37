/*
 * Turns the desktop launch options into a battle, or into one line of text saying why there can be
 * none. The check before the start and the opening itself both go through `prepare`, so they
 * refuse a launch on the same grounds; the board file is read afresh by both. A board file without
 * a gate takes another path: it is read early, kept in a slot of this file and handed out once.
 */
#include "battle/BattleLaunch.h"

#include "battle/gameMainLayer.h"
#include "data/MFGateConfList.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/SpriteFrameCache.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// The sheets the loading screen preloads; a battle opened directly loads them itself.
constexpr const char* kEffectSheets[] = {
    "winAni.plist",  "iceBomb.plist",     "skill_1000.plist",       "s_chuiji.plist",
    "s_kt.plist",    "attack.plist",      "bomb_type_1.plist",      "bomb_type_2.plist",
    "explode.plist", "bomb_type_3.plist", "lanseshandianlian.plist"};

// Filled by `prepareFirstDeal` and emptied by `takeFirstDeal`; a failed read leaves it empty too.
std::optional<battle::BoardFile> firstDeal;

// The launch's board file, or nothing with `problem` set when it is bad.
std::optional<battle::BoardFile> readBoard(const BattleLaunch& launch, std::string& problem) {
    battle::BoardFileError error;
    std::optional<battle::BoardFile> board = battle::loadBoardFile(launch.boardFile, error);
    if (board) return board;
    problem = "--board " + launch.boardFile + ": ";
    // A line of 0 means the error has no position, so the text goes from the file name straight to
    // the message.
    if (error.line > 0)
        problem += "line " + std::to_string(error.line) + " column " + std::to_string(error.column) + ": ";
    problem += error.message;
    return board;
}

// The launch's gate, with its board file read into `board`; null, with `problem` set, when the
// gate is unknown or the board file is bad.
const MFGateConf* prepare(const BattleLaunch& launch, std::optional<battle::BoardFile>& board,
                          std::string& problem) {
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(launch.gate);
    if (!gate) {
        problem = "--gate " + std::to_string(launch.gate) + ": the gate table has no such gate";
        return nullptr;
    }
    // No board file counts as success: `board` stays empty and the gate keeps its own deal.
    if (launch.boardFile.empty()) return gate;
    board = readBoard(launch, problem);
    // A known gate is still refused when its board file is bad; `readBoard` has set `problem` by
    // then.
    return board ? gate : nullptr;
}

} // namespace

bool prepareFirstDeal(const BattleLaunch& launch, std::string& problem) {
    // With a gate, the board file belongs to `openBattle`, so nothing is read or reported here.
    if (launch.wanted() || launch.boardFile.empty()) return true;
    firstDeal = readBoard(launch, problem);
    return firstDeal.has_value();
}

std::optional<battle::BoardFile> takeFirstDeal() {
    // Moving out of an optional alone would leave it engaged with an emptied board; the exchange
    // makes the next call return nothing.
    return std::exchange(firstDeal, std::nullopt);
}

bool checkBattleLaunch(const BattleLaunch& launch, std::string& problem) {
    std::optional<battle::BoardFile> board;
    return prepare(launch, board, problem) != nullptr;
}

gameMainLayer* openBattle(const BattleLaunch& launch, engine::Node* parent) {
    std::optional<battle::BoardFile> board;
    std::string problem;
    const MFGateConf* gate = prepare(launch, board, problem);
    if (!gate) {
        ENGINE_LOGW("%s", problem.c_str());
        return nullptr;
    }
    for (const char* sheet : kEffectSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    // The board is a local of this function, so the pointer passed here is valid only until the
    // return.
    gameMainLayer* layer = gameMainLayer::create(gate, board ? &*board : nullptr);
    if (!layer) return nullptr;
    if (!launch.traceFile.empty()) layer->setTraceFile(launch.traceFile);
    if (!launch.dumpBoardFile.empty()) layer->setDumpFile(launch.dumpBoardFile);
    parent->addChild(layer);
    return layer;
}

engine::Scene* createBattleScene(const BattleLaunch& launch) {
    engine::Scene* scene = engine::Scene::create();
    NBLayerStack::attachTo(scene);
    // When the launch is refused here, the scene is still returned, without a battle on it.
    openBattle(launch, NBFivethLayer::getInstance());
    return scene;
}
