#pragma once
// Puts the pause box, the item store, the rampage banner and the result box behind the
// battle's openers, so the pause button, an empty item, a full gauge and the end of a gate
// open them over the battle. Main thread only.
namespace battle {
struct GateResult;
}

class MFResultBox;

// Installs the openers; call once at start-up.
void installBattleOverlays();
// The result box of a decided gate, added to the box layer; null when it cannot be made.
MFResultBox* showGateResult(const battle::GateResult& result);
