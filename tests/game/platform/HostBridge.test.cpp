/*
 * Checks that the language texts ask the installed host for their code and that a session restart
 * drops host and language together. Both tests write the Traditional Chinese table and install a
 * recording host answering zh-TW before they fetch the text list.
 */
#include "core/GameSession.h"
#include "data/XYLanguageConfList.h"
#include "game/ConfFiles.h"
#include "game/FreshStore.h"
#include "platform/RecordingHostBridge.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(HostBridge, TheLanguageTextTakesItsCodeFromTheInstalledHost) {
    FreshStore fresh;
    ConfFiles conf(fresh.directory());
    conf.write("conf/language_font_tw.txt", R"({"ok": "好"})");
    auto bridge = std::make_unique<RecordingHostBridge>();
    bridge->language = "zh-TW";
    // Ownership moves to HostBridge, so this plain pointer is kept to read the recorded calls. It
    // must not be used after the instance is replaced.
    RecordingHostBridge* host = bridge.get();
    HostBridge::setInstance(std::move(bridge));
    XYLanguageConfList* texts = XYLanguageConfList::getInstance();
    EXPECT_EQ(texts->getLanType(), XYLanguageConfList::kTraditionalChinese);
    EXPECT_EQ(texts->getString("ok"), "好");
    // Two questions to the list cost one call to the host: the code is kept after the first.
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "getCurrentLanguage"), 1);
    HostBridge::setInstance(nullptr);
}

// A new session keeps neither the host nor the language source of the one before.
TEST(HostBridge, ANewSessionStartsWithoutTheHostOfTheOneBefore) {
    FreshStore fresh;
    ConfFiles conf(fresh.directory());
    conf.write("conf/language_font_tw.txt", R"({"ok": "好"})");
    auto bridge = std::make_unique<RecordingHostBridge>();
    bridge->language = "zh-TW";
    bridge->points = 7;
    HostBridge::setInstance(std::move(bridge));
    ASSERT_EQ(HostBridge::instance().getPoint(), 7);
    GameSession::restart();
    // With no host installed the points fall from 7 to 0 and the code is empty, which the new text
    // list takes as English.
    EXPECT_EQ(HostBridge::instance().getPoint(), 0);
    EXPECT_EQ(HostBridge::instance().getCurrentLanguage(), "");
    EXPECT_EQ(XYLanguageConfList::getInstance()->getLanType(), XYLanguageConfList::kEnglish);
}

} // namespace
