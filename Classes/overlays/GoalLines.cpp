/*
 * Turns a gate's goal flags into a packed list of picture names and heights.
 */
#include "overlays/GoalLines.h"

#include "data/MFGateConf.h"

std::vector<GoalLine> goalLines(const MFGateConf* gate, float top) {
    std::vector<GoalLine> lines{{"font_renwu", top}, {"font_renwu_dadao", top - 49}};
    if (!gate) return lines;
    // Counts the two fixed lines, so the first optional goal sits at top - 96, whichever goal it
    // is.
    int line = 2;
    const auto add = [&](bool wanted, const char* picture) {
        if (wanted) lines.push_back({picture, top - 48.f * line++});
    };
    add(gate->m_hasIce, "font_renwu_bingkuai");
    add(gate->m_hasChestGoal, "font_renwu_baoxiang");
    add(gate->m_hasTileGoal, "font_renwu_tuan");
    add(gate->m_insertId != 0, "font_renwu_insert");
    return lines;
}
