// Board files: a refused file says where; a taken one writes out as text that reads back
// to the same board.
#include "FuzzSupport.h"

#include "battle/model/BoardFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    battle::BoardFileError error;
    const auto file = battle::parseBoardFile(fuzz::asText(data, size), error);
    if (!file) {
        if (error.line < 0 || error.column < 0 || error.message.empty()) std::abort();
        return 0;
    }
    battle::BoardModel model(file->layout);
    model.placeTiles(file->tiles);
    const std::string written = battle::writeBoardFile(model);
    const auto again = battle::parseBoardFile(written, error);
    if (!again) std::abort();
    battle::BoardModel reread(again->layout);
    reread.placeTiles(again->tiles);
    if (battle::writeBoardFile(reread) != written) std::abort();
    // A few steps on it: fills, matches and specials of whatever was placed.
    for (int i = 0; i < 30; ++i)
        model.step();
    return 0;
}
