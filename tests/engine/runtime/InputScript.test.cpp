/*
 * Parses short text scripts and checks both outcomes: an event list ordered by frame, or a falsy
 * result with a message in the caller's error string. A script line is a frame number, an event
 * word and that word's arguments; blank lines and text after # add nothing.
 */
#include "engine/runtime/InputScript.h"

#include <gtest/gtest.h>

using engine::InputEvent;
using engine::InputScript;

TEST(InputScript, ParsesEveryEventAndSortsByFrameKeepingFileOrder) {
    std::string error;
    auto script = InputScript::parse("# a tap, then back\n"
                                     "20 up 1 10.5 -3\n"
                                     "10 down 1 10 20   # finger one\n"
                                     "20 move 1 11 20\n"
                                     "\n"
                                     "30 back\n"
                                     "31 background\n"
                                     "32 foreground\n"
                                     "40 screenshot shots/a.png\n"
                                     "41 contextloss\n"
                                     "42 relaunch\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // Eleven lines less the comment and the blank one leave nine events. This asserts, because the
    // fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(script->events.size(), 9u);
    EXPECT_EQ(script->events[0].kind, InputEvent::Kind::Down);
    EXPECT_EQ(script->events[0].point, (engine::Vec2{10, 20}));
    EXPECT_EQ(script->events[1].kind, InputEvent::Kind::Up); // same frame: file order kept
    EXPECT_EQ(script->events[1].point, (engine::Vec2{10.5f, -3}));
    EXPECT_EQ(script->events[2].kind, InputEvent::Kind::Move);
    // Six events come before frame 40: down, up, move, back, background and foreground, so the
    // screenshot is at index 6.
    EXPECT_EQ(script->events[6].path, "shots/a.png");
    EXPECT_EQ(script->events[7].kind, InputEvent::Kind::ContextLoss);
    EXPECT_EQ(script->events[8].kind, InputEvent::Kind::Relaunch);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 down 0 1 2\nx down 0 1 2\n", "line 2: frame number expected, got 'x'"},
        {"5 jump\n", "line 1: unknown event 'jump'"},
        {"5 down 0 1\n", "line 1: down needs: finger x y"},
        {"5 down -1 1 2\n", "line 1: bad finger '-1'"},
        {"5 move 0 1 nan\n", "line 1: bad coordinates"},
        {"5 back now\n", "line 1: back takes no arguments"},
        {"5 screenshot\n", "line 1: screenshot needs one file name"},
        {"-3 back\n", "line 1: frame number expected, got '-3'"},
    };
    for (const auto& c : cases) {
        // A fresh string per case, so a message left by the case before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
