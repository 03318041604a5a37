/*
 * Walks the insect across the grid one cell at a time and counts removals next to it. Each step
 * first lands on the cell chosen by the step before, then chooses the next, so position and
 * direction carry the walk. Hits are tested against the landed cell, not the one it heads for.
 */
#include "battle/model/InsectModel.h"

#include "engine/base/Random.h"

#include <cstdint>

namespace battle {

int InsectModel::indexChange(int direction) {
    switch (direction) {
    case kRight:
        return 1;
    case kLeft:
        return -1;
    case kUp:
        return kBoardWidth;
    case kDown:
        return -kBoardWidth;
    default:
        return 0;
    }
}

float InsectModel::stepSeconds(float gateSpeed) {
    // A step of no length would end and start again within one frame, without end.
    return gateSpeed > 0 ? gateSpeed : kDefaultSpeed;
}

int InsectModel::step(const std::array<int, kCellCount>& cells, engine::Random& random) {
    m_pos += indexChange(m_oldDic);
    const int p = m_pos;
    const int d = m_oldDic;
    auto open = [&cells](int index) {
        return index >= 0 && index < kCellCount && cells[index] == kCellOrdinary;
    };
    // The column tests stop a wrap: cell 7 follows cell 6 but lies in the next row. The draw picks
    // by position in this list, so reordering the checks changes the walk a given random sequence
    // produces.
    int ways[4];
    int count = 0;
    if (p % kBoardWidth != kBoardWidth - 1 && open(p + 1) && d != kLeft) ways[count++] = kRight;
    if (p % kBoardWidth >= 1 && open(p - 1) && d != kRight) ways[count++] = kLeft;
    if (p > kBoardWidth - 1 && open(p - kBoardWidth) && d != kUp) ways[count++] = kDown;
    if (p <= kCellCount - kBoardWidth - 1 && open(p + kBoardWidth) && d != kDown) ways[count++] = kUp;
    // A dead end draws no random number. Heading right at cell 24, 1 becomes -1 and the target is
    // 23; kNone stays put.
    m_oldDic = count > 0 ? ways[random.lrand48() % count] : -d;
    return m_pos + indexChange(m_oldDic);
}

bool InsectModel::isNeighbour(int p, int index) {
    const int w = kBoardWidth;
    const int col = p % w;
    // Cells of the other edge are not neighbours: the board does not wrap round.
    if (col == 0) {
        for (int cell : {p + w, p + w + 1, p - w + 1, p - w, p + 1})
            if (cell == index) return true;
        return false;
    }
    if (col == w - 1) {
        for (int cell : {p + w, p + w - 1, p - w - 1, p - w, p - 1})
            if (cell == index) return true;
        return false;
    }
    for (int cell : {p + w - 1, p + w, p + w + 1, p - w - 1, p - w, p - w + 1, p - 1, p + 1})
        if (cell == index) return true;
    return false;
}

bool InsectModel::hurt(int index) {
    if (m_dead || !isNeighbour(m_pos, index)) return false;
    --m_life;
    return true;
}

int InsectModel::lifePercent() const {
    if (m_maxLife <= 0) return 0;
    // Widened before multiplying so a large life cannot overflow; 7 of 15 gives 46.
    return static_cast<int>(int64_t{m_life} * 100 / m_maxLife);
}

} // namespace battle
