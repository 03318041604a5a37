#pragma once
// Any play as an input script for the game (`--gate N --seed S --headless --window 640x960
// --input FILE` on a fresh save, or on the save the replay wrote with its hero): a tap that closes the goals
// guide, then each of the bot's taps as a touch down and up on the tile's centre, on the frame the bot made
// it.
#include "GatePlay.h"
#include "Options.h"

#include <ostream>

class MFGateConf;

namespace sim {

// The frame the script closes the guide on; a play to be replayed starts its fight there.
long guideTapFrame();

// `play` must have been played with `openingFrames` = guideTapFrame().
void writeInputScript(const MFGateConf& gate, const PlayResult& play, const Options& options,
                      std::ostream& out);

} // namespace sim
