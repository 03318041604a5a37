/*
 * Runs a 7 by 7 match-three board as a state machine on the engine clock. Moves and marks change
 * m_matrix at once, while busyUntil holds a tile back until its animation would be over; step()
 * then works in a fixed order: finish removals, fire a waiting skill or rampage, refill, start a
 * rampage, look for lines. Lines go from checkAndRemoveChain() through markRemove() to
 * removeSushi(), and their cells are emptied later by finishRemovals(). Selection and swap partner
 * are remembered by tile id, so they survive falls. What happens is reported through emitted
 * events.
 */
#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace battle {
namespace {

constexpr float kCellStepX = 76; // tile width plus a 1-unit gap
constexpr float kCellStepY = 78;
constexpr double kSwapTime = 0.15;
constexpr double kRemovalTime = 0.2;
constexpr double kDealFadeTime = 0.8;
constexpr double kSkillDelay = 0.8;
constexpr double kBaozouDelay = 0.65;
// Compared with >, on whole seconds: a hint needs 5 seconds of quiet, and a combo breaks at a gap
// of 3.
constexpr int kHintQuietSeconds = 4;
constexpr int kComboGapSeconds = 2;

long randomLong() {
    return engine::Random::instance().lrand48();
}

// Removed bombs and skill tiles vanish; every other tile flies to the gauge.
bool flies(const Tile& tile) {
    return tile.kind != kKindBomb && tile.kind != kKindSkill;
}

// "music/music_<stem>_<n>.mp3", built without a fixed buffer.
std::string comboSound(std::string_view stem, int n) {
    return "music/music_" + std::string(stem) + "_" + std::to_string(n) + ".mp3";
}

} // namespace

const char* eventName(BoardEventType type) {
    switch (type) {
    case BoardEventType::TileDealt:
        return "dealt";
    case BoardEventType::Reshuffled:
        return "reshuffled";
    case BoardEventType::Selected:
        return "selected";
    case BoardEventType::SelectionCleared:
        return "selectionCleared";
    case BoardEventType::Swapped:
        return "swapped";
    case BoardEventType::SwappedBack:
        return "swappedBack";
    case BoardEventType::SpecialCreated:
        return "special";
    case BoardEventType::TileExploding:
        return "exploding";
    case BoardEventType::Streak:
        return "streak";
    case BoardEventType::Bolt:
        return "bolt";
    case BoardEventType::BombDetonated:
        return "bomb";
    case BoardEventType::TileRemoved:
        return "removed";
    case BoardEventType::IceBroken:
        return "iceBroken";
    case BoardEventType::ChestCollected:
        return "chestCollected";
    case BoardEventType::RemovalPass:
        return "pass";
    case BoardEventType::Combo:
        return "combo";
    case BoardEventType::Sound:
        return "sound";
    case BoardEventType::Fell:
        return "fell";
    case BoardEventType::DroppedIn:
        return "droppedIn";
    case BoardEventType::HintNudge:
        return "hint";
    case BoardEventType::HeroStrike:
        return "strike";
    case BoardEventType::HammerUsed:
        return "hammer";
    case BoardEventType::ChangeUsed:
        return "change";
    case BoardEventType::SkillTileTapped:
        return "skillTapped";
    case BoardEventType::SkillFired:
        return "skillFired";
    case BoardEventType::RampageStarted:
        return "rampageStarted";
    case BoardEventType::RampageFired:
        return "rampageFired";
    case BoardEventType::Settled:
        return "settled";
    }
    return "unknown";
}

BoardModel::BoardModel(const BoardLayout& layout, BoardConfig config)
    : m_config(config), m_gateId(layout.gateId), m_hasChest(layout.hasChest) {
    // dealCell() needs at least 3 kinds: the pairs to the left and below can rule out two, so one
    // is always left to deal.
    m_kindCount = std::clamp(layout.change, 3, 6);
    if (m_kindCount != layout.change)
        ENGINE_LOGW("gate %d: tile kind count %d outside 3..6, dealing %d kinds", layout.gateId,
                    layout.change, m_kindCount);
    // The record lists the top row first; row 0 is the bottom here.
    for (int row = 0; row < kBoardHeight; ++row) {
        for (int col = 0; col < kBoardWidth; ++col) {
            // Entry 0 of the record, the top left cell, becomes index 42 here (row 6, column 0).
            int source = indexOf(kBoardHeight - 1 - row, col);
            int index = indexOf(row, col);
            int value = layout.fillV[source];
            if (value != kCellHole && value != kCellFixed && value != kCellOrdinary) {
                ENGINE_LOGW("gate %d: cell value %d at entry %d read as an ordinary cell", layout.gateId,
                            value, source);
                value = kCellOrdinary;
            }
            m_boardCells[index] = value;
            bool ice = layout.fillB[source] == 1;
            // Ice on a hole or a fixed cell could never break, and the gate could never be won.
            if (ice && value != kCellOrdinary) {
                ENGINE_LOGW("gate %d: ice at entry %d dropped, the cell holds no removable tile",
                            layout.gateId, source);
                ice = false;
            }
            m_iceCells[index] = ice ? 1 : 0;
        }
    }
    // Centres seven tiles and the six 1-unit gaps between them: with tiles 75 wide and a design
    // width of 640 the left edge is (640 - 525 - 6) / 2 = 54.5.
    m_originX = (m_config.designWidth - kTileWidth * kBoardWidth - 6) / 2;
    m_originY = (m_config.designHeight - 960) * 0.25f + 110;
}

double BoardModel::now() const {
    return engine::Clock::instance().monotonic();
}

// Combo gaps and hint pauses are counted in whole seconds.
int BoardModel::wholeSeconds() const {
    return static_cast<int>(std::floor(now()));
}

void BoardModel::start() {
    m_lastRemoveTime = m_lastHintTime = wholeSeconds();
    m_contiTimes = 0;
    initMatrix();
}

// Picks the chest cell before dealing, since dealCell() compares with it, and deals in rising
// index order, which its line check relies on. With m_boardReady off, createAndDropSushi() deals
// instead of dropping.
void BoardModel::initMatrix() {
    m_boardReady = false;
    if (m_hasChest) m_chestIndex = getRandTop();
    for (int index = 0; index < kCellCount; ++index)
        if (m_boardCells[index] == kCellOrdinary || m_boardCells[index] == kCellFixed) dealCell(index);
    m_boardReady = true;
    m_active = true;
}

// Sets a given position instead of a dealt one, with fresh ids and no TileDealt events; lines
// already in it are kept and found by the next check. The layout decides what a cell is: a hole
// takes no tile, whatever the tiles say.
void BoardModel::placeTiles(const BoardTiles& tiles, int power) {
    m_lastRemoveTime = m_lastHintTime = wholeSeconds();
    m_contiTimes = 0;
    m_power = std::clamp(power, 0, kRampagePower);
    for (int row = 0; row < kBoardHeight; ++row) {
        for (int col = 0; col < kBoardWidth; ++col) {
            int source = indexOf(kBoardHeight - 1 - row, col);
            int index = indexOf(row, col);
            m_matrix[index] = Tile{};
            if (m_boardCells[index] == kCellHole || tiles.kinds[source] == kNoTile) {
                if (m_boardCells[index] != kCellHole) m_needFill = true;
                continue;
            }
            Tile& tile = m_matrix[index];
            tile.id = ++m_nextTileId;
            tile.kind = tiles.kinds[source];
            setDisplayMode(tile, tiles.modes[source]);
            if (m_boardCells[index] == kCellFixed) {
                setDisplayMode(tile, DisplayMode::Thing);
                tile.isCanRemove = false;
            }
        }
    }
    m_boardReady = true;
    m_active = true;
}

Tile BoardModel::newTile() {
    Tile tile;
    // Each new tile gets the next id; 0 is kept to mean no tile, as in m_srcSushi.
    tile.id = ++m_nextTileId;
    tile.kind =
        static_cast<int>(engine::Random::instance().arc4random() % static_cast<uint32_t>(m_kindCount));
    return tile;
}

// Bomb, skill and chest replace the tile's kind, so they no longer match plain tiles. The other
// modes keep it: a LineH tile of kind 2 still lines up with other 2s.
void BoardModel::setDisplayMode(Tile& tile, DisplayMode mode) {
    tile.mode = mode;
    switch (mode) {
    case DisplayMode::Bomb:
        tile.kind = kKindBomb;
        break;
    case DisplayMode::Skill:
        tile.kind = kKindSkill;
        break;
    case DisplayMode::Chest:
        tile.kind = kKindChest;
        tile.isDrop = true;
        break;
    default:
        break;
    }
}

void BoardModel::busy(Tile& tile, int tag, double seconds) {
    tile.busyUntil = now() + seconds;
    tile.busyTag = tag;
}

void BoardModel::sound(const char* name, int times) {
    BoardEvent event{BoardEventType::Sound};
    event.sound = name;
    event.count = times;
    emit(std::move(event));
}

int BoardModel::indexOfTile(uint32_t id) const {
    if (id == 0) return -1;
    for (int index = 0; index < kCellCount; ++index)
        if (m_matrix[index].id == id) return index;
    return -1;
}

int BoardModel::iceLeft() const {
    return static_cast<int>(std::count(m_iceCells.begin(), m_iceCells.end(), 1));
}

// ---- first fill and reshuffle ----

void BoardModel::dealCell(int index) {
    for (;;) {
        Tile tile = newTile();
        if (m_hasChest && (mustCreateBaoxiang() || m_chestCollected) && index == m_chestIndex)
            setDisplayMode(tile, DisplayMode::Chest);
        if (m_boardCells[index] == kCellFixed) {
            setDisplayMode(tile, DisplayMode::Thing);
            tile.isCanRemove = false;
        }
        m_matrix[index] = tile;
        // Only tiles below and to the left are placed yet, so this keeps every line shorter than 3.
        if (longestChain(index) >= 3) {
            m_matrix[index] = Tile{};
            continue;
        }
        BoardEvent event{BoardEventType::TileDealt};
        event.cell = index;
        event.kind = tile.kind;
        event.mode = static_cast<int>(tile.mode);
        event.duration = kDealFadeTime;
        emit(std::move(event));
        return;
    }
}

// Throws away every tile and deals again; ice, power and combo count stay. As no chest is left on
// the board, initMatrix() may deal a new one if the gate has chests. The selection is dropped too
// because its ids name tiles that are gone.
void BoardModel::refalsh() {
    emit(BoardEvent{BoardEventType::Reshuffled});
    m_matrix.fill(Tile{});
    initMatrix();
    removeShan();
    m_destSushi = 0;
}

void BoardModel::removeShan() {
    if (m_selectionShown) emit(BoardEvent{BoardEventType::SelectionCleared});
    m_selectionShown = false;
    m_srcSushi = 0;
}

// ---- chains ----

void BoardModel::chainAlong(int index, int rowStep, int colStep, Chain& out) const {
    const Tile& tile = m_matrix[index];
    // Bombs and skill tiles yield an empty chain, size 0, so they never start a line.
    if (tile.kind == kKindSkill || tile.kind == kKindBomb) return;
    // The start cell is entered unchecked, so callers pass one that holds a tile. From row 2 of a
    // run over rows 0 to 4 the order is 2, 1, 0, 3, 4; last() then is row 4.
    out.push(index);
    auto joins = [&](int row, int col) {
        if (row < 0 || row >= kBoardHeight || col < 0 || col >= kBoardWidth) return false;
        const Tile& other = m_matrix[indexOf(row, col)];
        return other.present() && other.kind == tile.kind && !other.ignoreCheck && other.isCanRemove;
    };
    // Downwards (or leftwards) first, then the other way, as the chain has always been listed.
    for (int sign : {-1, 1})
        for (int row = rowOf(index) + sign * rowStep, col = colOf(index) + sign * colStep; joins(row, col);
             row += sign * rowStep, col += sign * colStep)
            out.push(indexOf(row, col));
}

// Steps through the rows, so despite the name this is the vertical chain; getColChain() is the
// horizontal one.
void BoardModel::getRowChain(int index, Chain& out) const {
    chainAlong(index, 1, 0, out);
}

void BoardModel::getColChain(int index, Chain& out) const {
    chainAlong(index, 0, 1, out);
}

// The two directions are not added up: an L of three and three counts as 3.
int BoardModel::longestChain(int index) const {
    Chain vertical, horizontal;
    getRowChain(index, vertical);
    getColChain(index, horizontal);
    return std::max(vertical.size, horizontal.size);
}

bool BoardModel::formsLine(int index) const {
    return longestChain(index) >= 3;
}

// ---- the per-frame check ----

void BoardModel::checkAndRemoveChain() {
    m_hintSushis.clear();
    // ignoreCheck shields a tile for one check only; a special made last time can match and be hit
    // again from now on.
    for (Tile& tile : m_matrix)
        tile.ignoreCheck = false;

    // The search also fills m_hintSushis, which the hint below uses. No move at all means a new
    // deal, and the removal time is reset so that the hint waits anew. The scan further down then
    // runs on the new board.
    if (getGuideIndex() == -1) {
        m_lastRemoveTime = wholeSeconds();
        refalsh();
    } else {
        int nowSeconds = wholeSeconds();
        // With the last removal and hint at second 10, the first nudge comes at 15 and the next at
        // 20.
        if (nowSeconds - m_lastRemoveTime > kHintQuietSeconds &&
            nowSeconds - m_lastHintTime > kHintQuietSeconds) {
            m_lastHintTime = nowSeconds;
            for (size_t i = 0; i < m_hintSushis.size(); ++i) {
                int cell = indexOfTile(m_hintSushis[i]);
                if (cell < 0) continue;
                float delay = static_cast<float>(i) * 0.03f;
                busy(m_matrix[cell], kTagHint, delay + 0.2);
                BoardEvent event{BoardEventType::HintNudge};
                event.cell = cell;
                event.delay = delay;
                event.duration = 0.2f;
                emit(std::move(event));
            }
        }
    }

    for (int index = 0; index < kCellCount; ++index) {
        const Tile& tile = m_matrix[index];
        if (!tile.present() || tile.isNeedRemove || tile.ignoreCheck || !tile.isCanRemove) continue;
        Chain horizontal, vertical;
        getColChain(index, horizontal);
        getRowChain(index, vertical);
        // On a tie the vertical chain is taken. Marked tiles are skipped as starting points but
        // still join a chain, so the second arm of an L of three and three is found from one of
        // its unmarked cells.
        const Chain& chain = horizontal.size > vertical.size ? horizontal : vertical;
        if (chain.size < 3) continue;
        if (chain.size == 3) {
            for (int i = 0; i < chain.size; ++i)
                markRemove(chain.cells[i]);
            continue;
        }
        int made = 0;
        for (int i = 0; i < chain.size; ++i) {
            int cell = chain.cells[i];
            Tile& u = m_matrix[cell];
            // A tile of the line that took part in the swap is the one to become special; when
            // there is none, chain.last() is used below.
            if (u.id == m_srcSushi || u.id == m_destSushi) {
                makeLineSpecial(cell, chain.size);
                ++made;
            } else {
                u.acType = chain.size == 4 ? kAcLineOfFour : kAcLineOfFive;
                markRemove(cell);
            }
        }
        if (made == 0) {
            makeLineSpecial(chain.last(), chain.size);
            made = 1;
        }
        // Only once the whole line (and what it sets off) is marked, so the skill tile is
        // never made from a tile that goes in this very pass.
        if (chain.size >= 5)
            for (int i = 0; i < made; ++i)
                CreateSkill();
    }
    removeSushi();
}

// Four in line: the tile stays and turns into a line tile, along the direction of the swap. Five
// or more: it leaves with the others, and CreateSkill() converts a random tile instead.
// ignoreCheck keeps markRemove() and later chains in this check away from it.
void BoardModel::makeLineSpecial(int index, int chainSize) {
    Tile& tile = m_matrix[index];
    tile.ignoreCheck = true;
    if (chainSize == 4) {
        // A line tile marked earlier in the chain may already have blasted this one.
        tile.isNeedRemove = false;
        setDisplayMode(tile, m_swapVertical ? DisplayMode::LineV : DisplayMode::LineH);
        BoardEvent event{BoardEventType::SpecialCreated};
        event.cell = index;
        event.kind = tile.kind;
        event.mode = static_cast<int>(tile.mode);
        emit(std::move(event));
    } else {
        tile.isNeedRemove = true;
    }
}

// ---- move search ----

int BoardModel::getGuideIndex() {
    for (int i = 0; i < kCellCount; ++i) {
        if (m_boardCells[i] != kCellOrdinary) continue;
        bool found = false;
        // The column tests stop index arithmetic from wrapping into another row: for index 7, the
        // first of row 1, i - 1 would be 6, the last of row 0. Upwards and downwards,
        // tempSwapIndex() refuses indices off the board.
        if (colOf(i) == kBoardWidth - 1) {
            found = tempSwapIndex(i, i - 1);
        } else {
            found = tempSwapIndex(i, i + 1) || (colOf(i) != 0 && tempSwapIndex(i, i - 1));
        }
        found = found || tempSwapIndex(i, i + kBoardWidth) || tempSwapIndex(i, i - kBoardWidth);
        if (!found && (m_matrix[i].kind == kKindBomb || m_matrix[i].kind == kKindSkill)) {
            m_hintSushis.assign(1, m_matrix[i].id);
            found = true;
        }
        if (found) return i;
    }
    return -1;
}

// Tries the swap on the real matrix and undoes it before returning. Only cell a is checked for a
// line; getGuideIndex() asks for the pair from the other side too, when it comes to cell b. Ids
// are gathered while swapped, so they name the tiles of the line and hold after the undo.
bool BoardModel::tempSwapIndex(int a, int b) {
    if (a < 0 || a >= kCellCount || b < 0 || b >= kCellCount) return false;
    if (m_boardCells[a] != kCellOrdinary || m_boardCells[b] != kCellOrdinary) return false;
    if (!m_matrix[a].present() || !m_matrix[b].present()) return false;
    swapCells(a, b);
    Chain horizontal, vertical;
    getColChain(a, horizontal);
    getRowChain(a, vertical);
    auto ids = [&](const Chain& chain) {
        m_hintSushis.clear();
        for (int i = 0; i < chain.size; ++i)
            m_hintSushis.push_back(m_matrix[chain.cells[i]].id);
    };
    bool line = horizontal.size >= 3 || vertical.size >= 3;
    if (line) ids(horizontal.size >= 3 ? horizontal : vertical);
    swapCells(a, b);
    return line;
}

// ---- marking and specials ----

void BoardModel::markRemove(int index) {
    // Marks the tile and sets off what it carries, but removes nothing; removeSushi() does that.
    // The mark is set before the blast, so two line tiles in one row cannot set each other off
    // forever.
    Tile& tile = m_matrix[index];
    if (!tile.present() || tile.isNeedRemove || tile.ignoreCheck || !tile.isCanRemove) return;
    tile.isNeedRemove = true;
    if (tile.mode == DisplayMode::LineH)
        blast(index, true);
    else if (tile.mode == DisplayMode::LineV)
        blast(index, false);
    else if (tile.mode == DisplayMode::TuanBomb)
        groupBomb(index);
}

// A row blast walks columns 0 to 6 and a column blast rows 0 to 6 with one loop, which works only
// as long as the board is square. Plain tiles are marked directly; others pass through
// markRemove(), so specials go off in turn and fixed tiles are refused.
void BoardModel::blast(int index, bool row) {
    m_matrix[index].acType = kAcBlastHit;
    sound("music/music_pai_miss.mp3");
    for (int i = 0; i < kBoardWidth; ++i) {
        int cell = row ? indexOf(rowOf(index), i) : indexOf(i, colOf(index));
        Tile& other = m_matrix[cell];
        if (cell == index || !other.present()) continue;
        if (other.mode != DisplayMode::Normal) {
            markRemove(cell);
        } else {
            other.acType = kAcBlastHit;
            other.isNeedRemove = true;
        }
    }
}

// Takes the plain tiles of its own kind, each with a bolt of its own; special ones of that kind go
// through markRemove() and fire their own effect.
void BoardModel::groupBomb(int index) {
    sound("music/music_bomb_click.mp3");
    m_matrix[index].acType = kAcGroupBombHit;
    int kind = m_matrix[index].kind;
    for (int cell = 0; cell < kCellCount; ++cell) {
        Tile& other = m_matrix[cell];
        if (cell == index || !other.present() || other.kind != kind) continue;
        if (other.mode != DisplayMode::Normal) {
            markRemove(cell);
            continue;
        }
        sound("music/music_skillRay.mp3");
        BoardEvent bolt{BoardEventType::Bolt};
        bolt.from = index;
        bolt.cell = cell;
        bolt.duration = 0.4f;
        emit(std::move(bolt));
        other.acType = kAcGroupBombHit;
        other.isNeedRemove = true;
    }
}

// Besides plain and removable, a tile has to be idle: one in a swap, fall or removal is passed
// over. skipMarked is for CreateSkill(), which runs while marked tiles wait for removeSushi(); the
// bombs are made after it has set removing on them.
bool BoardModel::isQualifiedForCreate(const Tile& tile, bool skipMarked) const {
    double t = now();
    // The fade-in of a deal does not count: a special earned just after a reshuffle is still made.
    return tile.present() && !tile.removing && tile.busyUntil <= t && tile.mode == DisplayMode::Normal &&
           tile.isCanRemove && !(skipMarked && tile.isNeedRemove);
}

// Picks among the tiles that qualify, so a board without one cannot make the draw spin.
bool BoardModel::convertRandomTile(DisplayMode mode, bool skipMarked) {
    std::array<int, kCellCount> candidates{};
    int count = 0;
    for (int index = 0; index < kCellCount; ++index)
        if (isQualifiedForCreate(m_matrix[index], skipMarked)) candidates[count++] = index;
    if (count == 0) {
        ENGINE_LOGI("gate %d: no ordinary idle tile to turn into display mode %d", m_gateId,
                    static_cast<int>(mode));
        return false;
    }
    int index = candidates[randomLong() % count];
    Tile& tile = m_matrix[index];
    setDisplayMode(tile, mode);
    BoardEvent event{BoardEventType::SpecialCreated};
    event.cell = index;
    event.kind = tile.kind;
    event.mode = static_cast<int>(mode);
    emit(std::move(event));
    return true;
}

bool BoardModel::CreateSkill() {
    return convertRandomTile(DisplayMode::Skill, true);
}
bool BoardModel::CreateBomb() {
    return convertRandomTile(DisplayMode::Bomb, false);
}
bool BoardModel::CreateTuanBomb() {
    return convertRandomTile(DisplayMode::TuanBomb, false);
}

// ---- removal ----

void BoardModel::removeSushi() {
    m_removeCount = 0;
    m_chestCollected = false;
    for (int index = 0; index < kCellCount; ++index) {
        Tile& tile = m_matrix[index];
        // A tile already on its way out belongs to an earlier pass and is counted there.
        if (!tile.present() || tile.removing) continue;
        // A chest leaves by reaching the bottom row or a cell above a hole, marked or not; a mark
        // alone does not remove it. m_chestCollected lets the next refill bring a new one.
        if (m_hasChest && tile.isDrop && atBottomIndex(index)) {
            m_needFill = true;
            ++m_removeCount;
            m_chestCollected = true;
            BoardEvent event{BoardEventType::ChestCollected};
            event.cell = index;
            emit(std::move(event));
            explodeSushi(index);
        } else if (tile.isNeedRemove && tile.isCanRemove && !tile.isDrop) {
            m_needFill = true;
            ++m_removeCount;
            if (tile.mode == DisplayMode::LineH || tile.mode == DisplayMode::LineV) {
                BoardEvent event{BoardEventType::Streak};
                event.cell = index;
                event.mode = static_cast<int>(tile.mode);
                emit(std::move(event));
            }
            explodeSushi(index);
        }
    }
    // Every removed tile gives one power, so a line of three adds 3; step() compares the sum with
    // kRampagePower.
    m_power += m_removeCount;
    if (m_removeCount == 0) return;

    m_active = true;
    m_srcSushi = 0;
    if (m_selectionShown) removeShan();
    int nowSeconds = wholeSeconds();
    int gap = nowSeconds - m_lastRemoveTime;
    m_lastRemoveTime = nowSeconds;
    // Passes at seconds 10, 12 and 15, the first after a long pause, give 0, 1 and 0: the gap of 2
    // continues the combo, the gap of 3 ends it.
    m_contiTimes = gap > kComboGapSeconds ? 0 : m_contiTimes + 1;
    int n = m_contiTimes;

    BoardEvent pass{BoardEventType::RemovalPass};
    pass.count = m_removeCount;
    pass.combo = n;
    pass.power = m_power;
    emit(std::move(pass));
    if (n >= 3 && n <= 8) {
        BoardEvent combo{BoardEventType::Combo};
        combo.combo = n;
        sound(comboSound("miss", n).c_str());
        emit(std::move(combo));
        sound(comboSound("good", std::min(n, 7)).c_str());
    } else {
        sound("music/music_miss.mp3", 3);
    }
    if (n == 4) CreateTuanBomb();
    // The count starts over after combo 8, so a quick next pass is combo 1.
    if (n == 8) {
        CreateBomb();
        m_contiTimes = 0;
    }
    // Skill and rampage report their own count in SkillFired and RampageFired, so the same tiles
    // are not reported as a strike too. Elsewhere 5 tiles or more make a skill strike.
    if (!m_skillRemoving) {
        BoardEvent strike{BoardEventType::HeroStrike};
        strike.count = m_removeCount;
        strike.skill = m_removeCount > 4;
        emit(std::move(strike));
    }
}

void BoardModel::explodeSushi(int index) {
    Tile& tile = m_matrix[index];
    tile.removing = true;
    busy(tile, kTagRemoval, tile.bombDelayTime + kRemovalTime);
    BoardEvent event{BoardEventType::TileExploding};
    event.cell = index;
    event.kind = tile.kind;
    event.mode = static_cast<int>(tile.mode);
    event.acType = tile.acType;
    event.delay = tile.bombDelayTime;
    event.duration = static_cast<float>(kRemovalTime);
    // The looks are drawn here too, so a run draws the same numbers with or without nodes.
    if (flies(tile)) event.angle = static_cast<int>(randomLong() % 90) - 45;
    emit(std::move(event));
}

void BoardModel::actionEndCallback(int index) {
    Tile tile = m_matrix[index];
    m_matrix[index] = Tile{};
    BoardEvent removed{BoardEventType::TileRemoved};
    removed.cell = index;
    removed.kind = tile.kind;
    removed.mode = static_cast<int>(tile.mode);
    if (flies(tile)) removed.duration = 0.3f + static_cast<float>(randomLong() % 3) / 10;
    emit(std::move(removed));
    // Ice breaks when the tile on it leaves, whatever removed it, and after the TileRemoved event.
    if (m_iceCells[index] == 1) {
        m_iceCells[index] = 0;
        sound("music/music_cuizi.mp3");
        BoardEvent ice{BoardEventType::IceBroken};
        ice.cell = index;
        emit(std::move(ice));
    }
    if (tile.id == m_srcSushi) {
        m_srcSushi = 0;
        m_destSushi = 0;
    }
    // The swapped partner is forgotten with its tile, so no later tile is taken for it.
    if (tile.id == m_destSushi) m_destSushi = 0;
}

void BoardModel::finishRemovals() {
    // Handles the earliest end first, and the lower index on a tie. Several removals ending within
    // one long frame thus give the same order of events and random draws as short frames would.
    double t = now();
    for (;;) {
        int next = -1;
        for (int index = 0; index < kCellCount; ++index) {
            const Tile& tile = m_matrix[index];
            if (tile.removing && tile.busyUntil <= t &&
                (next < 0 || tile.busyUntil < m_matrix[next].busyUntil))
                next = index;
        }
        if (next < 0) return;
        actionEndCallback(next);
    }
}

// ---- gravity and refill ----

void BoardModel::fillVacancies() {
    // Lines made by falling tiles count as vertical, so a four turns into LineV.
    m_swapVertical = true;
    m_active = true;
    for (int col = 0; col < kBoardWidth; ++col) {
        // Bottom up, so a lower tile has moved before the one above it looks for a free cell.
        for (int row = 0; row < kBoardHeight; ++row) {
            int index = indexOf(row, col);
            if (!m_matrix[index].present() || !m_matrix[index].isCanRemove) continue;
            // The lowest empty ordinary cell below: tiles fall past holes as past fixed cells.
            int target = -1;
            for (int k = 0; k < row && target < 0; ++k)
                if (m_boardCells[indexOf(k, col)] == kCellOrdinary && !m_matrix[indexOf(k, col)].present())
                    target = k;
            if (target < 0) continue;
            int to = indexOf(target, col);
            m_matrix[to] = m_matrix[index];
            m_matrix[index] = Tile{};
            Tile& tile = m_matrix[to];
            // Three rows at a design height of 960 take 78 * 3 / 960 + 0.25, about 0.49 s.
            double duration = kCellStepY * (row - target) / m_config.designHeight + 0.1 + 0.15;
            busy(tile, kTagFall, duration);
            BoardEvent event{BoardEventType::Fell};
            event.from = index;
            event.cell = to;
            event.duration = static_cast<float>(duration);
            emit(std::move(event));
        }
    }

    std::array<int, kCellCount> refill{};
    int refillCount = 0;
    for (int col = 0; col < kBoardWidth; ++col) {
        int missing = getNofillNum(col);
        for (int j = 0; j < kBoardHeight; ++j) {
            // Skips the holes at the top: with rows 5 and 6 as holes missing is 2 and k runs from
            // 0 to 4.
            int k = j - missing;
            if (k < 0) continue;
            if (m_matrix[indexOf(k, col)].present() || m_boardCells[indexOf(k, col)] == kCellHole) continue;
            while (k < kBoardHeight && m_boardCells[indexOf(k, col)] == kCellFixed)
                ++k;
            if (k >= kBoardHeight || m_matrix[indexOf(k, col)].present()) continue;
            refill[refillCount++] = indexOf(k, col);
        }
    }
    // The chest cell is picked among the cells filled now, as a chest can only come in with a new
    // tile; -1 matches none. createAndDropSushi() then still asks whether a chest is due.
    if (m_hasChest) {
        std::array<int, kCellCount> tops{};
        int topCount = 0;
        for (int i = 0; i < refillCount; ++i)
            if (atTopIndex(refill[i])) tops[topCount++] = refill[i];
        if (topCount == 0) {
            ENGINE_LOGI("gate %d: no top cell refilled, no chest this time", m_gateId);
            m_chestIndex = -1;
        } else {
            m_chestIndex = tops[randomLong() % topCount];
        }
    }
    for (int i = 0; i < refillCount; ++i)
        createAndDropSushi(rowOf(refill[i]), colOf(refill[i]));
}

void BoardModel::createAndDropSushi(int row, int col) {
    int index = indexOf(row, col);
    if (!m_boardReady) {
        dealCell(index);
        return;
    }
    // Unlike in dealCell(), nothing stops the new tile from completing a line; the next check
    // finds it, and the cascade goes on.
    Tile tile = newTile();
    if (m_hasChest && (mustCreateBaoxiang() || m_chestCollected) && index == m_chestIndex)
        setDisplayMode(tile, DisplayMode::Chest);
    float distance = std::floor(m_config.designHeight / 2);
    float startY = distance + positionOfItem(row, col).y;
    double duration = startY / (4 * m_config.designHeight) + 0.1 + 0.3;
    m_matrix[index] = tile;
    busy(m_matrix[index], kTagDropIn, duration);
    BoardEvent event{BoardEventType::DroppedIn};
    event.cell = index;
    event.kind = tile.kind;
    event.mode = static_cast<int>(tile.mode);
    event.duration = static_cast<float>(duration);
    event.distance = distance;
    emit(std::move(event));
}

// An ordinary top cell ends it with 0. Otherwise holes are counted downwards until the first
// ordinary cell below one; fixed cells are passed without counting, so hole, fixed, hole, ordinary
// gives 2.
int BoardModel::getNofillNum(int col) const {
    if (m_boardCells[indexOf(kBoardHeight - 1, col)] == kCellOrdinary) return 0;
    int count = 0;
    for (int row = kBoardHeight - 1; row >= 0; --row) {
        int value = m_boardCells[indexOf(row, col)];
        if (value == kCellHole)
            ++count;
        else if (value == kCellOrdinary && count > 0)
            break;
    }
    return count;
}

// ---- chests ----

int BoardModel::getRandTop() {
    std::array<int, kCellCount> candidates{};
    int count = 0;
    // A chest may start in an ordinary cell with the board's edge or a hole above it. Testing for
    // the top row first keeps index + kBoardWidth inside the array.
    for (int index = 30; index < kCellCount; ++index)
        if (m_boardCells[index] == kCellOrdinary &&
            (index >= kCellCount - kBoardWidth || m_boardCells[index + kBoardWidth] == kCellHole))
            candidates[count++] = index;
    ENGINE_LOGD("arr->count =%d", count);
    if (count == 0) {
        ENGINE_LOGW("gate %d: no top cell in rows 4..6 for a chest, no chest this time", m_gateId);
        return -1;
    }
    return candidates[randomLong() % count];
}

bool BoardModel::mustCreateBaoxiang() const {
    return std::none_of(m_matrix.begin(), m_matrix.end(), [](const Tile& tile) { return tile.isDrop; });
}

bool BoardModel::atTopIndex(int index) const {
    return index > kCellCount - kBoardWidth - 1 || m_boardCells[index + kBoardWidth] == kCellHole;
}

bool BoardModel::atBottomIndex(int index) const {
    return index < kBoardWidth || m_boardCells[index - kBoardWidth] == kCellHole;
}

// ---- touches ----

engine::Vec2 BoardModel::positionOfItem(int row, int col) const {
    return {m_originX + kCellStepX * col + kTileWidth / 2, m_originY + kCellStepY * row + kTileHeight / 2};
}

int BoardModel::sushiOfPoint(engine::Vec2 point) const {
    for (int index = 0; index < kCellCount; ++index) {
        if (!m_matrix[index].present()) continue;
        engine::Vec2 c = positionOfItem(rowOf(index), colOf(index));
        engine::Rect rect(c.x - kTileWidth / 2, c.y - kTileHeight / 2, kTileWidth, kTileHeight);
        if (rect.containsPoint(point)) return index;
    }
    return -1;
}

bool BoardModel::touchBegin(engine::Vec2 point) {
    return tapCell(sushiOfPoint(point));
}

// Works on the remembered selection as much as on the touched tile. Without one, the tap selects;
// with one, a neighbour is swapped, and a tile farther off becomes the new selection unless touch
// mode 2 swaps it at any distance. What is selected by then decides the rest: a bomb, a skill tile
// or the hammer acts and gives false. True means the board was idle and nothing was set off.
bool BoardModel::tapCell(int index) {
    const bool idle = isIdle();
    const Tile* touched =
        index >= 0 && index < kCellCount && m_matrix[index].present() ? &m_matrix[index] : nullptr;
    if (idle) {
        if (m_srcSushi == 0) {
            removeShan();
            m_srcSushi = touched ? touched->id : 0;
            if (touched && !touched->isCanRemove) {
                m_srcSushi = 0;
                return false;
            }
        } else if (touched && touched->id != m_srcSushi && touched->isCanRemove) {
            int src = indexOfTile(m_srcSushi);
            bool sameCol = colOf(src) == colOf(index), sameRow = rowOf(src) == rowOf(index);
            if (sameCol && std::abs(rowOf(src) - rowOf(index)) == 1) {
                m_destSushi = touched->id;
                m_swapVertical = true;
                swapSushi();
                return false;
            }
            if (sameRow && std::abs(colOf(src) - colOf(index)) == 1) {
                m_destSushi = touched->id;
                m_swapVertical = false;
                swapSushi();
                return false;
            }
            if (m_touchMode == 2) {
                m_destSushi = touched->id;
                m_swapVertical = true;
                swapSushi();
                return false;
            }
            removeShan();
            m_srcSushi = touched->id;
        }
    }
    int selected = indexOfTile(m_srcSushi);
    if (selected >= 0 && m_matrix[selected].kind == kKindBomb) {
        playBomb(selected);
        return false;
    }
    if (selected >= 0 && m_matrix[selected].kind == kKindSkill) {
        playSkill(selected);
        return false;
    }
    if (m_touchMode == 1 && selected >= 0) {
        hammer(selected);
        return false;
    }
    if (idle && selected >= 0) {
        m_selectionShown = true;
        BoardEvent event{BoardEventType::Selected};
        event.cell = selected;
        emit(std::move(event));
    }
    return idle;
}

// The hammer is spent only when it really marks a tile; on a chest it stays armed.
bool BoardModel::hammer(int index) {
    Tile& tile = m_matrix[index];
    if (tile.isDrop || tile.isNeedRemove || tile.ignoreCheck || !tile.isCanRemove) {
        removeShan();
        return false;
    }
    sound("music/music_cuizi.mp3");
    // Only marked here; the next check in step() takes the tile off, which is why m_active is
    // raised.
    markRemove(index);
    BoardEvent event{BoardEventType::HammerUsed};
    event.cell = index;
    emit(std::move(event));
    setTouchMode(0);
    removeShan();
    m_active = true;
    return true;
}

void BoardModel::touchMove(engine::Vec2 point) {
    int src = indexOfTile(m_srcSushi);
    // A drag swaps once: the swap leaves the board busy, so later moves of the finger stop here.
    if (src < 0 || !isIdle()) return;
    engine::Vec2 p = positionOfItem(rowOf(src), colOf(src));
    const float w = kTileWidth, h = kTileHeight;
    struct Probe {
        engine::Rect rect;
        int drow, dcol;
        bool vertical;
    };
    // Four tile-sized areas around the source, with y growing upwards, so p.y + h / 2 starts the
    // row above (drow 1).
    const Probe probes[] = {
        {{p.x - w / 2, p.y + h / 2, w, h}, 1, 0, true},
        {{p.x - w / 2, p.y - 3 * h / 2, w, h}, -1, 0, true},
        {{p.x - 3 * w / 2, p.y - h / 2, w, h}, 0, -1, false},
        {{p.x + w / 2, p.y - h / 2, w, h}, 0, 1, false},
    };
    for (const Probe& probe : probes) {
        int row = rowOf(src) + probe.drow, col = colOf(src) + probe.dcol;
        if (!probe.rect.containsPoint(point) || row < 0 || row >= kBoardHeight || col < 0 ||
            col >= kBoardWidth)
            continue;
        m_destSushi = m_matrix[indexOf(row, col)].id;
        m_swapVertical = probe.vertical;
        swapSushi();
        return;
    }
}

void BoardModel::swapSushi() {
    int a = indexOfTile(m_srcSushi), b = indexOfTile(m_destSushi);
    if (a < 0 || b < 0 || !m_matrix[b].isCanRemove) {
        m_swapVertical = true;
        return;
    }
    if (m_selectionShown) {
        emit(BoardEvent{BoardEventType::SelectionCleared});
        m_selectionShown = false;
    }
    m_active = true;
    // Keeps isIdle() false until step() has checked the board, so no second swap slips in between.
    m_swapUnchecked = true;
    // The swap is made for real first, as formsLine() reads the matrix, and undone below if
    // neither tile lines up.
    swapCells(a, b);
    bool line = formsLine(a) || formsLine(b);
    // Touch mode 2 needs no line; it is used up even when the swap makes one. Both ids are kept on
    // this path, because the check needs them to choose the tile that turns special.
    if (line || m_touchMode == 2) {
        if (m_touchMode == 2) {
            BoardEvent used{BoardEventType::ChangeUsed};
            used.from = a;
            used.cell = b;
            emit(std::move(used));
        }
        setTouchMode(0);
        busy(m_matrix[a], kTagSwap, kSwapTime);
        busy(m_matrix[b], kTagSwap, kSwapTime);
        BoardEvent event{BoardEventType::Swapped};
        event.from = a;
        event.cell = b;
        event.duration = static_cast<float>(kSwapTime);
        emit(std::move(event));
        return;
    }
    swapCells(a, b);
    // The cells are right again at once, but both tiles stay busy for the way there and back, 0.3
    // s.
    busy(m_matrix[a], kTagSwap, 2 * kSwapTime);
    busy(m_matrix[b], kTagSwap, 2 * kSwapTime);
    BoardEvent event{BoardEventType::SwappedBack};
    event.from = a;
    event.cell = b;
    event.duration = static_cast<float>(2 * kSwapTime);
    emit(std::move(event));
    m_srcSushi = 0;
    m_destSushi = 0;
}

// ---- bomb, skill tile, rampage ----

void BoardModel::playBomb(int index) {
    sound("music/music_bomb_click.mp3");
    m_matrix[index].isNeedRemove = true;
    BoardEvent event{BoardEventType::BombDetonated};
    event.cell = index;
    event.duration = 0.3f;
    emit(std::move(event));
    int row = rowOf(index), col = colOf(index);
    auto hit = [&](int r, int c) {
        if (r < 0 || r >= kBoardHeight || c < 0 || c >= kBoardWidth) return;
        Tile& tile = m_matrix[indexOf(r, c)];
        if (!tile.present() || !tile.isCanRemove) return;
        tile.acType = kAcBombHit;
        markRemove(indexOf(r, c));
    };
    // Covers the eight neighbours inside the board: in a corner 3 are left, so with the bomb at
    // most 4 tiles go unless a special among them fires.
    for (int r : {row + 1, row - 1})
        for (int c : {col + 1, col - 1, col})
            hit(r, c);
    hit(row, col + 1);
    hit(row, col - 1);
    removeSushi();
}

void BoardModel::playSkill(int index) {
    // One tap fires one ultimate: a second tap while it waits changes nothing.
    if (m_skillTile != 0) return;
    // Kept by id, since the tile may fall to another cell in the 0.8 s before it fires. Until then
    // isIdle() is false.
    m_skillTile = m_matrix[index].id;
    m_skillAt = now() + kSkillDelay;
    removeShan();
    m_active = true;
    BoardEvent event{BoardEventType::SkillTileTapped};
    event.cell = index;
    event.delay = static_cast<float>(kSkillDelay);
    emit(std::move(event));
}

void BoardModel::playSkillDelay() {
    int index = indexOfTile(m_skillTile);
    m_skillTile = 0;
    if (index < 0) {
        ENGINE_LOGW("gate %d: the tapped skill tile left the board before it fired", m_gateId);
        return;
    }
    m_matrix[index].isNeedRemove = true;
    m_skillRemoving = true;
    removeSushi();
    m_skillRemoving = false;
    BoardEvent event{BoardEventType::SkillFired};
    event.count = m_removeCount;
    emit(std::move(event));
}

void BoardModel::playBaozou() {
    sound("music/music_baozou_zhunbei.mp3");
    m_inBaozou = true;
    m_skillRemoving = true;
    m_power = 0;
    m_active = true;
    int n = 0;
    // Takes the middle three columns, bottom row first. Each tile waits 0.05 s longer than the one
    // before, so a full board gives 21 tiles and a last delay of 1.0 s. The tiles are only marked;
    // they start to leave in qiaobaPlaySkill() 0.65 s later.
    for (int row = 0; row < kBoardHeight; ++row) {
        for (int col = 2; col <= 4; ++col) {
            int index = indexOf(row, col);
            if (!m_matrix[index].present()) continue;
            m_matrix[index].bombDelayTime = static_cast<float>(n++) * 0.05f;
            markRemove(index);
        }
    }
    m_baozouAt = now() + kBaozouDelay;
    BoardEvent event{BoardEventType::RampageStarted};
    event.count = n;
    event.delay = static_cast<float>(kBaozouDelay);
    emit(std::move(event));
}

void BoardModel::qiaobaPlaySkill() {
    m_inBaozou = false;
    if (m_isOver) {
        m_skillRemoving = false;
        return;
    }
    sound("music/music_baozou_start.mp3");
    m_skillRemoving = true;
    removeSushi();
    m_skillRemoving = false;
    // removeSushi() has just added its count to the power, which would give the next rampage a
    // head start.
    m_power = 0;
    BoardEvent event{BoardEventType::RampageFired};
    event.count = m_removeCount;
    emit(std::move(event));
}

// ---- the step ----

bool BoardModel::isSettled() const {
    double t = now();
    return std::none_of(m_matrix.begin(), m_matrix.end(),
                        [t](const Tile& tile) { return tile.present() && tile.busyUntil > t; });
}

bool BoardModel::isIdle() const {
    // m_needFill and m_swapUnchecked cover the moments when no tile is busy but step() still has
    // work to do, so a tap cannot come in between.
    return !m_isOver && !m_inBaozou && m_skillTile == 0 && !m_needFill && !m_swapUnchecked && isSettled();
}

bool BoardModel::removalsPending() const {
    return std::any_of(m_matrix.begin(), m_matrix.end(), [](const Tile& tile) { return tile.removing; });
}

bool BoardModel::isResting() const {
    return !m_active && !m_needFill && !m_inBaozou && m_skillTile == 0;
}

double BoardModel::nextChange() const {
    double t = now();
    // 0 stands for nothing found yet. With tiles free at 5.2 and 5.5 and the time at 5.0, the
    // result is 5.2; with nothing due it is the present time.
    double next = 0;
    auto consider = [&](double when) {
        if (when > t && (next == 0 || when < next)) next = when;
    };
    for (const Tile& tile : m_matrix)
        if (tile.present()) consider(tile.busyUntil);
    if (m_skillTile) consider(m_skillAt);
    if (m_inBaozou) consider(m_baozouAt);
    return next == 0 ? t : next;
}

void BoardModel::step() {
    ++m_frame;
    // Tiles already going still leave their cells once the fight is over, so their goal
    // counters, ice and insect hits count towards the end of the gate.
    finishRemovals();
    if (m_isOver) return;
    double t = now();
    if (m_skillTile != 0 && t >= m_skillAt) playSkillDelay();
    if (m_inBaozou && t >= m_baozouAt) qiaobaPlaySkill();
    if (!isSettled() || m_inBaozou) return;
    // The new tiles have to land before lines are looked for, so this returns after the refill,
    // and the next settled step goes on.
    if (m_needFill) {
        fillVacancies();
        m_needFill = false;
        return;
    }
    // Tested after the refill and before the line check, so a full gauge fires on a refilled board
    // and goes ahead of waiting lines.
    if (m_power >= kRampagePower) {
        playBaozou();
        return;
    }
    bool wasActive = m_active;
    // Lowered before the check, which raises it again if tiles are removed or dealt. Settled is
    // therefore sent once, by the first check that finds nothing to do after some activity.
    m_active = false;
    m_swapUnchecked = false;
    checkAndRemoveChain();
    if (m_skillTile != 0) m_active = true;
    if (wasActive && !m_active) {
        // A rampage zeroes the power without a pass, so the gauge is told again here.
        BoardEvent settled{BoardEventType::Settled};
        settled.power = m_power;
        emit(std::move(settled));
    }
}

uint64_t BoardModel::stateHash() const {
    // FNV-style mixing: each value is split into 8 bytes, lowest first, so the result does not
    // depend on the machine's byte order. Tile ids and times are left out, so two runs that reach
    // the same state in different ways agree.
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    for (int index = 0; index < kCellCount; ++index) {
        const Tile& tile = m_matrix[index];
        mix(m_boardCells[index]);
        mix(m_iceCells[index]);
        mix(tile.present() ? tile.kind : kNoTile);
        mix(static_cast<int>(tile.mode));
        mix(tile.isNeedRemove | tile.isDrop << 1 | tile.isCanRemove << 2 | tile.removing << 3);
    }
    for (int64_t value :
         {int64_t(srcIndex()), int64_t(destIndex()), int64_t(m_power), int64_t(m_contiTimes),
          int64_t(m_chestIndex), int64_t(m_touchMode), int64_t(m_needFill), int64_t(m_inBaozou)})
        mix(value);
    return hash;
}

} // namespace battle
