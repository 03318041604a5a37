#pragma once
// Shared helpers of the board tests: boards from board-file text, a virtual clock, and
// running the board until it rests.
#include "battle/model/BoardFile.h"
#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

using namespace battle;

// No line anywhere; swapping (0,2) with (0,3) lines up three kind-0 tiles at the bottom left.
inline const std::string kLineBoard = R"(
0 1 2 3 4 5 0
2 3 4 5 0 1 2
4 5 0 1 2 3 4
0 1 2 3 4 5 0
2 3 4 5 0 1 2
4 5 1 4 2 3 4
0 0 3 0 4 5 1
)";

inline void useVirtualTime(uint64_t seed = 7) {
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
}

inline void advance(double seconds) {
    engine::Clock::instance().advance(seconds);
}

// A board placed from text; fails the test when the text does not parse.
inline std::unique_ptr<BoardModel> boardFromText(const std::string& text, bool chestGoal = false) {
    BoardFileError error;
    auto file = parseBoardFile(text, error);
    EXPECT_TRUE(file.has_value()) << error.line << ":" << error.column << " " << error.message;
    if (!file) return nullptr;
    file->layout.hasChest = chestGoal || file->layout.hasChest;
    auto model = std::make_unique<BoardModel>(file->layout);
    model->placeTiles(file->tiles, file->power);
    return model;
}

// Steps the board, jumping the clock to each animation's end, until the move has played out.
inline int settle(BoardModel& model, std::vector<BoardEvent>* log = nullptr, int maxSteps = 5000) {
    int steps = 0;
    for (; steps < maxSteps; ++steps) {
        model.step();
        if (log) log->insert(log->end(), model.events().begin(), model.events().end());
        model.clearEvents();
        if (model.isResting()) break;
        double now = engine::Clock::instance().monotonic();
        double next = model.nextChange();
        if (next > now) advance(next - now);
    }
    return steps;
}

inline int countOf(const std::vector<BoardEvent>& events, BoardEventType type) {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [type](const BoardEvent& e) { return e.type == type; }));
}

inline std::vector<int> cellsOf(const std::vector<BoardEvent>& events, BoardEventType type) {
    std::vector<int> cells;
    for (const BoardEvent& e : events)
        if (e.type == type) cells.push_back(e.cell);
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline bool hasSound(const std::vector<BoardEvent>& events, const std::string& name) {
    return std::any_of(events.begin(), events.end(), [&](const BoardEvent& e) {
        return e.type == BoardEventType::Sound && e.sound == name;
    });
}

// Three removable tiles of one plain kind next to each other in a row or a column.
inline bool hasReadyLine(const BoardModel& model) {
    auto same = [&](int a, int b) {
        const Tile& x = model.tileAt(a);
        const Tile& y = model.tileAt(b);
        return x.present() && y.present() && x.isCanRemove && y.isCanRemove && x.kind == y.kind && x.kind < 6;
    };
    for (int row = 0; row < kBoardHeight; ++row)
        for (int col = 0; col < kBoardWidth; ++col) {
            int i = indexOf(row, col);
            if (col + 2 < kBoardWidth && same(i, i + 1) && same(i + 1, i + 2)) return true;
            if (row + 2 < kBoardHeight && same(i, i + 7) && same(i + 7, i + 14)) return true;
        }
    return false;
}

} // namespace boardtest

namespace boardtest {

struct Put {
    int row, col; // row 0 at the bottom
    const char* token;
};

// A settled filler board of kinds 2..5 with one move in the top row, with `cells` put over it.
inline std::string boardText(const std::vector<Put>& cells) {
    std::vector<std::vector<std::string>> rows = {
        {"5", "5", "2", "5", "3", "2", "3"}, // row 6: swapping cells 2 and 3 makes a line
    };
    const std::vector<std::string> a = {"2", "3", "4", "5", "2", "3", "4"};
    const std::vector<std::string> b = {"3", "4", "5", "2", "3", "4", "5"};
    for (int row = 5; row >= 0; --row)
        rows.push_back(row % 2 ? b : a);
    for (const Put& put : cells)
        rows[6 - put.row][put.col] = put.token;
    std::string text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            text += row[i] + (i + 1 < row.size() ? " " : "\n");
    }
    return text;
}

} // namespace boardtest
