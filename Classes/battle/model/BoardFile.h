#pragma once
// The board file of `--board FILE` and the JSON dump of `--dump-board`.
// Seven lines of seven tokens, the top row first; an optional second block of seven lines
// gives the ice; a line `power N` fills the rampage gauge. Tokens are listed in
// Classes/battle/model/README.md.
#include "battle/model/BoardModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace battle {

struct BoardFile {
    BoardLayout layout; // change 6; hasChest when a chest token appears
    BoardTiles tiles;
    int power = 0; // the rampage gauge, 0 .. BoardModel::kRampagePower
};

struct BoardFileError {
    int line = 0;   // 1-based
    int column = 0; // 1-based
    std::string message;
};

// Parses board text; on failure returns nothing and fills `error` with where and why.
std::optional<BoardFile> parseBoardFile(std::string_view text, BoardFileError& error);
// Reads and parses a file through the engine's file utilities; on failure `error` says why (line
// 0 when the file cannot be read) and the caller tells it once.
std::optional<BoardFile> loadBoardFile(const std::string& path, BoardFileError& error);
// The board as board-file text, so a dumped position can be loaded again.
std::string writeBoardFile(const BoardModel& model);
// One JSON object: rows top first of cell values, ice flags, kinds (-1 none) and display modes.
std::string dumpBoardJson(const BoardModel& model);

} // namespace battle
