#pragma once
// Plain values of the battle board: grid constants, tile record, gate layout and the
// events a board step reports to whoever animates, traces or scores it.
#include <array>
#include <cstdint>
#include <string>

namespace battle {

inline constexpr int kBoardWidth = 7;
inline constexpr int kBoardHeight = 7;
inline constexpr int kCellCount = kBoardWidth * kBoardHeight;

// Cell values of the layout.
inline constexpr int kCellHole = 0;
inline constexpr int kCellOrdinary = 1;
inline constexpr int kCellFixed = 2;

// Tile kinds beside the plain kinds 0..5.
inline constexpr int kKindChest = 6;
inline constexpr int kKindBomb = 999;
inline constexpr int kKindSkill = 1000;
inline constexpr int kNoTile = -1;

// Tags of the board animations that keep the board from being settled.
enum ActionTag : int { kTagDropIn = 101, kTagRemoval = 102, kTagSwap = 103, kTagFall = 104, kTagHint = 105 };

// Display modes with the codes the tile pictures are chosen by.
enum class DisplayMode : int {
    Normal = 0,
    LineH = 1,
    LineV = 2,
    TuanBomb = 3,
    Bomb = 4,
    Skill = 5,
    Thing = 6,
    Chest = 7
};

// Removal effects (acType).
enum AcType : int {
    kAcOrdinary = 1,
    kAcLineOfFour = 2,
    kAcLineOfFive = 3,
    kAcBombHit = 4,
    kAcBlastHit = 5,
    kAcGroupBombHit = 6
};

constexpr int rowOf(int index) {
    return index / kBoardWidth;
}
constexpr int colOf(int index) {
    return index % kBoardWidth;
}
constexpr int indexOf(int row, int col) {
    return row * kBoardWidth + col;
}

// One tile on the board. id 0 means the cell holds no tile.
struct Tile {
    uint32_t id = 0;
    int kind = kNoTile;
    DisplayMode mode = DisplayMode::Normal;
    int acType = kAcOrdinary;
    bool isNeedRemove = false;
    bool isCanRemove = true;
    bool isDrop = false;
    bool ignoreCheck = false;
    bool removing = false; // its removal sequence runs; it leaves the cell at busyUntil
    float bombDelayTime = 0;
    double busyUntil = 0; // end of the running tagged animation (monotonic seconds)
    int busyTag = 0;

    bool present() const { return id != 0; }
};

// A gate's board as its record lists it: 49 values per array, the top row first.
struct BoardLayout {
    int gateId = 0;
    int change = 6;        // tile kind count
    bool hasChest = false; // the gate has a chest goal
    std::array<int, kCellCount> fillV;
    std::array<int, kCellCount> fillB;

    BoardLayout() {
        fillV.fill(kCellOrdinary);
        fillB.fill(0);
    }
};

enum class BoardEventType : int {
    TileDealt,        // cell, kind, mode: dealt by the first fill or a reshuffle (fade-in 0.8 s)
    Reshuffled,       // the board is about to be dealt again
    Selected,         // cell: selection marker shown
    SelectionCleared, // selection marker removed
    Swapped,          // from -> cell, duration: both tiles move (tag 103)
    SwappedBack,      // from -> cell and back, duration: no line formed (tag 103)
    SpecialCreated,   // cell, kind, mode: a blast, group bomb, bomb or skill tile appeared
    TileExploding,    // cell, kind, mode, acType, delay, angle: removal sequence starts (tag 102)
    Streak,           // cell, mode (LineH or LineV): blast streaks leave the cell
    Bolt,             // from -> cell: group-bomb lightning
    BombDetonated,    // cell: the tapped bomb hides and bursts
    TileRemoved,      // cell, kind, mode, duration: the tile left its cell (flight and goals for kinds 0..6)
    IceBroken,        // cell
    ChestCollected,   // cell: a chest on a bottom cell is collected by this pass
    RemovalPass,      // count, combo, power: a pass removed count tiles
    Combo,            // combo: combo picture (combo - 2) for combos 3..8
    Sound,            // sound, count: effect name, played count times at once
    Fell,             // from -> cell, duration (tag 104)
    DroppedIn,        // cell, kind, mode, duration, distance: new tile from above (tag 101)
    HintNudge,        // cell, delay (tag 105)
    HeroStrike,       // count; skill = count > 4: the hero answers a pass
    HammerUsed,       // cell: one hammer spent
    ChangeUsed,       // from -> cell: one change item spent
    SkillTileTapped,  // cell: banner; the tile goes 0.8 s later
    SkillFired,       // count: the skill tile's pass ran; the ultimate follows
    RampageStarted,   // count: tiles marked; they go 0.65 s later
    RampageFired,     // count: the rampage pass ran; the ultimate strikes for count
    Settled,          // power: the board came to rest after a move, a reshuffle or a deal
};

struct BoardEvent {
    explicit BoardEvent(BoardEventType eventType) : type(eventType) {}
    BoardEventType type;
    int cell = -1;
    int from = -1;
    int kind = kNoTile;
    int mode = 0;
    int acType = 0;
    int count = 0;
    int combo = 0;
    int power = 0;
    float delay = 0;
    float duration = 0;
    float distance = 0;
    int angle = 0; // degrees a hidden tile is tilted by while it goes
    bool skill = false;
    std::string sound;
};

const char* eventName(BoardEventType type);

} // namespace battle
