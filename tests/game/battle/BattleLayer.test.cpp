/*
 * Opens battle layers, many of them on boards written as text, and checks that what is on screen
 * follows the board model, from the opening and its backgrounds to swaps, removals, blasts and
 * chests. A tap or drag starts a move, frames or settle let it play, and the recorded events and
 * the nodes are then compared with the expected outcome. Tests that count events open through
 * openLogged, because the log has to be running before the move. The two tests on overlapping
 * backgrounds run only when TARROWIND_RES is set.
 */
#include "game/battle/BattleSupport.h"

#include "shell/skyLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/render/ContentScale.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/TextureCache.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

using namespace battletest;

namespace {

// Builds kLineBoard with its two lowest rows replaced. The text runs from the top down, so row1
// comes before row0, the bottom row.
std::string withRows(std::string row1, std::string row0) {
    std::string board = kLineBoard;
    // Finds the second row from the bottom by its text and cuts from there to the end. kLineBoard
    // must keep that row: if it were not found, replace would throw for a position past the end.
    const auto rows = board.rfind("4 5 1 4 2 3 4");
    return board.replace(rows, board.size() - rows, row1 + "\n" + row0 + "\n");
}

class BattleLayer : public BattleTest {
  protected:
    // Opens the board and starts the log but runs no frames, so tests call frames(2) before they
    // touch anything.
    gameMainLayer* openLogged(const std::string& board) {
        open(board);
        recordBoardEvents();
        return layer;
    }
};

} // namespace

TEST_F(BattleLayer, OpensTheGateWithMusicCellsAndTilesFadingIn) {
    // The gate's arrays run from the top-left cell, 0, to the bottom-right one, 48, while rows are
    // counted from the bottom: row 6 is the top.
    gate.m_fillV[0] = 0;  // the top-left cell is a hole
    gate.m_fillB[48] = 1; // ice on the bottom-right cell
    open();
    // Either track may be picked, so the two counts are added: 1 means that exactly one of them
    // was started.
    EXPECT_EQ(audio->count("playBackgroundMusic music/music_fight_1.mp3 loop") +
                  audio->count("playBackgroundMusic music/music_fight_2.mp3 loop"),
              1u);
    EXPECT_EQ(layer->tileAt(indexOf(6, 0)), nullptr);
    ASSERT_NE(layer->tileAt(indexOf(0, 0)), nullptr);
    EXPECT_EQ(layer->tileAt(indexOf(0, 0))->getOpacity(), 60);
    // Seven columns from 92 to 548 make cells 76 wide: (548 - 92) / 6.
    EXPECT_NEAR(layer->tileAt(indexOf(0, 0))->getPositionX(), 92, 0.01f);
    EXPECT_NEAR(layer->tileAt(indexOf(0, 6))->getPositionX(), 548, 0.01f);
    engine::Sprite* ice = layer->iceAt(indexOf(0, 6));
    ASSERT_NE(ice, nullptr) << "the iced cell shows its ice";
    EXPECT_EQ(layer->iceAt(indexOf(0, 5)), nullptr);
    EXPECT_EQ(ice->getOpacity(), 60);
    // One second, enough for tiles and ice to go from opacity 60 to 255.
    frames(60);
    EXPECT_EQ(layer->tileAt(indexOf(0, 0))->getOpacity(), 255);
    EXPECT_EQ(ice->getOpacity(), 255);
    expectNodesShowTheModel();
}

TEST_F(BattleLayer, NullGateGivesNoBattle) {
    EXPECT_EQ(gameMainLayer::create(nullptr), nullptr);
}

// The fight background by mission, with fight_bg_1 when the mission has none, and the title
// always there (on the layer when no background can be made at all).
TEST_F(BattleLayer, FightBackgroundFallsBackToTheFirstAndAlwaysHasTheTitle) {
    struct Case {
        const char* name;
        int mission;
        std::vector<int> pictures; // fight_bg_N written, N × 10 units wide
        int shown;                 // the picture expected, 0 for none
    };
    const Case cases[] = {
        {"the mission's own", 3, {1, 3}, 3},
        {"gate without a mission", 0, {1, 3}, 1},
        {"mission without a picture", 5, {1, 3}, 1},
        {"no background at all", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps parallel runs apart, and the mission and the number of pictures
        // keep the cases apart.
        const auto root = std::filesystem::temp_directory_path() /
                          ("tarrowind-fightbg-" + std::to_string(::getpid()) + "-" +
                           std::to_string(c.mission) + "-" + std::to_string(c.pictures.size()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "w640/img");
        for (int n : c.pictures) {
            // Opaque white, four bytes a pixel. The pictures differ in width alone, and that width
            // tells below which one was loaded.
            const engine::Image image{10 * n, 8,
                                      std::vector<uint8_t>(static_cast<size_t>(10 * n * 8 * 4), 255)};
            ASSERT_TRUE(engine::writePng(
                (root / ("w640/img/fight_bg_" + std::to_string(n) + ".png")).string(), image));
        }
        // The cases reuse the same file names in different folders, so a picture still in the
        // cache could hide that a file is absent now.
        engine::TextureCache::instance().removeAllTextures();
        engine::FileUtils::instance().setResourceRoot(root.string());
        engine::FileUtils::instance().setSearchPaths({"w640"});
        gate.m_belongMissionId = c.mission;
        open();
        engine::Sprite* title = layer->fightTitle();
        ASSERT_NE(title, nullptr);
        engine::Node* holder = title->getParent();
        ASSERT_NE(holder, nullptr);
        // With a picture the title is its child, centred across it: fight_bg_3 is 30 wide and puts
        // the title at 15. Without one the title hangs on the layer, at a place and height of its
        // own.
        if (c.shown) {
            ASSERT_NE(holder, layer);
            EXPECT_EQ(holder->getZOrder(), gameMainLayer::kZFightBg);
            EXPECT_EQ(holder->getContentSize().width, 10.f * c.shown);
            EXPECT_EQ(title->getPosition(), engine::Vec2(5.f * c.shown, 300));
        } else {
            EXPECT_EQ(holder, layer);
            EXPECT_EQ(title->getZOrder(), gameMainLayer::kZFightBg);
            EXPECT_EQ(title->getPosition(), engine::Vec2(320, 1000));
        }
        director.purge();
        engine::TextureCache::instance().removeAllTextures();
        std::filesystem::remove_all(root);
    }
}

// The board's and the fight's backgrounds are opaque: where together they cover the screen the sky
// behind them is not drawn; a taller or a wider screen still shows it.
TEST_F(BattleLayer, TheSkyIsDrawnOnlyWhereTheBackgroundsLeaveItOpen) {
    if (!std::getenv("TARROWIND_RES")) GTEST_SKIP() << "needs the pack's backgrounds";
    struct Case {
        const char* name;
        engine::Size design;
        bool skyShown;
    };
    // 1480 and 1492 lie on either side of the height at which the two pictures part.
    const Case cases[] = {
        {"16:9", {640, 1138}, false},
        {"the tallest they cover", {640, 1480}, false},
        {"taller: a gap between them", {640, 1492}, true},
        {"wider than they are", {720, 960}, true},
    };
    // The director and the content scale are shared with other tests, so both are put back after
    // the loop.
    const engine::Size saved = director.winSize();
    engine::setContentScaleFactor(1.3f); // the pack's pictures at the size the game shows them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director.setDesignResolution(c.design.width, c.design.height);
        open();
        const auto& children = layer->getChildren();
        auto sky = std::find_if(children.begin(), children.end(),
                                [](engine::Node* n) { return dynamic_cast<skyLayer*>(n) != nullptr; });
        // The sky has to be among the children in each case; where it is covered it is hidden, not
        // left out.
        ASSERT_NE(sky, children.end());
        EXPECT_EQ((*sky)->isVisible(), c.skyShown);
        director.purge();
    }
    director.setDesignResolution(saved.width, saved.height);
    engine::setContentScaleFactor(1);
}

// The board's picture ends where the opaque fight picture over it begins, so its top is not drawn
// only to be covered; where the fight's does not span the screen, all of it is drawn.
TEST_F(BattleLayer, TheBoardsPictureEndsWhereTheFightsBegins) {
    if (!std::getenv("TARROWIND_RES")) GTEST_SKIP() << "needs the pack's backgrounds";
    struct Case {
        const char* name;
        engine::Size design;
        bool cut;
    } cases[] = {
        {"640 x 960", {640, 960}, true},
        {"16:9", {640, 1138}, true},
        {"wider than the fight's", {720, 960}, false},
    };
    const engine::Size saved = director.winSize();
    engine::setContentScaleFactor(1.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director.setDesignResolution(c.design.width, c.design.height);
        open();
        // Found afresh for each case by their place in the stack, as the layer is opened anew each
        // time.
        const engine::Node* board = nullptr;
        const engine::Node* fight = nullptr;
        for (const engine::Node* n : layer->getChildren()) {
            // The board's picture is the one sprite of its layer as wide as the board.
            if (n->getZOrder() == gameMainLayer::kZBoardBg && dynamic_cast<const engine::Sprite*>(n) &&
                n->getContentSize().width >= 640)
                board = n;
            if (n->getZOrder() == gameMainLayer::kZFightBg) fight = n;
        }
        ASSERT_NE(board, nullptr);
        ASSERT_NE(fight, nullptr);
        // The picture's y is its lower edge, so adding its height gives the upper one.
        const float top = board->getPositionY() + board->getContentSize().height;
        // When cut, the board's picture stops at the fight picture's lower edge. Otherwise it
        // keeps its full height of 960.
        EXPECT_FLOAT_EQ(top, c.cut ? fight->getPositionY() : board->getPositionY() + 960);
        director.purge();
    }
    director.setDesignResolution(saved.width, saved.height);
    engine::setContentScaleFactor(1);
}

TEST_F(BattleLayer, SelectThenSwapWithoutLineSwapsBack) {
    openLogged(kLineBoard);
    frames(2);
    tap(6, 0);
    engine::Node* marker = layer->getChildByTag(gameMainLayer::kTagSelection);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), centre(6, 0));
    EXPECT_EQ(marker->getZOrder(), gameMainLayer::kZTop);

    // The nodes themselves are kept, so the end of the test can tell that these two came back, and
    // not just tiles that look alike.
    MFHeroSprite* left = layer->tileAt(indexOf(6, 0));
    MFHeroSprite* right = layer->tileAt(indexOf(6, 1));
    tap(6, 1);
    EXPECT_EQ(layer->getChildByTag(gameMainLayer::kTagSelection), nullptr);
    EXPECT_NE(left->getActionByTag(kTagSwap), nullptr);
    EXPECT_FALSE(layer->isIdle());
    frames(8); // after one leg of 0.15 s the tiles have traded places
    EXPECT_NEAR(left->getPositionX(), centre(6, 1).x, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->tileAt(indexOf(6, 0)), left);
    EXPECT_EQ(layer->tileAt(indexOf(6, 1)), right);
    EXPECT_EQ(count(BoardEventType::SwappedBack), 1);
    EXPECT_EQ(count(BoardEventType::RemovalPass), 0);
    // No tile is left selected after the failed swap.
    EXPECT_EQ(layer->model().srcIndex(), -1);
    expectNodesShowTheModel();
}

TEST_F(BattleLayer, DragThatMakesALineCascadesToASettledBoard) {
    openLogged(kLineBoard);
    frames(2);
    // One of the zeros the drag lines up: it turns 0 0 3 0 in the bottom row into 0 0 0 3.
    MFHeroSprite* gone = layer->tileAt(indexOf(0, 0));
    drag(0, 3, 0, 2);
    EXPECT_EQ(count(BoardEventType::Swapped), 1);
    frames(12);
    // The line's tiles are hidden, tagged and re-stacked above the board while they go.
    EXPECT_EQ(gone->getZOrder(), gameMainLayer::kZTileRemoving);
    EXPECT_NE(gone->getActionByTag(kTagRemoval), nullptr);
    ASSERT_TRUE(settle());
    const BoardEvent* pass = first(BoardEventType::RemovalPass);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->count, 3);
    // For each tile removed, cascades included, one new tile drops in, which keeps the board full.
    EXPECT_EQ(count(BoardEventType::DroppedIn), count(BoardEventType::TileRemoved));
    // The line alone gives three sounds; a cascade may add more, so there is no upper limit.
    EXPECT_GE(effectCount("music/music_miss.mp3"), 3u);
    const BoardEvent* strike = first(BoardEventType::HeroStrike);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->count, 3);
    EXPECT_TRUE(layer->model().isResting());
    expectNodesShowTheModel();
}

TEST_F(BattleLayer, RowBlastClearsTheRowWithStreaksAndItsSound) {
    // Swapping the 3 and the 2 turns H2 2 3 2 into H2 2 2 3. The line of three holds the H tile,
    // whose blast takes the whole row, so the pass counts 7 and not 3.
    openLogged(withRows("4 5 1 4 3 3 4", "H2 2 3 2 4 5 1"));
    frames(2);
    EXPECT_EQ(layer->tileAt(indexOf(0, 0))->getDisplayMode(), DisplayMode::LineH);
    drag(0, 2, 0, 3);
    ASSERT_TRUE(settle());
    const BoardEvent* pass = first(BoardEventType::RemovalPass);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->count, 7);
    EXPECT_EQ(count(BoardEventType::Streak), 1);
    EXPECT_GE(effectCount("music/music_pai_miss.mp3"), 1u);
    expectNodesShowTheModel();
}

TEST_F(BattleLayer, TappedBombClearsItsNeighbours) {
    // The bomb lies on the bottom edge, so its square of 3 x 3 keeps two rows on the board: 6
    // tiles, the bomb included.
    openLogged(withRows("4 5 1 4 2 3 4", "0 1 2 B 4 5 0"));
    frames(2);
    MFHeroSprite* bomb = layer->tileAt(indexOf(0, 3));
    tap(0, 3);
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_EQ(effectCount("music/music_bomb_click.mp3"), 1u);
    ASSERT_TRUE(settle());
    const BoardEvent* pass = first(BoardEventType::RemovalPass);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->count, 6);
    expectNodesShowTheModel();
}

TEST_F(BattleLayer, ChestReachingTheBottomIsCollectedAndAnotherDropsIn) {
    // The drag clears columns 0 to 2 of the bottom row, and the chest in row 1 falls from above
    // the gap onto the bottom, where it is collected.
    openLogged(withRows("4 C 1 4 2 3 4", "0 0 3 0 4 5 1"));
    frames(2);
    MFHeroSprite* chest = layer->tileAt(indexOf(1, 1));
    ASSERT_EQ(chest->getImgIndex(), kKindChest);
    drag(0, 3, 0, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(BoardEventType::ChestCollected), 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const BoardEvent& e) {
        return e.type == BoardEventType::TileRemoved && e.kind == kKindChest;
    }));
    // The first chest is gone, so the one found on the settled board is the one that dropped in
    // for it.
    int chests = 0;
    for (int index = 0; index < kCellCount; ++index)
        if (layer->tileAt(index) && layer->tileAt(index)->getImgIndex() == kKindChest) ++chests;
    EXPECT_EQ(chests, 1);
    expectNodesShowTheModel();
}

// The step waits for every board animation on the tile nodes, and for nothing else.
TEST_F(BattleLayer, StepDoesNothingWhileATileRunsABoardAction) {
    // The zeros already stand in line, so the first step that runs has something to remove and
    // shows itself in the model.
    const std::string readyLine = withRows("4 5 1 4 2 3 4", "0 0 0 3 4 5 1");
    for (int tag : {kTagDropIn, kTagRemoval, kTagSwap, kTagFall, kTagHint}) {
        SCOPED_TRACE(tag);
        open(readyLine);
        auto* wait = engine::DelayTime::create(0.5f);
        wait->setTag(tag);
        // Put on a tile outside the line: one busy tile must hold back the whole board.
        layer->tileAt(indexOf(4, 4))->runAction(wait);
        // 0.42 s, while the wait of 0.5 s still runs. The ten frames after it make 0.58 s and
        // carry the test past its end.
        frames(25);
        EXPECT_EQ(layer->model().frame(), 0);
        EXPECT_FALSE(layer->model().tileAt(indexOf(0, 0)).removing);
        frames(10);
        EXPECT_GT(layer->model().frame(), 0);
        // By then the tile may be on its way out or gone already; either shows that the step ran.
        EXPECT_TRUE(layer->model().tileAt(indexOf(0, 0)).removing ||
                    !layer->model().tileAt(indexOf(0, 0)).present());
        director.purge();
    }
    open(readyLine);
    // The same wait without a tag is no board action, so the step runs in the very next frame.
    layer->tileAt(indexOf(4, 4))->runAction(engine::DelayTime::create(0.5f));
    frames(1);
    EXPECT_EQ(layer->model().frame(), 1);
}
