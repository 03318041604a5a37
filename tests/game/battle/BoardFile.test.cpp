/*
 * Checks the text form of a board in both directions, its JSON dump and the event trace. Broken
 * texts must be refused at an exact position, and a text with special tokens must read into the
 * expected cells and be written back. Text and dump list the top row first while the model counts
 * rows from the bottom, so the first line of tiles is row 6.
 */
#include "game/battle/BoardSupport.h"

#include "battle/model/TraceWriter.h"

#include <json/json.h>

#include <cstdio>
#include <sstream>

using namespace boardtest;

TEST(BoardFile, RefusesBadFilesWithLineAndColumn) {
    const std::string good = boardText({});
    struct Case {
        const char* name;
        std::string text;
        int line, column;
        const char* words;
    };
    std::string badKind = good;
    badKind.replace(good.find('\n') + 1 + 4, 1, "7"); // line 2, third token
    std::string badToken = good;
    badToken.replace(0, 1, "X");
    std::string shortRow = good;
    // A row is seven tokens and six spaces, 13 characters. Cutting two leaves 11, so the missing
    // token is reported at column 12, just past the end; adding two puts the eighth token at
    // column 15.
    shortRow.replace(good.find('\n') - 2, 2, ""); // line 1 loses its last token
    std::string longRow = good;
    longRow.insert(good.find('\n'), " 2");
    std::string badIce = good + "\n. . . . . . .\nI . . . . . .\n. . . . . . .\n. . . . . . .\n"
                                ". . . . . . .\n. . . . . . .\n. . . . . . Q\n";
    std::string iceOnHole = "# a hole in the corner\n. 2 3 4 5 2 3\n" + good.substr(good.find('\n') + 1) +
                            "\nI . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n"
                            ". . . . . . .\n. . . . . . .\n";
    // Positions count from 1. A bad number is reported where its digits start, as with H9 at
    // column 2, and a missing row at the line after the last one found. The power line may stand
    // before or after the tiles.
    const Case cases[] = {
        {"kind out of range", badKind, 2, 5, "outside 0..5"},
        {"unknown token", badToken, 1, 1, "unknown cell token"},
        {"short row", shortRow, 1, 12, "expected 7"},
        {"long row", longRow, 1, 15, "more than 7"},
        {"too few rows", good.substr(0, good.rfind('\n', good.size() - 2) + 1), 7, 1, "found 6 rows"},
        {"unknown ice token", badIce, 15, 13, "unknown ice token"},
        {"ice on a hole", iceOnHole, 10, 1, "no removable tile"},
        {"bad blast kind", "H9" + good.substr(1), 1, 2, "outside 0..5"},
        {"gauge past full", "power 121\n" + good, 1, 7, "outside 0..120"},
        {"gauge not a number", good + "power 3x\n", 8, 7, "outside 0..120"},
        {"gauge without a number", "power\n" + good, 1, 1, "one number"},
        {"second gauge line", "power 3\n" + good + "power 4\n", 9, 1, "second power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFileError error;
        EXPECT_FALSE(parseBoardFile(c.text, error).has_value());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.message.find(c.words), std::string::npos) << error.message;
    }
}

TEST(BoardFile, TokensReadBackAsTheyWereWritten) {
    useVirtualTime();
    const std::string text = "power 117\n"
                             "0 1 2 3 4 5 -\n"
                             ". T T3 C B S H2\n"
                             "V4 G5 0 1 2 3 4\n"
                             "5 0 1 2 3 4 5\n"
                             "0 1 2 3 4 5 0\n"
                             "1 2 3 4 5 0 1\n"
                             "2 3 4 5 0 1 2\n"
                             "\n"
                             ". . . . . . .\n"
                             ". . . . . . .\n"
                             "I . . . . . .\n"
                             ". . . . . . .\n"
                             ". . . . . . .\n"
                             ". . . . . . .\n"
                             ". . . . . . I\n";
    auto model = boardFromText(text);
    ASSERT_TRUE(model);
    struct Expect {
        int row, col, value, kind;
        DisplayMode mode;
    };
    // The dash is an ordinary cell (value 1) still without a tile, which is why needFill is true
    // below; the dot is a hole (value 0). T cells have value 2, and a bare T means kind 0.
    const Expect cells[] = {
        {6, 6, 1, kNoTile, DisplayMode::Normal},   {5, 0, 0, kNoTile, DisplayMode::Normal},
        {5, 1, 2, 0, DisplayMode::Thing},          {5, 2, 2, 3, DisplayMode::Thing},
        {5, 3, 1, kKindChest, DisplayMode::Chest}, {5, 4, 1, kKindBomb, DisplayMode::Bomb},
        {5, 5, 1, kKindSkill, DisplayMode::Skill}, {5, 6, 1, 2, DisplayMode::LineH},
        {4, 0, 1, 4, DisplayMode::LineV},          {4, 1, 1, 5, DisplayMode::TuanBomb},
    };
    for (const Expect& e : cells) {
        int i = indexOf(e.row, e.col);
        SCOPED_TRACE(i);
        EXPECT_EQ(model->cellValue(i), e.value);
        // An empty cell is compared as kNoTile, so the test does not depend on the kind stored in
        // it.
        EXPECT_EQ(model->tileAt(i).present() ? model->tileAt(i).kind : kNoTile, e.kind);
        EXPECT_EQ(model->tileAt(i).mode, e.mode);
    }
    EXPECT_TRUE(model->hasIce(indexOf(4, 0)));
    EXPECT_TRUE(model->hasIce(indexOf(0, 6)));
    EXPECT_TRUE(model->needFill());
    EXPECT_EQ(model->power(), 117);
    // The writer spells out the kind, so the bare T comes back as T0; the rest, power line and ice
    // included, must return unchanged.
    EXPECT_EQ(writeBoardFile(*model), std::string(text).replace(text.find("T "), 2, "T0 "));
}

TEST(BoardFile, DumpShowsRowsTopFirst) {
    useVirtualTime();
    // Two opposite corners are marked so that a dump with its rows upside down would fail.
    auto model = boardFromText(boardText({{6, 0, "."}, {0, 6, "B"}}));
    ASSERT_TRUE(model);
    Json::Value root;
    std::istringstream in(dumpBoardJson(*model));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr));
    EXPECT_EQ(root["cells"][0][0].asInt(), 0);
    EXPECT_EQ(root["kinds"][0][0].asInt(), kNoTile);
    EXPECT_EQ(root["kinds"][6][6].asInt(), kKindBomb);
    EXPECT_EQ(root["modes"][6][6].asInt(), static_cast<int>(DisplayMode::Bomb));
    EXPECT_EQ(root["ice"].size(), 7u);
    EXPECT_EQ(root["hash"].asUInt64(), model->stateHash());
}

TEST(BoardFile, TraceWritesOneJsonLinePerEventWithItsFrame) {
    useVirtualTime();
    // Three tiles of kind 0 side by side form a line, so the first step already explodes them.
    auto model = boardFromText(boardText({{0, 1, "0"}, {0, 2, "0"}, {0, 3, "0"}}));
    ASSERT_TRUE(model);
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    TraceWriter trace(out);
    model->step();
    trace.write(model->frame(), model->events());
    // open_memstream makes buffer and size valid only after a flush or close, so the stream is
    // closed before they are read. The caller then has to free the buffer.
    std::fclose(out);
    std::istringstream lines(std::string(buffer, size));
    std::free(buffer);
    std::string line;
    size_t count = 0;
    int exploding = 0;
    while (std::getline(lines, line)) {
        Json::Value value;
        std::istringstream in(line);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr)) << line;
        EXPECT_EQ(value["frame"].asInt(), 1);
        exploding += value["event"].asString() == "exploding";
        ++count;
    }
    // Nothing has cleared the events since the step, so their number is still the number of lines
    // expected.
    EXPECT_EQ(count, model->events().size());
    EXPECT_EQ(exploding, 3);
    EXPECT_FALSE(TraceWriter().enabled());
}
