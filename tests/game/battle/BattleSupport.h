#pragma once
// A battle on the stage for one test: a headless director on a virtual clock, a seeded
// random stream, a recording audio engine, a fresh store and the resource pack when built.
// Moves are made only with synthetic touches through the director.
#include "../FreshStore.h"
#include "../PortsDouble.h"
#include "BoardSupport.h"
#include "battle/MFHeroSprite.h"
#include "battle/gameMainLayer.h"
#include "battle/model/BoardFile.h"
#include "data/MFGateConf.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace battletest {

using namespace battle;

inline constexpr float kFrame = 1.f / 60;

using boardtest::kLineBoard;

class BattleTest : public ::testing::Test {
  protected:
    FreshStore store;
    engine::Director& director = engine::Director::instance();
    engine::RecordingAudioEngine* audio = nullptr;
    gameMainLayer* layer = nullptr;
    MFGateConf gate;
    // The boxes the battle opens, recorded; a fixture may wire others of its own.
    BattlePortsDouble boxes;
    ScreenPortsDouble screens;
    // What the open board told its listener, once recordBoardEvents() is called.
    std::vector<BoardEvent> log;

    void SetUp() override {
        // The battle draws the pack's pictures; without them a case is skipped before it
        // changes anything.
        const char* res = std::getenv("TARROWIND_RES");
        if (!res) GTEST_SKIP() << "the resource pack is not built";
        GameSession::current().wire({boxes, screens});
        director.configure({});
        engine::Clock::instance().useVirtual(1'700'000'000.0);
        engine::Random::instance().fixSeed(11);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
        engine::FileUtils::instance().setResourceRoot(res);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        gate.m_ID = 101;
        gate.m_belongMissionId = 1;
        // A boss that outlives any move a test makes, unless the test says otherwise.
        gate.m_bossId = 1020;
        gate.m_bossAttack = 30;
        gate.m_bossLife = 100000;
    }

    void TearDown() override {
        director.purge();
        engine::AudioEngine::setInstance(nullptr);
        engine::Random::instance().unfixSeed();
        engine::Clock::instance().useReal();
        GameSession::current().unwire();
    }

    // Opens the battle of `gate` on the stage, with the tiles of `boardText` when given.
    gameMainLayer* open(const std::string& boardText = {}) {
        std::optional<BoardFile> board;
        if (!boardText.empty()) {
            BoardFileError error;
            board = parseBoardFile(boardText, error);
            EXPECT_TRUE(board) << error.line << ":" << error.column << " " << error.message;
        }
        layer = gameMainLayer::create(&gate, board ? &*board : nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        director.runWithScene(scene);
        director.step(0); // the scene goes on the stage
        return layer;
    }

    // From now on every event of the open board goes into `log`.
    void recordBoardEvents() {
        layer->setBoardListener([this](const BoardEvent& e) { log.push_back(e); });
    }
    int count(BoardEventType type) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [type](const BoardEvent& e) { return e.type == type; }));
    }
    // The first logged event of `type`, or null.
    const BoardEvent* first(BoardEventType type) const {
        auto it =
            std::find_if(log.begin(), log.end(), [type](const BoardEvent& e) { return e.type == type; });
        return it == log.end() ? nullptr : &*it;
    }

    // One frame: the clock and the actions move on together.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Clock::instance().advance(kFrame);
            director.step(kFrame);
        }
    }

    // Frames until the board rests and no tile moves; false when it never does.
    bool settle(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (layer->model().isResting() && !layer->isAnimating() && layer->isIdle()) return true;
        }
        return false;
    }

    void touch(engine::TouchPhase phase, engine::Vec2 point) {
        const float height = director.winSize().height;
        director.handleTouch(0, phase, {point.x, height - point.y});
    }
    engine::Vec2 centre(int row, int col) const { return layer->positionOfItem(row, col); }
    // A tap: down and up on the cell, then one frame.
    void tap(int row, int col) {
        touch(engine::TouchPhase::Began, centre(row, col));
        touch(engine::TouchPhase::Ended, centre(row, col));
        frames(1);
    }
    // A drag from one cell to a point well inside its neighbour.
    void drag(int row, int col, int toRow, int toCol) {
        const engine::Vec2 from = centre(row, col), to = centre(toRow, toCol);
        touch(engine::TouchPhase::Began, from);
        touch(engine::TouchPhase::Moved, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        touch(engine::TouchPhase::Moved, to);
        touch(engine::TouchPhase::Ended, to);
        frames(1);
    }

    // The nodes show exactly the model's board: one tile per cell at its centre, of its kind.
    void expectNodesShowTheModel() const {
        for (int index = 0; index < kCellCount; ++index) {
            const Tile& tile = layer->model().tileAt(index);
            MFHeroSprite* node = layer->tileAt(index);
            ASSERT_EQ(node != nullptr, tile.present()) << "cell " << index;
            if (!node) continue;
            EXPECT_EQ(node->getImgIndex(), tile.kind) << "cell " << index;
            EXPECT_EQ(node->getDisplayMode(), tile.mode) << "cell " << index;
            EXPECT_EQ(node->getParent(), layer);
            EXPECT_EQ(node->getTag(), gameMainLayer::kTagTileBase + index);
            const engine::Vec2 c = layer->positionOfItem(rowOf(index), colOf(index));
            EXPECT_NEAR(node->getPositionX(), c.x, 0.01f) << "cell " << index;
            EXPECT_NEAR(node->getPositionY(), c.y, 0.01f) << "cell " << index;
            EXPECT_TRUE(node->isVisible());
        }
    }

    size_t effectCount(const std::string& name) const { return audio->count("playEffect " + name); }
};

} // namespace battletest
