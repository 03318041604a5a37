#pragma once
// Any play as an input script for the game (`--gate N --seed S --headless --input FILE`):
// each of the bot's taps as a touch down and up on the tile's centre, on the frame the bot made it.
#include "GatePlay.h"
#include "Options.h"

#include <ostream>

class MFGateConf;

namespace sim {

void writeInputScript(const MFGateConf& gate, const PlayResult& play, const Options& options,
                      std::ostream& out);

} // namespace sim
