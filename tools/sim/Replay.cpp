#include "Replay.h"

#include "battle/GateBoard.h"
#include "battle/model/BoardModel.h"
#include "data/MFGateConf.h"
#include "overlays/MFGameGuideLayer.h"

#include <cmath>

namespace sim {

namespace {

constexpr float kGuideTapX = 320, kGuideTapY = 800; // above the board

void writeTap(std::ostream& out, long frame, engine::Vec2 p) {
    out << frame << " down 0 " << p.x << ' ' << p.y << '\n' << frame << " up 0 " << p.x << ' ' << p.y << '\n';
}

} // namespace

long guideTapFrame() {
    return static_cast<long>(std::ceil(MFGameGuideLayer::kReadyDelay * 60)) + 12;
}

void writeInputScript(const MFGateConf& gate, const PlayResult& play, const Options& options,
                      std::ostream& out) {
    // The simulator's board lies on the 640 x 960 design screen; the game's window must match.
    const battle::BoardModel board{battle::boardLayoutOf(gate)};
    const long endFrame = play.frames;
    out << "# gate " << gate.m_ID << ", seed " << play.seed << ", bot " << options.play.bot << ", pace "
        << options.play.pace << " s: " << (play.won ? "won" : reasonName(play)) << " after " << play.moves
        << " moves\n# play it: tarrowind --gate " << gate.m_ID << " --seed " << play.seed
        << " --headless --window 640x960 --save " << (options.save.empty() ? "EMPTY_DIR" : options.save)
        << " --input THIS_FILE --trace TRACE --frames " << endFrame + 600 << "\n# expect: won "
        << (play.won ? "true" : "false") << " reason " << (play.won ? "none" : reasonName(play)) << " moves "
        << play.moves << " end " << endFrame << '\n';
    writeTap(out, guideTapFrame(), {kGuideTapX, kGuideTapY});
    // The bot taps after the board's step of its frame; the game takes a script's taps before
    // the step, so each tap goes one frame later.
    for (const Tap& tap : play.taps)
        writeTap(out, tap.frame + 1, board.positionOfItem(battle::rowOf(tap.cell), battle::colOf(tap.cell)));
}

} // namespace sim
