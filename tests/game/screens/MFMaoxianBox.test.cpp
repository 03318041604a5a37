/*
 * Checks the adventure sea: the page it opens on, how pages turn, which rows react and what their
 * reward lines show. Gates are numbered from 40001, ten to a page over fourteen pages, and a row
 * depends on both the open flag in the store and the gate's entry in the table. The fixture notes
 * toasts but lets real battles and goals boxes be built, so a tap can be followed into the layer
 * where its result appears. Flags and table are set before open; a box already open is told of new
 * flags by a notification.
 */
#include "screens/MFMaoxianBox.h"

#include "../PortsDouble.h"
#include "../StackFixture.h"

#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "overlays/MFRenwuBox.h"
#include "shell/MFButton.h"
#include "shell/XYCLayer.h"
#include "shell/XYListView.h"
#include "shell/XYScrollView.h"

#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The game's screens, with the toasts noted instead of shown.
class SeaScreens final : public ScreenPortsDouble {
  public:
    // Goals and battles come from the real ports, so taps lead to real nodes. What is not
    // overridden here stays with the double.
    engine::Node* gateGoals(const MFGateConf* gate) override { return m_game.gateGoals(gate); }
    engine::Node* battle(const MFGateConf* gate) override { return m_game.battle(gate); }

  private:
    GamePorts m_game;
};

class AdventureSea : public StackFixture {
  protected:
    SeaScreens seaScreens;
    // Refers to a member of seaScreens and is declared after it, because members are initialised
    // in the order of declaration.
    std::vector<std::pair<std::string, int>>& shownToasts = seaScreens.toasts;

    void SetUp() override {
        StackFixture::SetUp();
        // The base may have skipped the test before its set-up was complete, so the wiring below
        // must not go ahead then.
        if (IsSkipped()) return;
        GameSession::current().wire({ports, seaScreens});
    }

    // The battles in the battle layer (its goals guide stands beside one).
    static std::vector<gameMainLayer*> battles() { return all<gameMainLayer>(NBFivethLayer::getInstance()); }

    // The pack with this adventure-gate file instead of its own.
    void useSeaFile(const std::string& json) const {
        // Builds a second resource root inside the store's directory from links to the pack. The
        // gate file is left out of the links because writing through one would change the pack
        // itself. Call this before the box is created, so that the box meets the replaced table.
        const fs::path pack = std::getenv("TARROWIND_RES");
        const fs::path root = fs::path(store.directory()) / "res";
        fs::create_directories(root / "conf");
        fs::create_directory_symlink(pack / "w640", root / "w640");
        for (const auto& file : fs::directory_iterator(pack / "conf"))
            if (file.path().filename() != "MaoxianGate.txt")
                fs::create_symlink(file.path(), root / "conf" / file.path().filename());
        // The temporary stream closes at the end of this statement, so the table is complete
        // before the resource root points to it.
        std::ofstream(root / "conf/MaoxianGate.txt") << json;
        engine::FileUtils::instance().setResourceRoot(root.string());
    }
    // Opens the first gates in a row, so 12 means 40001 to 40012. It closes none, so a smaller
    // count on a later call changes nothing.
    static void openGates(int count) {
        for (int i = 0; i < count; ++i)
            MFUtils::setMaoxianGateOpen(MFMaoxianBox::kFirstGate + i, true);
    }
    MFMaoxianBox* open() {
        MFMaoxianBox* box = MFMaoxianBox::create(5);
        EXPECT_NE(box, nullptr);
        if (box) NBFourthHalfLayer::getInstance()->addChild(box);
        step(40); // the entrance is over
        return box;
    }
    // Each row button of the shown page by gate ID: goals button and play button enabled.
    static std::map<int, std::pair<bool, bool>> rows(const MFMaoxianBox* box) {
        std::map<int, std::pair<bool, bool>> out;
        // Both buttons of a row carry the gate ID as their tag, while the page and close buttons
        // have lower tags and drop out here. The x position tells the two apart: the goals button
        // is left of 200, the play button right of it.
        for (MFButton* b : all<MFButton>(box->getList()))
            if (b->getTag() >= MFMaoxianBox::kFirstGate) {
                auto& entry = out[b->getTag()];
                (b->getPosition().x < 200 ? entry.first : entry.second) = b->isEnabled();
            }
        return out;
    }
    static MFButton* rowButton(const MFMaoxianBox* box, int gateId, bool play) {
        // Gives null for a gate that is not on the shown page, since the list holds only that
        // page's rows.
        for (MFButton* b : all<MFButton>(box->getList()))
            if (b->getTag() == gateId && (b->getPosition().x > 200) == play) return b;
        return nullptr;
    }
    static MFButton* pageButton(const MFMaoxianBox* box, int tag) {
        for (MFButton* b : all<MFButton>(box->getList()))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
    // Scrolls to the page controls under the rows, then taps one.
    void turnPage(const MFMaoxianBox* box, int tag) {
        // The scroll comes first because it moves the button, and the tap needs the position the
        // button has afterwards.
        box->getList()->getScoll()->setContentOffset({0, 0});
        tap(centre(pageButton(box, tag)));
    }
    static engine::Vec2 centre(const engine::Node* node) {
        return node->convertToWorldSpace(
            {node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    // Compares whole texts, so a search for 1 is not satisfied by 1/14 or 11.
    static bool hasText(const engine::Node* root, const std::string& text) {
        for (const std::string& shown : texts(root))
            if (shown == text) return true;
        return false;
    }
};

TEST_F(AdventureSea, OpensOnThePageOfTheFirstLockedGate) {
    struct Case {
        int open;
        int page;
        int firstShown;
        int playable; // rows of the page that can be played
        const char* label;
    };
    // The page is the index of the first locked gate divided by ten. With 10 open that gate is
    // 40011, so index 10 gives page 1 with no playable row; with 12 open the same page has two.
    // With 139 open the last page has nine. When all 140 are open no gate is locked, and the box
    // stays on the last page, 13.
    const Case cases[] = {
        {1, 0, 1, 1, "1/14"},       {10, 1, 11, 0, "2/14"},      {12, 1, 11, 2, "2/14"},
        {139, 13, 131, 9, "14/14"}, {140, 13, 131, 10, "14/14"},
    };
    for (const Case& c : cases) {
        // openGates only opens, so all gates are closed first and each case has exactly its own
        // count.
        for (int id = MFMaoxianBox::kFirstGate; id < MFMaoxianBox::kFirstGate + MFMaoxianBox::kGateCount;
             ++id)
            MFUtils::setMaoxianGateOpen(id, false);
        openGates(c.open);
        EXPECT_EQ(MFMaoxianBox::currentPage(), c.page) << c.open;
        MFMaoxianBox* box = open();
        EXPECT_EQ(box->getPage(), c.page) << c.open;
        const auto shown = rows(box);
        // Ten different gate IDs are expected on the page. Stopping here otherwise also protects
        // the read of the first entry below.
        ASSERT_EQ(shown.size(), 10u) << c.open;
        EXPECT_EQ(shown.begin()->first, 40000 + c.firstShown) << c.open;
        int playable = 0;
        for (const auto& [id, buttons] : shown) {
            EXPECT_EQ(buttons.first, buttons.second) << id << ": goals and play open and lock together";
            playable += buttons.second;
            EXPECT_EQ(buttons.second, id < MFMaoxianBox::kFirstGate + c.open) << id;
        }
        EXPECT_EQ(playable, c.playable) << c.open;
        EXPECT_TRUE(hasText(box, c.label)) << c.open;
        // Gates open in a row from the first, so the top row is open whenever the page has a
        // playable row at all.
        EXPECT_EQ(hasText(box, std::to_string(c.firstShown)), c.playable > 0)
            << "only an open gate shows its number";
        // A row's touch priority depends on its state, so a locked button takes another place in
        // the touch order than an open one.
        EXPECT_EQ(rowButton(box, 40000 + c.firstShown, true)->getTouchPriority(),
                  c.playable ? MFMaoxianBox::kRowPriority : MFMaoxianBox::kLockedPriority);
        // Leaves the layer empty, so the next case's box is the only one there.
        NBFourthHalfLayer::getInstance()->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(AdventureSea, PagesTurnWithinTheFourteenAndToastPastEitherEnd) {
    openGates(1);
    MFMaoxianBox* box = open();
    // Already on page 0, so the page stays as it is and only a toast tells the player.
    turnPage(box, MFMaoxianBox::kTagPrevious);
    EXPECT_EQ(box->getPage(), 0);
    ASSERT_EQ(shownToasts.size(), 1u);
    EXPECT_EQ(shownToasts[0], std::make_pair(MFUtils::getStringBykey("f_firstPage"), 1));
    // Thirteen turns lead from page 0 to page 13. Page 3, for example, must begin with gate 40001
    // + 30 = 40031.
    for (int page = 1; page <= MFMaoxianBox::kLastPage; ++page) {
        turnPage(box, MFMaoxianBox::kTagNext);
        EXPECT_EQ(box->getPage(), page);
        EXPECT_EQ(rows(box).begin()->first, 40001 + 10 * page);
    }
    EXPECT_TRUE(hasText(box, "14/14"));
    // Still the single toast from the start: turning within the range shows none.
    EXPECT_EQ(shownToasts.size(), 1u);
    turnPage(box, MFMaoxianBox::kTagNext);
    EXPECT_EQ(box->getPage(), MFMaoxianBox::kLastPage);
    ASSERT_EQ(shownToasts.size(), 2u);
    EXPECT_EQ(shownToasts[1], std::make_pair(MFUtils::getStringBykey("f_lastPage"), 1));
    // If both texts were the same, the two toast checks could not tell one message from the other.
    EXPECT_NE(MFUtils::getStringBykey("f_lastPage"), MFUtils::getStringBykey("f_firstPage"));
}

TEST_F(AdventureSea, ANewlyOpenedGateTurnsToItsPageAndAClosedSeaHearsNothing) {
    openGates(1);
    MFMaoxianBox* box = open();
    turnPage(box, MFMaoxianBox::kTagNext);
    turnPage(box, MFMaoxianBox::kTagNext);
    // With 25 open the first locked gate is 40026 at index 25, so its page is 25 / 10 = 2. The
    // flags are only stored here; the notification posted next is what tells the open box.
    openGates(25);
    engine::NotificationCenter::instance().post("GATE_GATE_MAOXIAN_DATA_NEW");
    EXPECT_EQ(box->getPage(), 2);
    EXPECT_TRUE(rows(box).at(40025).second);
    EXPECT_FALSE(rows(box).at(40026).second);

    tap(centre(all<MFButton>(box).front())); // the close button
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 0u);
    // A frame passes so that the removed box can be freed. If it were still registered, the next
    // post would call into a dead object.
    step();
    engine::NotificationCenter::instance().post("GATE_GATE_MAOXIAN_DATA_NEW"); // reaches nothing freed
}

TEST_F(AdventureSea, PlayingAnOpenGateStartsItsBattleWithoutPowerAndClosesTheSea) {
    openGates(12);
    // Zero before the battle and zero after it: starting an adventure gate neither needs any of
    // this nor takes it.
    MFUtils::setAixing(0);
    MFMaoxianBox* box = open();
    // With 12 open the box shows gates 40011 to 40020, so the locked 40013 and the open 40012 are
    // on the same page.
    tap(centre(rowButton(box, 40013, true))); // locked: nothing
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 1u);

    tap(centre(rowButton(box, 40012, true)));
    ASSERT_EQ(battles().size(), 1u);
    gameMainLayer* battle = battles()[0];
    EXPECT_EQ(battle->gateConf()->m_ID, 40012);
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(MFUtils::getAixing(), 0);
    // Lets the battle run for two frames now that the box which started it is gone.
    step(2);
}

TEST_F(AdventureSea, TwoPlayButtonsReleasedInOneFrameStartOneBattle) {
    openGates(2);
    MFMaoxianBox* box = open();
    // Both positions are read before any touch, because the first release closes the box and its
    // buttons with it.
    const engine::Vec2 first = centre(rowButton(box, 40001, true));
    const engine::Vec2 second = centre(rowButton(box, 40002, true));
    touch(engine::TouchPhase::Began, first, 0);
    touch(engine::TouchPhase::Began, second, 1);
    // Both buttons are held when the first finger lifts. That release starts 40001 and closes the
    // sea, so the second must not start 40002 on top of it.
    touch(engine::TouchPhase::Ended, first, 0);
    touch(engine::TouchPhase::Ended, second, 1);
    step(2);
    ASSERT_EQ(battles().size(), 1u);
    EXPECT_EQ(battles()[0]->gateConf()->m_ID, 40001);
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(AdventureSea, TheGoalsButtonOfAnOpenGateShowsItsGoals) {
    openGates(2);
    MFMaoxianBox* box = open();
    // The false picks the goals button of the row. Gate 40003 is on the shown page but not open,
    // so no goals box may appear.
    tap(centre(rowButton(box, 40003, false))); // locked
    EXPECT_EQ(all<MFRenwuBox>(NBSeventhLayer::getInstance()).size(), 0u);
    tap(centre(rowButton(box, 40002, false)));
    EXPECT_EQ(all<MFRenwuBox>(NBSeventhLayer::getInstance()).size(), 1u);
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 1u) << "the sea stays under the goals";
}

TEST_F(AdventureSea, GatesMissingFromTheTableShowLockedAndDoNothing) {
    // An empty gate file leaves the table without entries, so the open flags set next have no gate
    // to belong to.
    useSeaFile("");
    openGates(3); // open in the store, yet unknown to the table
    MFMaoxianBox* box = open();
    EXPECT_EQ(box->getPage(), 0);
    EXPECT_TRUE(hasText(box, "1/14"));
    for (const auto& [id, buttons] : rows(box))
        EXPECT_FALSE(buttons.first || buttons.second) << id;
    // Even a direct press does nothing.
    box->buyThing(rowButton(box, 40001, true));
    // A direct call passes by the disabled button, so both handlers have to notice the missing
    // gate themselves.
    box->thingIntro(rowButton(box, 40001, false));
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBSeventhLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBFourthHalfLayer::getInstance()->getChildrenCount(), 1u);
}

TEST_F(AdventureSea, ARewardShowsItsFirstKindAndAnUnknownItemOnlyItsNumber) {
    // The first reward found is the one shown, with addZhuanshi before addBeili before the item:
    // 40001 shows 5 and not 110, and 40002 shows 110 and not its item. Item 6099 is unknown and
    // leaves only its number, 4, while 40004 has no reward line to fill.
    useSeaFile(R"({"gates": [
        {"ID": 40001, "gateType": 2, "addZhuanshi": 5, "addBeili": 110},
        {"ID": 40002, "gateType": 2, "addBeili": 110, "awardDaojuId": 6000, "awardDaojuNum": 1},
        {"ID": 40003, "gateType": 2, "awardDaojuId": 6099, "awardDaojuNum": 4},
        {"ID": 40004, "gateType": 2},
        {"ID": 40005, "gateType": 2, "awardDaojuId": 6002, "awardDaojuNum": 1}]})");
    openGates(5);
    MFMaoxianBox* box = open();
    const std::vector<engine::Node*>& entries = box->getList()->getContainer()->getChildren();
    // Ten rows and one entry for the page controls below them. The entry at k is the row of gate
    // 40001 + k.
    ASSERT_EQ(entries.size(), 11u);
    // The number on the reward line after its caption and icon; none without a reward.
    const std::vector<std::string> rewards[] = {{"5"}, {"110"}, {"4"}, {}, {"1"}};
    const std::string caption = MFUtils::getStringBykey("f_award");
    for (int k = 0; k < 5; ++k) {
        std::vector<std::string> shown;
        // Labels of the reward line are recognised by y being exactly 48, so moving that line in
        // the box means changing the number here and in the loop below.
        for (const MFLabelTTF* label : all<MFLabelTTF>(entries[k]))
            if (label->getPosition().y == 48 && label->getString() != caption)
                shown.push_back(label->getString());
        EXPECT_EQ(shown, rewards[k]) << k;
    }
    // The reward icons on that line, between the caption and the number: diamonds, bailey,
    // and no picture for the unknown item.
    // Caption, icon and number side by side, none over the next, also for an item's wider picture.
    size_t icons[5] = {};
    for (int k = 0; k < 5; ++k) {
        // A label's x is its left edge, a sprite's x its middle. A caption at 200 that is 50 wide
        // ends at 250; an icon at 270 with half width 20 covers 250 to 290, so the number has to
        // start at 290 or later.
        float captionEnd = 0, iconStart = 0, iconEnd = 0, numberStart = 0;
        for (const MFLabelTTF* label : all<MFLabelTTF>(entries[k])) {
            if (label->getPosition().y != 48) continue;
            const float width = label->getContentSize().width * label->getScaleX();
            if (label->getString() == caption)
                captionEnd = label->getPosition().x + width;
            else
                numberStart = label->getPosition().x;
        }
        // The limit of 230 leaves out pictures further left on the same line, and the parent check
        // leaves out sprites that belong to a label.
        for (const engine::Sprite* sprite : all<engine::Sprite>(entries[k]))
            if (sprite->getPosition().y == 48 && sprite->getPosition().x >= 230 &&
                !dynamic_cast<const MFLabelTTF*>(sprite->getParent())) {
                ++icons[k];
                const float half = sprite->getContentSize().width * sprite->getScaleX() / 2;
                iconStart = sprite->getPosition().x - half;
                iconEnd = sprite->getPosition().x + half;
            }
        // Without an icon its edges are still 0 and the comparison with the caption would fail, as
        // for gate 40003, which has a number but no picture.
        if (icons[k] == 0) continue;
        EXPECT_GE(iconStart, captionEnd) << k;
        EXPECT_GE(numberStart, iconEnd) << k;
    }
    // The counts fit the rewards above: one icon each for 40001, 40002 and the known item of
    // 40005, none for the unknown item or the missing reward.
    EXPECT_EQ(std::vector<size_t>(icons, icons + 5), (std::vector<size_t>{1, 1, 0, 0, 1}));
}

} // namespace
