/*
 * Checks that a notification centre stays correct when handlers change the observer list during a
 * post, and that an observer has one handler per name. Observers are identified by address, so
 * plain ints serve as keys.
 */
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersWhilePosting) {
    NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    center.addObserver(&a, "GATE_DATA_CHANGE", [&] {
        calls.push_back("a");
        center.removeObserver(&a, "GATE_DATA_CHANGE");
        // b registered after a, so its turn is still to come when it is removed.
        center.removeAllObservers(&b);
        center.addObserver(&c, "GATE_DATA_CHANGE", [&] { calls.push_back("c"); });
    });
    center.addObserver(&b, "GATE_DATA_CHANGE", [&] { calls.push_back("b"); });
    center.addObserver(&b, "OTHER", [&] { calls.push_back("other"); });
    center.post("GATE_DATA_CHANGE");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"})); // b was removed mid-post, c joined after it began
    calls.clear();
    center.post("GATE_DATA_CHANGE");
    // a removed itself in the first post, which leaves c as the one observer.
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
    EXPECT_EQ(center.observerCount("OTHER"), 0u);
}

TEST(NotificationCenter, AddingTwiceReplacesTheHandler) {
    NotificationCenter center;
    int hits = 0, key = 0;
    center.addObserver(&key, "HERO_UP", [&] { hits += 1; });
    center.addObserver(&key, "HERO_UP", [&] { hits += 10; });
    center.post("HERO_UP");
    EXPECT_EQ(hits, 10);
}
