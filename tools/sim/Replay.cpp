#include "Replay.h"

#include "battle/GateBoard.h"
#include "battle/model/BoardModel.h"
#include "data/MFGateConf.h"

namespace sim {

void writeInputScript(const MFGateConf& gate, const PlayResult& play, const Options& options,
                      std::ostream& out) {
    const battle::BoardModel board{battle::boardLayoutOf(gate)};
    out << "# gate " << gate.m_ID << ", seed " << play.seed << ", bot " << options.play.bot << ", pace "
        << options.play.pace << " s: " << (play.won ? "won" : reasonName(play)) << " after " << play.moves
        << " moves\n# play it: tarrowind --gate " << gate.m_ID << " --seed " << play.seed
        << " --headless --input THIS_FILE\n";
    for (const Tap& tap : play.taps) {
        const engine::Vec2 p = board.positionOfItem(battle::rowOf(tap.cell), battle::colOf(tap.cell));
        out << tap.frame << " down 0 " << p.x << ' ' << p.y << '\n'
            << tap.frame << " up 0 " << p.x << ' ' << p.y << '\n';
    }
}

} // namespace sim
