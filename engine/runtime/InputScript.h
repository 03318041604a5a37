#pragma once
// A text script of timed input, so a whole session can be replayed headless.
// One event a line: "<frame> <what> [args]"; '#' starts a comment.
//   120 down 0 320 480     finger 0 touches design point (320, 480)
//   125 move 0 330 480
//   130 up 0 330 480
//   200 back               the back key
//   210 background | 220 foreground
//   230 screenshot out.png
//   240 contextloss        the GL context is lost and made anew (as when a phone wakes)
//   250 relaunch           after the player quit: the game starts again on the same save
#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Kind { Down, Move, Up, Back, Background, Foreground, Screenshot, ContextLoss, Relaunch };
    long frame = 0;
    Kind kind = Kind::Back;
    int finger = 0;
    Vec2 point;       // design units, y up
    std::string path; // screenshot file
};

struct InputScript {
    std::vector<InputEvent> events; // sorted by frame, file order kept within a frame

    // Parses the text; on a bad line returns nullopt and sets `error` to "line N: reason".
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);
};

} // namespace engine
