#include "battle/BattleLaunch.h"

#include "battle/gameMainLayer.h"
#include "battle/model/BoardFile.h"
#include "data/MFGateConfList.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/SpriteFrameCache.h"

#include <optional>

namespace {

// The sheets the loading screen preloads; a battle opened directly loads them itself.
constexpr const char* kEffectSheets[] = {
    "winAni.plist",  "iceBomb.plist",     "skill_1000.plist",       "s_chuiji.plist",
    "s_kt.plist",    "attack.plist",      "bomb_type_1.plist",      "bomb_type_2.plist",
    "explode.plist", "bomb_type_3.plist", "lanseshandianlian.plist"};

} // namespace

gameMainLayer* openBattle(const BattleLaunch& launch, engine::Node* parent) {
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(launch.gate);
    if (!gate) {
        ENGINE_LOGW("--gate %d: no such gate", launch.gate);
        return nullptr;
    }
    std::optional<battle::BoardFile> board;
    if (!launch.boardFile.empty()) {
        battle::BoardFileError error;
        board = battle::loadBoardFile(launch.boardFile, error);
        if (!board) {
            ENGINE_LOGW("--board %s: line %d column %d: %s", launch.boardFile.c_str(), error.line,
                        error.column, error.message.c_str());
            return nullptr;
        }
    }
    for (const char* sheet : kEffectSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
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
    openBattle(launch, NBFivethLayer::getInstance());
    return scene;
}
