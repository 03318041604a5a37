#pragma once
// The match-three board without any node: cells, tiles, matching, removal, gravity, refill
// and special tiles. A presentation calls step() every frame and animates the events it reports;
// tests, the autoplay bot and replays drive it alone on a virtual clock. Main thread only.
#include "battle/model/BoardTypes.h"

#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace battle {

// Tiles of one chain in walk order: the start tile, then lower neighbours, then higher ones.
struct Chain {
    std::array<int, kBoardWidth> cells{};
    int size = 0;
    void push(int cell) { cells[size++] = cell; }
    int last() const { return cells[size - 1]; }
};

// Tiles placed by hand (a board file), the top row first; kind kNoTile leaves the cell empty.
struct BoardTiles {
    std::array<int, kCellCount> kinds;
    std::array<DisplayMode, kCellCount> modes;
    BoardTiles() {
        kinds.fill(kNoTile);
        modes.fill(DisplayMode::Normal);
    }
};

struct BoardConfig {
    float designWidth = 640;
    float designHeight = 960;
};

class BoardModel {
  public:
    static constexpr int kRampagePower = 120;
    static constexpr float kTileWidth = 75;
    static constexpr float kTileHeight = 77;

    // Copies the layout with row 0 at the bottom; bad kind counts, cell values and ice are mended.
    explicit BoardModel(const BoardLayout& layout, BoardConfig config = {});

    // Deals the first board (no ready-made line) and starts the combo and hint clocks.
    void start();
    // Puts hand-placed tiles instead of a deal, with the rampage gauge at `power`; empty
    // ordinary cells are filled by the next step.
    void placeTiles(const BoardTiles& tiles, int power = 0);

    // Per-frame step: finishes due removals and timers; on a settled board fills, checks or
    // starts the rampage.
    void step();

    // Touch begin on a cell (kNoTile-free cell or -1 for none); true when the touch is claimed.
    bool tapCell(int index);
    // Touch begin and move at a point in layer coordinates.
    bool touchBegin(engine::Vec2 point);
    void touchMove(engine::Vec2 point);

    // 0 normal, 1 hammer armed, 2 change armed.
    void setTouchMode(int mode) { m_touchMode = mode; }
    int touchMode() const { return m_touchMode; }
    // The fight has ended: the step only lets tiles already going leave their cells.
    void setOver(bool over) { m_isOver = over; }

    // Operations named as the battle names them.
    void refalsh();
    void removeShan();
    bool CreateSkill();
    bool CreateBomb();
    bool CreateTuanBomb();
    void getRowChain(int index, Chain& out) const; // vertical chain
    void getColChain(int index, Chain& out) const; // horizontal chain
    // The tile at `index` and its like neighbours along one direction (a step of one row or column).
    void chainAlong(int index, int rowStep, int colStep, Chain& out) const;
    void checkAndRemoveChain();
    int getGuideIndex();
    bool tempSwapIndex(int a, int b);
    void markRemove(int index);
    void removeSushi();
    void fillVacancies();
    int getNofillNum(int col) const;
    int getRandTop();
    bool mustCreateBaoxiang() const;
    bool atTopIndex(int index) const;
    bool atBottomIndex(int index) const;
    void playBomb(int index);
    void playSkill(int index);
    void playBaozou();
    engine::Vec2 positionOfItem(int row, int col) const;
    int sushiOfPoint(engine::Vec2 point) const; // cell index or -1

    // State.
    int cellValue(int index) const { return m_boardCells[index]; }
    bool hasIce(int index) const { return m_iceCells[index] != 0; }
    int iceLeft() const;
    const Tile& tileAt(int index) const { return m_matrix[index]; }
    int kindCount() const { return m_kindCount; }
    bool hasChest() const { return m_hasChest; }
    int chestIndex() const { return m_chestIndex; }
    int power() const { return m_power; }
    int contiTimes() const { return m_contiTimes; }
    int removeCount() const { return m_removeCount; }
    bool needFill() const { return m_needFill; }
    bool swapVertical() const { return m_swapVertical; }
    bool inBaozou() const { return m_inBaozou; }
    bool skillWaiting() const { return m_skillTile != 0; }
    int srcIndex() const { return indexOfTile(m_srcSushi); }
    int destIndex() const { return indexOfTile(m_destSushi); }
    const std::vector<uint32_t>& hintSushis() const { return m_hintSushis; }
    int indexOfTile(uint32_t id) const;

    // No tagged animation runs on a tile of the board.
    bool isSettled() const;
    // Touches are taken: settled, nothing pending, no swap waiting for its check, no rampage or
    // skill tile waiting, fight on.
    bool isIdle() const;
    // Some tile's removal still runs: its goal counter, ice and insect hit are yet to come.
    // The end of the gate waits for this before it judges a win.
    bool removalsPending() const;
    // The last move has played out: the latest check removed nothing and nothing is pending.
    bool isResting() const;
    // Earliest monotonic time at which a running animation or timer ends (now when none).
    double nextChange() const;

    long frame() const { return m_frame; }
    const std::vector<BoardEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    // Hash of everything a replay must reproduce (cells, tiles, selection, counters).
    uint64_t stateHash() const;

  private:
    double now() const;
    int wholeSeconds() const;
    Tile newTile();
    void setDisplayMode(Tile& tile, DisplayMode mode);
    void initMatrix();
    void createAndDropSushi(int row, int col);
    void dealCell(int index);
    int longestChain(int index) const;
    bool formsLine(int index) const;
    void swapSushi();
    void swapCells(int a, int b) { std::swap(m_matrix[a], m_matrix[b]); }
    // Leaves the line-blast tile of a line of four, or marks the tile a skill tile is owed for.
    void makeLineSpecial(int index, int chainSize);
    void blast(int index, bool row);
    void groupBomb(int index);
    void explodeSushi(int index);
    void actionEndCallback(int index);
    void finishRemovals();
    void playSkillDelay();
    void qiaobaPlaySkill();
    bool convertRandomTile(DisplayMode mode, bool skipMarked);
    bool hammer(int index);
    void busy(Tile& tile, int tag, double seconds);
    void emit(BoardEvent event) { m_events.push_back(std::move(event)); }
    void sound(const char* name, int times = 1);
    bool isQualifiedForCreate(const Tile& tile, bool skipMarked) const;

    BoardConfig m_config;
    int m_gateId = 0;
    std::array<Tile, kCellCount> m_matrix{};
    std::array<int, kCellCount> m_boardCells{};
    std::array<int, kCellCount> m_iceCells{};
    float m_originX = 0, m_originY = 0;
    int m_kindCount = 6;
    uint32_t m_nextTileId = 0;

    uint32_t m_srcSushi = 0, m_destSushi = 0;
    bool m_selectionShown = false;
    bool m_needFill = false;
    bool m_swapVertical = true;
    bool m_boardReady = false;
    int m_touchMode = 0;
    bool m_isOver = false;
    int m_removeCount = 0;
    int m_lastRemoveTime = 0, m_lastHintTime = 0;
    int m_contiTimes = 0;
    bool m_skillRemoving = false;
    std::vector<uint32_t> m_hintSushis;
    int m_power = 0;
    bool m_inBaozou = false;
    double m_baozouAt = 0;
    uint32_t m_skillTile = 0;
    double m_skillAt = 0;
    bool m_hasChest = false;
    int m_chestIndex = 0;
    bool m_chestCollected = false;

    bool m_active = true; // something happened since the last check that removed nothing
    // A swap's tiles may rest before the step that checks them; a tap then would come too early.
    bool m_swapUnchecked = false;
    long m_frame = 0;
    std::vector<BoardEvent> m_events;
};

} // namespace battle
