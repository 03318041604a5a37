// The boxes a battle opens, reached as a player reaches them: the real launch with the real
// wiring, the loading screen's start button, the map, the gate chooser, the battle's buttons.
#include "../SceneFixture.h"

#include "app/AppDelegate.h"
#include "battle/BattleHud.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "overlays/MFGameGuideLayer.h"
#include "overlays/MFPauseBox.h"
#include "overlays/MFResultBox.h"
#include "overlays/MFSkillRun.h"
#include "overlays/MFbaoZouLayer.h"
#include "panels/MFBuyBox.h"
#include "panels/MFgetBox.h"
#include "platform/HostBridge.h"
#include "platform/RecordingHostBridge.h"
#include "screens/LoginLayer.h"
#include "screens/MainLayer.h"
#include "screens/MainMessionLayer.h"
#include "screens/selectLayer.h"
#include "shell/MFButton.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/XYListView.h"

#include "engine/base/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Backdrop.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrame.h"
#include "engine/services/SpriteFrameCache.h"

#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

class BattleFlow : public SceneFixture {
  protected:
    void SetUp() override {
        m_pack = builtPack();
        if (m_pack.empty()) GTEST_SKIP() << "the resource pack is not built";
        startDirector();
        engine::Random::instance().fixSeed(5);
        auto bridge = std::make_unique<RecordingHostBridge>();
        host = bridge.get();
        HostBridge::setInstance(std::move(bridge));
        engine::FileUtils::instance().setResourceRoot(m_pack);
    }
    void TearDown() override {
        engine::Random::instance().unfixSeed();
        SceneFixture::TearDown();
        HostBridge::setInstance(nullptr);
    }

    // The pack with gate 101's boss of this life and attack.
    void useBoss(int life, int attack) {
        const fs::path root = fs::path(store.directory()) / "res";
        fs::create_directories(root / "conf");
        fs::create_directory_symlink(fs::path(m_pack) / "w640", root / "w640");
        for (const auto& entry : fs::directory_iterator(fs::path(m_pack) / "conf"))
            fs::copy_file(entry.path(), root / "conf" / entry.path().filename());
        Json::Value gates;
        std::ifstream(root / "conf/gate.txt") >> gates;
        for (Json::Value& gate : gates["gates"])
            if (gate["ID"].asInt() == 101) {
                gate["bosslife"] = life;
                gate["bossAttack"] = attack;
            }
        std::ofstream(root / "conf/gate.txt") << gates;
        engine::FileUtils::instance().setResourceRoot(root.string());
    }

    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
        step();
    }
    void press(const engine::Node* button) {
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    template <class T> static T* childOf(const engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    template <class T> static T* boxOnTop() { return childOf<T>(NBSixthLayer::getInstance()); }

    // Launch and start: the mission map of the main screen.
    MainMessionLayer* launchToMap() {
        app = std::make_unique<AppDelegate>([] { return LoginLayer::createScene(); });
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        step();
        auto* login = childOf<LoginLayer>(engine::Director::instance().getRunningScene());
        EXPECT_NE(login, nullptr);
        if (!login) return nullptr;
        for (int i = 0; i < 60 && !login->getStartButton()->isVisible(); ++i)
            step();
        press(login->getStartButton());
        step();
        auto* main = childOf<MainLayer>(NBFirstLayer::getInstance());
        EXPECT_NE(main, nullptr);
        return main ? dynamic_cast<MainMessionLayer*>(main->getChildByTag(MainLayer::kMapTag)) : nullptr;
    }

    // Launch, start, mission 1, gate 101, and the goals guide closed: the boss starts striking.
    gameMainLayer* launchIntoGate101() {
        MainMessionLayer* map = launchToMap();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        adsBeforeBattle = adRequests();
        press(map->getWheel()->getChildByTag(1));
        auto* chooser = childOf<selectLayer>(NBThirdLayer::getInstance());
        EXPECT_NE(chooser, nullptr);
        if (!chooser) return nullptr;
        press(chooser->getGridHolder()->getChildByTag(101));
        gameMainLayer* battle = childOf<gameMainLayer>(NBFivethLayer::getInstance());
        EXPECT_NE(battle, nullptr);
        if (!battle) return nullptr;
        EXPECT_NE(childOf<MFGameGuideLayer>(NBFivethLayer::getInstance()), nullptr);
        step(120); // the guide takes taps from 1.8 s on
        tap({320, 480});
        EXPECT_EQ(childOf<MFGameGuideLayer>(NBFivethLayer::getInstance()), nullptr);
        return battle;
    }

    engine::Vec2 cellOnScreen(gameMainLayer* battle, int cell) const {
        return battle->convertToWorldSpace(battle->positionOfItem(battle::rowOf(cell), battle::colOf(cell)));
    }
    // The hinted move, made with taps as a player would (a bomb or skill tile goes off by the
    // first); false when there is none.
    bool makeHintedMove(gameMainLayer* battle) {
        battle::BoardModel& board = battle->model();
        const int cell = board.getGuideIndex();
        if (cell < 0) return false;
        tap(cellOnScreen(battle, cell));
        if (!battle->isIdle()) return true;
        const int col = battle::colOf(cell);
        for (int partner : {col + 1 < battle::kBoardWidth ? cell + 1 : -1, col > 0 ? cell - 1 : -1,
                            cell + battle::kBoardWidth, cell - battle::kBoardWidth})
            if (board.tempSwapIndex(cell, partner)) {
                tap(cellOnScreen(battle, partner));
                return true;
            }
        return false;
    }

    // Gate 101 falls to a few hinted moves; its result box.
    MFResultBox* winByMoves(gameMainLayer* battle) {
        for (int moves = 0; moves < 100 && !battle->session().decided(); ++moves) {
            for (int i = 0; i < 600 && !battle->isIdle() && !battle->session().decided(); ++i)
                step();
            if (!battle->session().decided() && !makeHintedMove(battle)) step();
        }
        EXPECT_TRUE(battle->session().won());
        step();
        return boxOnTop<MFResultBox>();
    }

    // The button tagged `tag` under `root` (at x `x` in its parent, when given).
    static MFButton* buttonIn(const engine::Node* root, int tag, float x = -1) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* b = dynamic_cast<MFButton*>(child);
                b && b->getTag() == tag && (x < 0 || b->getPositionX() == x))
                return b;
            if (MFButton* found = buttonIn(child, tag, x)) return found;
        }
        return nullptr;
    }

    // Uses a skill tile item and taps the tile it made once the board is still: the banner, or
    // null with a failure.
    MFSkillRun* fireSkillTile(gameMainLayer* battle) {
        press(battle->hud().button(BattleHud::kSkillTile));
        int skillCell = -1;
        for (int cell = 0; cell < battle::kCellCount; ++cell)
            if (battle->model().tileAt(cell).kind == battle::kKindSkill) skillCell = cell;
        EXPECT_GE(skillCell, 0) << "no skill tile on the board";
        if (skillCell < 0) return nullptr;
        for (int i = 0; i < 120 && !battle->isIdle(); ++i)
            step();
        tap(cellOnScreen(battle, skillCell));
        return childOf<MFSkillRun>(NBFivethLayer::getInstance());
    }

    long adRequests() const { return std::count(host->calls.begin(), host->calls.end(), "loadADD"); }

    std::unique_ptr<AppDelegate> app;
    RecordingHostBridge* host = nullptr;
    long adsBeforeBattle = 0;

  private:
    std::string m_pack;
};

TEST_F(BattleFlow, AnEmptyItemOpensTheItemStoreAndClosingItLetsTheBossStrikeAgain) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(adRequests(), adsBeforeBattle + 1) << "an advertisement is readied with the battle";
    ASSERT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 0);
    const battle::FightModel& fight = battle->session().fight();
    ASSERT_TRUE(fight.bossTimerRunning());

    press(battle->hud().button(BattleHud::kHammer));
    MFBuyBox* store = boxOnTop<MFBuyBox>();
    ASSERT_NE(store, nullptr) << "an item store stands over the battle";
    EXPECT_EQ(store->getKind(), MFBuyBox::kItems);
    EXPECT_FALSE(fight.bossTimerRunning());
    const int heroLife = fight.hero().life;
    step(5 * 60);
    EXPECT_EQ(fight.hero().life, heroLife) << "the boss waits while the store is open";

    // Bought in the store, the hammer is usable at once: the next press arms it.
    MFUtils::setBeili(100000);
    MFUtils::setZhuangshi(100000);
    press(buttonIn(store, BattleHud::kHammerItem, 466));
    ASSERT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 1);
    tap({320, 480}); // the purchase's toast goes with a tap
    ASSERT_EQ(NBSeventhLayer::getInstance()->getChildrenCount(), 0u);
    press(buttonIn(store->getPanel(), MFBuyBox::kCloseTag, 589));
    EXPECT_EQ(boxOnTop<MFBuyBox>(), nullptr);
    EXPECT_TRUE(fight.bossTimerRunning());
    step(3 * 60);
    EXPECT_LT(fight.hero().life, heroLife) << "the boss strikes again";
}

TEST_F(BattleFlow, AFullGaugeShowsTheRampageBannerThatBlocksTouchesForTwoAndAHalfSeconds) {
    useBoss(100'000'000, 1); // outlasts any number of moves, hits for 1
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    // Moves until the gauge fills and the rampage starts.
    bool rampage = false;
    for (int moves = 0; moves < 200 && !rampage; ++moves) {
        for (int i = 0; i < 600 && !battle->isIdle() && !rampage; ++i) {
            step();
            rampage = battle->model().inBaozou();
        }
        if (!rampage && !makeHintedMove(battle)) step();
        rampage = rampage || battle->model().inBaozou();
    }
    ASSERT_TRUE(rampage) << "the gauge stopped at " << battle->model().power();
    MFbaoZouLayer* banner = boxOnTop<MFbaoZouLayer>();
    ASSERT_NE(banner, nullptr) << "no rampage banner";
    EXPECT_NE(banner->getChildByTag(MFbaoZouLayer::kBannerTag), nullptr) << "sp_baozou rises";

    // A handler just above the board: while the banner stands no touch reaches it.
    int reached = 0;
    scene = engine::Director::instance().getRunningScene();
    listen(gameMainLayer::kTouchPriority - 1, reached);
    step(2 * 60);
    tap(cellOnScreen(battle, 24));
    EXPECT_EQ(reached, 0);
    EXPECT_NE(boxOnTop<MFbaoZouLayer>(), nullptr);
    step(40);
    EXPECT_EQ(boxOnTop<MFbaoZouLayer>(), nullptr) << "removed 2.5 s after it came";
    tap(cellOnScreen(battle, 24));
    EXPECT_EQ(reached, 1);
}

TEST_F(BattleFlow, PauseHoldsTheBossUntilContinueAndAWonGateShowsItsResult) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    const battle::FightModel& fight = battle->session().fight();
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* pause = boxOnTop<MFPauseBox>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(fight.bossTimerRunning());
    step(40); // the box has grown in
    press(buttonIn(pause, MFPauseBox::kTagContinue));
    EXPECT_EQ(boxOnTop<MFPauseBox>(), nullptr);
    EXPECT_TRUE(fight.bossTimerRunning());

    MFResultBox* result = winByMoves(battle);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->boxKind(), MFResultBox::kWon);
    EXPECT_EQ(childOf<MFGameGuideLayer>(NBSeventhHalfLayer::getInstance()), nullptr);

    // Its confirm button leads back to a fresh main screen.
    step(2 * 60); // the buttons are up
    // Its reward icons come from a small sheet of their own: the map's stays out of memory.
    auto sheetOf = [](const char* picture) {
        return engine::SpriteFrameCache::instance().pictureFrame(picture)->texture();
    };
    std::set<const engine::Texture2D*> drawn;
    for (int i = 0; i < 10 * 60 && !drawn.contains(sheetOf("img/main_beili.png")); ++i) {
        step();
        for (const engine::DrawBatch& batch : engine::Director::instance().drawList().batches())
            drawn.insert(batch.texture);
    }
    EXPECT_TRUE(drawn.contains(sheetOf("img/main_beili.png"))) << "the pearls won";
    EXPECT_FALSE(drawn.contains(sheetOf("img/mission_lock.png")));
    press(buttonIn(result, MFResultBox::kTagSure));
    step(3 * 60);
    EXPECT_EQ(childOf<gameMainLayer>(NBFivethLayer::getInstance()), nullptr);
    EXPECT_NE(childOf<MainLayer>(NBFirstLayer::getInstance()), nullptr);
}

// Under the pause box the battle holds still: the frame is one picture of the battle, the dim and
// the box, until continue shows the live battle again.
TEST_F(BattleFlow, ThePausedBattleAndItsBoxAreOnePictureUntilContinue) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    const engine::DrawList& frame = engine::Director::instance().drawList();
    step(2);
    const std::size_t liveQuads = frame.quadCount();
    EXPECT_GT(liveQuads, 50u) << "the board, the fighters and the HUD";
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* pause = boxOnTop<MFPauseBox>();
    ASSERT_NE(pause, nullptr);
    EXPECT_LT(frame.quadCount(), liveQuads) << "coming in, the box is drawn over one picture of the battle";
    step(60);
    ASSERT_EQ(frame.quadCount(), 1u);
    ASSERT_EQ(frame.batches().size(), 1u);
    const engine::Texture2D* picture = frame.batches()[0].texture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelsWide(), 640) << "the whole frame";
    press(buttonIn(pause, MFPauseBox::kTagContinue));
    step();
    EXPECT_GT(frame.quadCount(), 50u);
    for (const engine::DrawBatch& batch : frame.batches())
        EXPECT_NE(batch.texture, picture);
}

// Pictures cost memory only while a frame needs them: under the still pause box its picture and
// the held battle it moves over hold frame-sized textures (the board's went into them), and when
// the box closes the board's picture is drawn again. The box's sheet stays decoded within the
// texture budget, so the box opened again reads nothing.
TEST_F(BattleFlow, APausedBattleHoldsItsPicturesAndTheBoxOpenedAgainReadsNoSheet) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    step(60);
    const auto backdrops = [] {
        return all<const engine::Backdrop>(engine::Director::instance().getRunningScene());
    };
    const auto holdingMemory = [&] {
        return std::ranges::count_if(backdrops(), [](const engine::Backdrop* b) { return b->holdsMemory(); });
    };
    ASSERT_EQ(holdingMemory(), 1) << "the board's picture";
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* pause = boxOnTop<MFPauseBox>();
    ASSERT_NE(pause, nullptr);
    engine::SpriteFrame* boxFrame = engine::SpriteFrameCache::instance().pictureFrame("img/pause_bg.png");
    ASSERT_NE(boxFrame, nullptr);
    engine::Texture2D* sheet = boxFrame->texture();
    step(60);
    ASSERT_EQ(engine::Director::instance().drawList().quadCount(), 1u) << "the still box is one picture";
    EXPECT_EQ(backdrops().size(), 3u) << "the board's, the held battle's and the box's";
    EXPECT_EQ(holdingMemory(), 2) << "the box's picture and the held battle's";
    EXPECT_TRUE(sheet->holdsPixels());
    press(buttonIn(pause, MFPauseBox::kTagContinue));
    step(2);
    EXPECT_EQ(holdingMemory(), 1) << "the board's picture, drawn again";
    EXPECT_TRUE(sheet->holdsPixels()) << "within the budget the box's sheet stays decoded";
    press(battle->hud().button(BattleHud::kPause));
    ASSERT_NE(boxOnTop<MFPauseBox>(), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::instance().pictureFrame("img/pause_bg.png")->texture(), sheet);
    EXPECT_TRUE(sheet->holdsPixels());
    // Over the budget the sheet leaves with the box.
    engine::Director::instance().setKeptPicturesBudget(0);
    press(buttonIn(boxOnTop<MFPauseBox>(), MFPauseBox::kTagContinue));
    step(2);
    EXPECT_FALSE(sheet->holdsPixels()) << "the box's sheet went with the box";
    engine::Director::instance().setKeptPicturesBudget(size_t(32) << 20);
}

// A box comes in and goes over one picture of the battle, never over the live battle: every
// frame of the pause box opening and closing, and of the won gate's result box (its animation,
// panel, stars and reward lines), costs at most two screens of pixels, except the few frames
// that take a picture.
TEST_F(BattleFlow, BoxesComeInAndGoWithinTwoScreensOfPixels) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    engine::Renderer::instance().setCountCoverage(true);
    const double screen = 640.0 * 960.0;
    const auto picturesTaken = [] {
        unsigned taken = 0;
        for (const engine::Backdrop* b :
             all<const engine::Backdrop>(engine::Director::instance().getRunningScene()))
            taken += b->picturesDrawn();
        return taken;
    };
    struct Costly {
        int frame;
        double screens;
    };
    std::vector<Costly> over, taking;
    int frame = 0;
    // The frame just drawn; `before` is how many pictures had been taken before it.
    const auto record = [&](unsigned before) {
        const double screens = engine::Renderer::instance().lastStats().coveredPixels / screen;
        if (picturesTaken() != before)
            taking.push_back({frame, screens});
        else if (screens > 2.0)
            over.push_back({frame, screens});
        ++frame;
    };
    const auto measured = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const unsigned before = picturesTaken();
            step();
            record(before);
        }
    };
    const auto report = [](const std::vector<Costly>& frames) {
        std::string out;
        for (const Costly& c : frames)
            out += " frame " + std::to_string(c.frame) + ": " + std::to_string(c.screens);
        return out;
    };

    unsigned before = picturesTaken();
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* pause = boxOnTop<MFPauseBox>();
    ASSERT_NE(pause, nullptr);
    record(before);
    measured(60);
    before = picturesTaken();
    press(buttonIn(pause, MFPauseBox::kTagContinue));
    record(before);
    measured(30);
    EXPECT_TRUE(over.empty()) << "the pause box:" << report(over);
    EXPECT_LE(taking.size(), 3u) << report(taking);

    over.clear();
    taking.clear();
    frame = 0;
    // Each frame from the result box's first on.
    const auto stepWatchingForTheResult = [&] {
        const unsigned taken = picturesTaken();
        step();
        if (boxOnTop<MFResultBox>()) record(taken);
    };
    for (int moves = 0; moves < 100 && !battle->session().decided(); ++moves) {
        for (int i = 0; i < 600 && !battle->isIdle() && !battle->session().decided(); ++i)
            stepWatchingForTheResult();
        if (!battle->session().decided() && !makeHintedMove(battle)) stepWatchingForTheResult();
    }
    ASSERT_TRUE(battle->session().won());
    while (frame < 4 * 60) // the win, the panel, the stars and the reward lines
        stepWatchingForTheResult();
    EXPECT_TRUE(over.empty()) << "the result box:" << report(over);
    // The held battle in the box's first frame (the battle and the dim drawn into it, then shown),
    // then the box each time it holds still for a few frames: each of those from a copy of the
    // held battle, with the box alone drawn over it.
    ASSERT_FALSE(taking.empty());
    EXPECT_EQ(taking.front().frame, 0) << "the battle is held from the box's first frame";
    EXPECT_LE(taking.size(), 16u) << report(taking);
    for (std::size_t i = 1; i < taking.size(); ++i)
        EXPECT_LE(taking[i].screens, 2.5) << "frame " << taking[i].frame;
    engine::Renderer::instance().setCountCoverage(false);
}

TEST_F(BattleFlow, AWonGatesAgainButtonPlaysItOnceMore) {
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    MFResultBox* result = winByMoves(battle);
    ASSERT_NE(result, nullptr);
    step(2 * 60); // the buttons are up
    press(buttonIn(result, MFResultBox::kTagAgain));
    gameMainLayer* replay = childOf<gameMainLayer>(NBFivethLayer::getInstance());
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->gateConf()->m_ID, 101);
    EXPECT_FALSE(replay->session().decided()) << "a fresh battle, not the won one";
    EXPECT_EQ(replay->session().fight().boss().life, replay->session().fight().boss().maxLife);
}

TEST_F(BattleFlow, ALostGateShowsTheLossBoxAndTheLossTips) {
    useBoss(100'000'000, 100'000'000); // its first blow is the last
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    for (int i = 0; i < 10 * 60 && !battle->session().decided(); ++i)
        step();
    ASSERT_TRUE(battle->session().decided());
    EXPECT_EQ(battle->session().lossReason(), battle::LossReason::HeroFell);
    step();
    MFResultBox* result = boxOnTop<MFResultBox>();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->boxKind(), MFResultBox::kWon);
    MFGameGuideLayer* tips = childOf<MFGameGuideLayer>(NBSeventhHalfLayer::getInstance());
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getKind(), static_cast<int>(GuideKind::AfterLoss));
    EXPECT_GE(std::count(host->calls.begin(), host->calls.end(), "showADD"), 1);
}

TEST_F(BattleFlow, TheSkillTileItemMakesASkillTileThatFiresUnderTheHerosBanner) {
    MFUtils::setDaojuNum(BattleHud::kSkillTileItem, 1);
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    MFSkillRun* banner = fireSkillTile(battle);
    ASSERT_NE(banner, nullptr) << "no skill banner";
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kSkillTileItem), 0);
    EXPECT_EQ(banner->getHeroId(), MFUtils::getFightHero());
}

// A skill run draws from the battle's sheet and its hero's banner sheet: once the boxes' sheet has
// left memory after the goals guide, the banner does not read its 8 MB again.
TEST_F(BattleFlow, ASkillRunReadsNoBoxesSheet) {
    MFUtils::setDaojuNum(BattleHud::kSkillTileItem, 1);
    gameMainLayer* battle = launchIntoGate101();
    ASSERT_NE(battle, nullptr);
    engine::SpriteFrame* boxFrame = engine::SpriteFrameCache::instance().pictureFrame("img/pause_bg.png");
    ASSERT_NE(boxFrame, nullptr);
    const engine::Texture2D* boxes = boxFrame->texture();
    engine::Director::instance().releaseUnusedPictures();
    step();
    ASSERT_FALSE(boxes->holdsPixels()) << "the guide's sheet did not leave";
    MFSkillRun* banner = fireSkillTile(battle);
    ASSERT_NE(banner, nullptr) << "no skill banner";
    int frames = 0;
    for (; frames < 120 && childOf<MFSkillRun>(NBFivethLayer::getInstance()); ++frames) {
        step();
        for (const engine::DrawBatch& batch : engine::Director::instance().drawList().batches())
            ASSERT_NE(batch.texture, boxes) << "frame " << frames << " of the banner";
    }
    EXPECT_GT(frames, 20) << "the banner was not up";
    EXPECT_FALSE(boxes->holdsPixels());
}

TEST_F(BattleFlow, AClaimedStarAwardIsPaidAndShownByTheRewardReveal) {
    for (int gate = 101; gate <= 104; ++gate) // a player with 12 stars
        MFUtils::setGateStar(gate, 3);
    MainMessionLayer* map = launchToMap();
    ASSERT_NE(map, nullptr);
    press(map->getChildByTag(MainMessionLayer::kStarAwardTag));
    MFBuyBox* awards = boxOnTop<MFBuyBox>();
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->getKind(), MFBuyBox::kAwards);
    step(40);
    ASSERT_FALSE(MFUtils::getLingqvById(1));
    press(buttonIn(awards->getList(), 1, 466));
    EXPECT_TRUE(MFUtils::getLingqvById(1));
    EXPECT_NE(childOf<MFgetBox>(NBSeventhHalfLayer::getInstance()), nullptr);
}

} // namespace
