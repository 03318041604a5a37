/*
 * Turns board text into a BoardFile and a live board back into text or JSON. Parsing cuts the text
 * into lines of tokens that remember where they stood, lifts out the power line, and then reads 7
 * tile rows and perhaps 7 ice rows; the first problem fills the error and ends the parse with
 * nothing returned. Parsed entries keep the file's order, top row first, which BoardModel expects
 * and flips itself, whereas the writers walk the model from its highest row down to get the same
 * picture.
 */
#include "battle/model/BoardFile.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace battle {
namespace {

// The text is a view into the caller's string, so tokens are valid only while that string lives.
struct Token {
    std::string_view text;
    int column;
};

struct Line {
    int number;
    std::vector<Token> tokens;
};

// Splits text into its non-blank lines; `#` starts a comment.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // Blank and comment lines are counted as well, so an error names the line an editor shows.
        ++number;
        Line line{number, {}};
        size_t i = 0;
        while (i < raw.size() && raw[i] != '#') {
            // The cast is needed because isspace() is undefined for negative char values. A
            // carriage return counts as a space, so files with Windows line ends parse.
            if (std::isspace(static_cast<unsigned char>(raw[i]))) {
                ++i;
                continue;
            }
            // A token also ends at #, so '3#x' gives the token 3.
            size_t j = i;
            while (j < raw.size() && raw[j] != '#' && !std::isspace(static_cast<unsigned char>(raw[j])))
                ++j;
            line.tokens.push_back({raw.substr(i, j - i), static_cast<int>(i) + 1});
            i = j;
        }
        if (!line.tokens.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// Returns false every time, so a reader can report and leave in one statement.
bool fail(BoardFileError& error, int line, int column, std::string message) {
    error = {line, column, std::move(message)};
    return false;
}

// One cell token: value, kind and mode of the cell (entry = record order, top row first).
bool readCell(const Token& token, int lineNumber, BoardFile& board, int entry, BoardFileError& error) {
    std::string_view t = token.text;
    auto plainKind = [&](char c, int& kind) {
        if (c < '0' || c > '9') return false;
        kind = c - '0';
        return true;
    };
    int kind = 0;
    board.layout.fillV[entry] = kCellOrdinary;
    // Digits 6 to 9 get the range message; a longer number such as 12 falls through to the
    // unknown-token error.
    if (t.size() == 1 && plainKind(t[0], kind)) {
        if (kind > 5)
            return fail(error, lineNumber, token.column, "tile kind " + std::string(t) + " outside 0..5");
        board.tiles.kinds[entry] = kind;
        return true;
    }
    if (t == ".") {
        board.layout.fillV[entry] = kCellHole;
        return true;
    }
    if (t == "-") return true; // an ordinary cell waiting for a tile
    if (t == "C" || t == "B" || t == "S") {
        // The 0 only marks the cell as filled; BoardModel::setDisplayMode() puts in the kind that
        // belongs to the mode.
        board.tiles.kinds[entry] = 0;
        board.tiles.modes[entry] = t == "C"   ? DisplayMode::Chest
                                   : t == "B" ? DisplayMode::Bomb
                                              : DisplayMode::Skill;
        if (t == "C") board.layout.hasChest = true;
        return true;
    }
    char lead = t.empty() ? '\0' : t[0];
    // T may stand alone and then has kind 0; H, V and G need their digit. In H7 the error column
    // points at the 7, one past the token's start.
    if ((lead == 'T' && t.size() <= 2) || ((lead == 'H' || lead == 'V' || lead == 'G') && t.size() == 2)) {
        if (t.size() == 2 && (!plainKind(t[1], kind) || kind > 5))
            return fail(error, lineNumber, token.column + 1,
                        "tile kind in '" + std::string(t) + "' outside 0..5");
        board.tiles.kinds[entry] = kind;
        if (lead == 'T') {
            board.layout.fillV[entry] = kCellFixed;
            board.tiles.modes[entry] = DisplayMode::Thing;
        } else {
            board.tiles.modes[entry] = lead == 'H'   ? DisplayMode::LineH
                                       : lead == 'V' ? DisplayMode::LineV
                                                     : DisplayMode::TuanBomb;
        }
        return true;
    }
    return fail(error, lineNumber, token.column, "unknown cell token '" + std::string(t) + "'");
}

bool readRow(const Line& line, BoardFileError& error) {
    if (line.tokens.size() > kBoardWidth)
        return fail(error, line.number, line.tokens[kBoardWidth].column, "more than 7 cells in a row");
    // A short row is reported just behind its last token, where the next cell is missing. back()
    // is valid since splitLines() drops lines without tokens.
    if (line.tokens.size() < kBoardWidth) {
        const Token& last = line.tokens.back();
        return fail(error, line.number, last.column + static_cast<int>(last.text.size()),
                    "row has " + std::to_string(line.tokens.size()) + " cells, expected 7");
    }
    return true;
}

const char* modeToken(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::LineH:
        return "H";
    case DisplayMode::LineV:
        return "V";
    case DisplayMode::TuanBomb:
        return "G";
    case DisplayMode::Thing:
        return "T";
    default:
        return "";
    }
}

// Takes the `power N` line out of the lines, if there is one.
bool readPower(std::vector<Line>& lines, BoardFile& board, BoardFileError& error) {
    auto isPower = [](const Line& line) { return line.tokens[0].text == "power"; };
    auto found = std::find_if(lines.begin(), lines.end(), isPower);
    if (found == lines.end()) return true;
    // Copied before erase(), which shifts the later lines and would leave found naming another
    // one.
    const Line line = *found;
    lines.erase(found);
    if (auto again = std::find_if(lines.begin(), lines.end(), isPower); again != lines.end())
        return fail(error, again->number, 1, "a second power line");
    if (line.tokens.size() != 2) return fail(error, line.number, 1, "power takes one number");
    const std::string_view number = line.tokens[1].text;
    const char* last = number.data() + number.size();
    const auto [end, problem] = std::from_chars(number.data(), last, board.power);
    // The whole token has to be the number: '12x' stops at the x and is refused, and from_chars()
    // takes no plus sign.
    if (problem != std::errc() || end != last || board.power < 0 || board.power > BoardModel::kRampagePower)
        return fail(error, line.number, line.tokens[1].column,
                    "power '" + std::string(number) + "' outside 0.." +
                        std::to_string(BoardModel::kRampagePower));
    return true;
}

} // namespace

std::optional<BoardFile> parseBoardFile(std::string_view text, BoardFileError& error) {
    std::vector<Line> lines = splitLines(text);
    BoardFile board;
    // The power line may stand anywhere, so it is taken out first and the rows can then be
    // counted.
    if (!readPower(lines, board, error)) return std::nullopt;
    int lastLine = lines.empty() ? 1 : lines.back().number + 1;
    if (lines.size() != kBoardHeight && lines.size() != 2 * kBoardHeight) {
        // With more than 14 rows the error names the first surplus one, lines[14]; with any other
        // wrong count it names the line after the last row.
        int line = lines.size() > 2 * kBoardHeight ? lines[2 * kBoardHeight].number : lastLine;
        fail(error, line, 1,
             "expected 7 board rows and optionally 7 ice rows, found " + std::to_string(lines.size()) +
                 " rows");
        return std::nullopt;
    }
    for (int row = 0; row < kBoardHeight; ++row) {
        const Line& line = lines[row];
        if (!readRow(line, error)) return std::nullopt;
        for (int col = 0; col < kBoardWidth; ++col)
            if (!readCell(line.tokens[col], line.number, board, indexOf(row, col), error))
                return std::nullopt;
    }
    if (lines.size() == 2 * kBoardHeight) {
        for (int row = 0; row < kBoardHeight; ++row) {
            const Line& line = lines[kBoardHeight + row];
            if (!readRow(line, error)) return std::nullopt;
            for (int col = 0; col < kBoardWidth; ++col) {
                const Token& token = line.tokens[col];
                int entry = indexOf(row, col);
                if (token.text == ".") continue;
                if (token.text != "I") {
                    fail(error, line.number, token.column,
                         "unknown ice token '" + std::string(token.text) + "'");
                    return std::nullopt;
                }
                // Ice may lie under a tile or on an empty '-' cell, but not on a hole or a T cell,
                // where it could never break.
                if (board.layout.fillV[entry] != kCellOrdinary) {
                    fail(error, line.number, token.column, "ice on a cell that holds no removable tile");
                    return std::nullopt;
                }
                board.layout.fillB[entry] = 1;
            }
        }
    }
    return board;
}

std::optional<BoardFile> loadBoardFile(const std::string& path, BoardFileError& error) {
    std::optional<std::string> text = engine::FileUtils::readFile(path);
    if (!text) {
        error = {0, 0, "cannot read the file"};
        return std::nullopt;
    }
    // The result holds no views, so text may end here.
    return parseBoardFile(*text, error);
}

std::string writeBoardFile(const BoardModel& model) {
    std::string out = model.power() > 0 ? "power " + std::to_string(model.power()) + "\n" : "";
    bool ice = false;
    for (int row = kBoardHeight - 1; row >= 0; --row) {
        for (int col = 0; col < kBoardWidth; ++col) {
            int index = indexOf(row, col);
            const Tile& tile = model.tileAt(index);
            ice = ice || model.hasIce(index);
            std::string token;
            // Chest, bomb and skill tiles are one letter without a kind, since the mode alone
            // fixes it; the rest join mode and kind, so a horizontal line tile of kind 3 is H3 and
            // a plain one 3.
            if (model.cellValue(index) == kCellHole)
                token = ".";
            else if (!tile.present())
                token = "-";
            else if (tile.mode == DisplayMode::Chest)
                token = "C";
            else if (tile.mode == DisplayMode::Bomb)
                token = "B";
            else if (tile.mode == DisplayMode::Skill)
                token = "S";
            else
                token = modeToken(tile.mode) + std::to_string(tile.kind);
            out += token;
            out += col + 1 < kBoardWidth ? " " : "\n";
        }
    }
    // The second block is left out when the first pass met no ice, as the parser accepts 7 rows
    // alone.
    if (!ice) return out;
    out += "\n";
    for (int row = kBoardHeight - 1; row >= 0; --row)
        for (int col = 0; col < kBoardWidth; ++col) {
            out += model.hasIce(indexOf(row, col)) ? "I" : ".";
            out += col + 1 < kBoardWidth ? " " : "\n";
        }
    return out;
}

std::string dumpBoardJson(const BoardModel& model) {
    Json::Value root(Json::objectValue);
    const char* keys[] = {"cells", "ice", "kinds", "modes"};
    for (const char* key : keys)
        root[key] = Json::Value(Json::arrayValue);
    for (int row = kBoardHeight - 1; row >= 0; --row) {
        Json::Value cells(Json::arrayValue), ice(Json::arrayValue), kinds(Json::arrayValue),
            modes(Json::arrayValue);
        for (int col = 0; col < kBoardWidth; ++col) {
            int index = indexOf(row, col);
            const Tile& tile = model.tileAt(index);
            cells.append(model.cellValue(index));
            ice.append(model.hasIce(index) ? 1 : 0);
            // An empty cell has to be told apart from kind 0, so it is listed as -1.
            kinds.append(tile.present() ? tile.kind : kNoTile);
            modes.append(static_cast<int>(tile.mode));
        }
        root["cells"].append(cells);
        root["ice"].append(ice);
        root["kinds"].append(kinds);
        root["modes"].append(modes);
    }
    root["kindCount"] = model.kindCount();
    root["power"] = model.power();
    root["combo"] = model.contiTimes();
    root["selected"] = model.srcIndex();
    // The cast picks jsoncpp's own 64-bit type; a plain uint64_t can be ambiguous between its
    // constructors on some platforms.
    root["hash"] = Json::UInt64(model.stateHash());
    Json::StreamWriterBuilder builder;
    // An empty indentation makes jsoncpp write the object on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

} // namespace battle
