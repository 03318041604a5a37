// The game on a disk that takes no writes, from the loading screen on: the saved diamonds are
// shown, the player is told once that progress cannot be saved, and nothing is moved aside.
#include "DiskFault.h"

#include "app/AppDelegate.h"
#include "overlays/MFToastBox.h"
#include "screens/LoginLayer.h"
#include "screens/MainLayer.h"
#include "screens/MenuGoldLayer.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "game/screens/ScreenFixture.h"

#include "engine/scene/LabelAtlas.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact, so comparing two reads compares the file byte for byte.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Searches `node` and then its descendants, stopping at the first match. The whole string must
// match, so a label reading 7770 does not count as 777, and visibility is not looked at.
bool showsText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<MFLabelTTF*>(node); label && label->getString() == text) return true;
    if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(node); atlas && atlas->getString() == text)
        return true;
    for (engine::Node* child : node->getChildren())
        if (showsText(child, text)) return true;
    return false;
}

// Looks only at the direct children of the seventh layer. The pointers are borrowed and must not
// be used after the layer has let its children go.
std::vector<MFToastBox*> toasts() {
    std::vector<MFToastBox*> found;
    for (engine::Node* child : NBSeventhLayer::getInstance()->getChildren())
        if (auto* toast = dynamic_cast<MFToastBox*>(child)) found.push_back(toast);
    return found;
}

struct Fault {
    const char* what;
    DiskFault fault;
};

// Starts each test from a store holding 777 diamonds. Whether a test sets its fault before or
// after launchAndStart decides whether opening the store or a later write meets it.
class CannotSave : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be passed on here
        // before the store is touched.
        if (IsSkipped()) return;
        engine::KeyValueStore saved;
        ASSERT_TRUE(saved.open(store.file()));
        saved.setInt("user_zhuanshi", 777);
    }
    void TearDown() override {
        // Runs after a failed assertion too, so the fault is lifted first and the rest of the
        // teardown meets a working disk.
        diskFault("", DiskFault::None);
        app.reset();
        ScreenFixture::TearDown();
    }
    // The game launched as the desktop host launches it, loaded, and its start button pressed.
    void launchAndStart() {
        app = std::make_unique<AppDelegate>(&LoginLayer::createScene);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step();
        LoginLayer* login = nullptr;
        for (engine::Node* child : director.getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<LoginLayer*>(child)) login = found;
        ASSERT_NE(login, nullptr);
        // Steps until the start button shows, at most 20 frames, so a loading screen that never
        // ends cannot hang the test.
        for (int i = 0; i < 20 && !login->getStartButton()->isVisible(); ++i)
            step();
        tap({320, 108});
        step();
        ASSERT_NE(dynamic_cast<MenuGoldLayer*>(NBFourthLayer::getInstance()->getChildren().front()), nullptr);
    }
    // The save as the next launch finds it: the game's store closed, `again` open on the file.
    void reopen(engine::KeyValueStore& again) {
        engine::KeyValueStore::instance().close();
        ASSERT_TRUE(again.open(store.file()));
    }
    // Lives as long as the game plays, as the host's does.
    std::unique_ptr<AppDelegate> app;
};

TEST_F(CannotSave, ThePlayerIsToldOnceAndSeesTheSavedDiamonds) {
    for (const Fault& c :
         {Fault{"full disk", DiskFault::Full}, Fault{"read-only folder", DiskFault::ReadOnlyFolder}}) {
        SCOPED_TRACE(c.what);
        engine::KeyValueStore::instance().close();
        const std::string before = readAll(store.file());
        diskFault(store.directory(), c.fault);
        launchAndStart();
        ASSERT_EQ(toasts().size(), 1u);
        EXPECT_TRUE(showsText(toasts().front(), MFUtils::getStringBykey("f_cannotSave")));
        // Guards the check above, which an empty text could satisfy through an empty label.
        EXPECT_FALSE(MFUtils::getStringBykey("f_cannotSave").empty());
        EXPECT_TRUE(showsText(NBFourthLayer::getInstance(), "777"));
        // Coming back to the main screen (after a battle) tells no more.
        MFToastBox* told = toasts().front();
        director.replaceScene(MainLayer::createScene());
        step();
        EXPECT_EQ(toasts(), std::vector<MFToastBox*>{told});
        // Clears the toast so the next round counts from zero; `told` must not be used after this.
        NBSeventhLayer::getInstance()->removeAllChildrenWithCleanup(true);
        MFUtils::setZhuangshi(700);
        EXPECT_EQ(readAll(store.file()), before);

        diskFault("", DiskFault::None);
        // The first write after the fault is lifted brings the 700 refused earlier with it, so the
        // reopened file holds both 700 and 3.
        MFUtils::setAixing(3);
        engine::KeyValueStore again;
        ASSERT_NO_FATAL_FAILURE(reopen(again));
        EXPECT_EQ(again.getInt("user_zhuanshi"), 700);
        EXPECT_EQ(again.getInt("user_aixing"), 3);
        // The next round uses the same file and looks for 777 again.
        again.setInt("user_zhuanshi", 777);
        for (const auto& e : fs::directory_iterator(store.directory()))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    }
}

// The counterpart without a fault: it shows that launching alone raises no toast.
TEST_F(CannotSave, AStoreThatSavesTellsNothing) {
    launchAndStart();
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(showsText(NBFourthLayer::getInstance(), "777"));
}

// The disk fills while the player plays: told once, at the frame after the write; the
// progress of the session reaches the file once there is room.
TEST_F(CannotSave, ADiskThatFillsDuringPlayIsToldOnceAndLosesNothing) {
    launchAndStart();
    ASSERT_TRUE(toasts().empty());
    diskFault(store.directory(), DiskFault::Full);
    MFUtils::setZhuangshi(700);
    EXPECT_TRUE(toasts().empty());
    step();
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_TRUE(showsText(toasts().front(), MFUtils::getStringBykey("f_cannotSave")));
    // Neither a second refused write nor a return to the main screen may add a toast; the count
    // stays at 1.
    MFUtils::setAixing(3);
    step();
    director.replaceScene(MainLayer::createScene());
    step();
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_TRUE(showsText(NBFourthLayer::getInstance(), "700"));

    diskFault("", DiskFault::None);
    // The first write with room again takes the 3 kept in memory with it, while 690 replaces the
    // 700 that never reached the file.
    MFUtils::setZhuangshi(690);
    engine::KeyValueStore again;
    ASSERT_NO_FATAL_FAILURE(reopen(again));
    EXPECT_EQ(again.getInt("user_zhuanshi"), 690);
    EXPECT_EQ(again.getInt("user_aixing"), 3);
}

// The desktop game itself on a full disk, the disk library preloaded: it starts, plays and
// leaves the save as it found it.
TEST(CannotSaveGame, TheDesktopGameOnAFullDiskLeavesTheSaveAlone) {
    const char* res = std::getenv("TARROWIND_RES");
    const std::string library = DISKFAULT_LIBRARY;
    if (!res) GTEST_SKIP() << "needs the pack";
    const fs::path game = fs::path(res).parent_path() / "tarrowind";
    if (!fs::exists(game)) GTEST_SKIP() << "no tarrowind beside the pack";
    std::string pattern = (fs::temp_directory_path() / "tarrowind-full-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        engine::KeyValueStore saved;
        ASSERT_TRUE(saved.open((dir / "save" / engine::KeyValueStore::kFileName).string()));
        saved.setInt("user_zhuanshi", 777);
    }
    const fs::path file = dir / "save" / engine::KeyValueStore::kFileName;
    const std::string before = readAll(file);
    // The press and release hit the same point launchAndStart taps. The temporary stream closes at
    // the end of the statement, so the file is complete before the game reads it.
    std::ofstream(dir / "input.txt") << "40 down 0 320 108\n41 up 0 320 108\n";
    for (int launch = 0; launch < 2; ++launch) {
        // The fault covers only the save folder, so the log beside it can still be written. The
        // sanitizer option turns off AddressSanitizer's check that its runtime is loaded first,
        // which a preloaded library would fail.
        const std::string command =
            "DISKFAULT_DIR=" + (dir / "save").string() +
            " DISKFAULT_MODE=full ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + library + " " +
            game.string() + " --headless --frames 90 --save " + (dir / "save").string() + " --input " +
            (dir / "input.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(dir / "log.txt");
        // An exit code of 0 would also come from a run the fault never reached; this line in the
        // log shows that it did.
        EXPECT_NE(readAll(dir / "log.txt").find("cannot be written"), std::string::npos)
            << readAll(dir / "log.txt");
    }
    EXPECT_EQ(readAll(file), before);
    for (const auto& e : fs::directory_iterator(dir / "save"))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    fs::remove_all(dir);
}

} // namespace
