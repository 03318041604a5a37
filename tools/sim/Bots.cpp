/*
 * Picks moves for simulated players by playing candidates out on copies of the board. A bot's
 * choose either follows the board's own hint or lists the legal moves, scores each one by a trial
 * and returns the best. A trial makes the move with the same taps a real move uses, then steps the
 * copy and counts its events until it comes to rest. Random and Clock are shared instances that a
 * trial disturbs, so code that settles a copy must hold a PutBack around it.
 */
#include "Bots.h"

#include "battle/model/InsectModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <algorithm>

namespace sim {

using battle::BoardEvent;
using battle::BoardEventType;
using battle::BoardModel;

namespace {

// Chance and clock as they were before a try, whatever the try drew or waited.
class PutBack {
  public:
    PutBack()
        : m_random(engine::Random::instance().snapshot()), m_clock(engine::Clock::instance().snapshot()) {}
    ~PutBack() {
        engine::Random::instance().restore(m_random);
        engine::Clock::instance().restore(m_clock);
    }
    // A second copy would restore the same snapshots again at its own end, undoing whatever had
    // been drawn or waited in between.
    PutBack(const PutBack&) = delete;
    PutBack& operator=(const PutBack&) = delete;

  private:
    engine::Random::Snapshot m_random;
    engine::Clock::Snapshot m_clock;
};

// Runs a copy until the move and its cascades have played out, counting what left the board.
Outcome settle(BoardModel& board, Move move, int insectCell) {
    Outcome out;
    // A refused move returns all zeros, which scores 0 and not as an error.
    if (!makeMove(board, move)) return out;
    constexpr int kMostSteps = 400; // a cascade longer than this is scored as far as it went
    for (int i = 0; i < kMostSteps; ++i) {
        board.step();
        for (const BoardEvent& event : board.events()) {
            if (event.type == BoardEventType::TileRemoved) {
                ++out.tiles;
                if (event.kind >= 0 && event.kind <= battle::kKindChest) ++out.perKind[event.kind];
                if (insectCell >= 0 && battle::InsectModel::isNeighbour(insectCell, event.cell))
                    ++out.insectHits;
            } else if (event.type == BoardEventType::IceBroken) {
                ++out.ice;
            } else if (event.type == BoardEventType::ChestCollected) {
                ++out.chests;
            }
        }
        // Events are dropped once counted, so the next pass does not count them again.
        board.clearEvents();
        if (board.isResting() && board.isSettled()) break;
        const double next = board.nextChange();
        const double now = engine::Clock::instance().monotonic();
        // Jumps straight to the board's next change instead of waiting: with now at 2.0 and next
        // at 2.5 it advances 0.5. When next is not ahead of now, one sixtieth of a second keeps
        // time moving.
        engine::Clock::instance().advance(next > now ? next - now : 1.0 / 60);
    }
    return out;
}

// What a removal is worth to a player who wants the gate's goals, its ice and the insect.
double goalScore(const Outcome& out, const Wants& wants) {
    double score = out.tiles;
    for (size_t i = 0; i < wants.goalKinds.size(); ++i) {
        const int kind = wants.goalKinds[i];
        if (kind < 0 || kind > battle::kKindChest) continue;
        // Removals beyond the wanted count earn no bonus: 5 removed with 3 wanted adds 4 * 3 = 12.
        // The max stops a negative count from lowering the score. goalCounts must be at least as
        // long as goalKinds.
        score += 4.0 * std::min(out.perKind[kind], std::max(wants.goalCounts[i], 0));
    }
    score += 6.0 * out.ice + 12.0 * out.chests + 5.0 * out.insectHits;
    return score;
}

class FirstHint final : public Bot {
  public:
    std::optional<Move> choose(BoardModel& board, const Wants&) override {
        const int cell = board.getGuideIndex();
        if (cell < 0) return std::nullopt;
        const int kind = board.tileAt(cell).kind;
        if (kind == battle::kKindBomb || kind == battle::kKindSkill) return Move{cell, -1};
        const int col = battle::colOf(cell);
        // In the last column cell + 1 would belong to the next row, and in the first column cell -
        // 1 to the previous one, so -1 takes their place.
        for (int partner : {col + 1 < battle::kBoardWidth ? cell + 1 : -1, col > 0 ? cell - 1 : -1,
                            cell + battle::kBoardWidth, cell - battle::kBoardWidth})
            if (board.tempSwapIndex(cell, partner)) return Move{cell, partner};
        return std::nullopt;
    }
};

// Scores every move by one try and keeps the best; ties go to the first found.
class Scoring : public Bot {
  public:
    std::optional<Move> choose(BoardModel& board, const Wants& wants) override {
        std::optional<Move> best;
        // Scores are never negative, so starting below zero lets a move worth 0 still be chosen
        // over no move.
        double bestScore = -1;
        for (const Move& move : movesOf(board)) {
            const double score = value(board, move, wants);
            if (score > bestScore) {
                bestScore = score;
                best = move;
            }
        }
        return best;
    }

  protected:
    virtual double value(const BoardModel& board, Move move, const Wants& wants) = 0;
};

class Greedy final : public Scoring {
    double value(const BoardModel& board, Move move, const Wants& wants) override {
        // Counts removed tiles alone; goals, ice, chests and the insect carry no weight.
        return tryMove(board, move, wants.insectCell).tiles;
    }
};

class GoalAware final : public Scoring {
    double value(const BoardModel& board, Move move, const Wants& wants) override {
        return goalScore(tryMove(board, move, wants.insectCell), wants);
    }
};

// Two moves deep: the few best first moves, each with the best move the board then offers.
class Lookahead final : public Scoring {
    double value(const BoardModel& board, Move move, const Wants& wants) override {
        // settle works on the shared chance and clock directly, so they are put back here. Each
        // tryMove below restores them to where the first move left them, giving every follow-up
        // the same start.
        PutBack putBack;
        BoardModel copy = board;
        const double first = goalScore(settle(copy, move, wants.insectCell), wants);
        double second = 0;
        for (const Move& next : movesOf(copy))
            second = std::max(second, goalScore(tryMove(copy, next, wants.insectCell), wants));
        // The follow-up counts for less than the move in hand: 20 now and 10 next gives 27.
        return first + 0.7 * second;
    }
};

} // namespace

const std::vector<std::string>& botNames() {
    static const std::vector<std::string> names = {"first-hint", "greedy", "goal-aware", "lookahead"};
    return names;
}

// Names here must match those in botNames.
std::unique_ptr<Bot> makeBot(std::string_view name) {
    if (name == "first-hint") return std::make_unique<FirstHint>();
    if (name == "greedy") return std::make_unique<Greedy>();
    if (name == "goal-aware") return std::make_unique<GoalAware>();
    if (name == "lookahead") return std::make_unique<Lookahead>();
    return nullptr;
}

std::vector<Move> movesOf(BoardModel& board) {
    std::vector<Move> moves;
    // Ascending cell order, right before up, also decides which of two equally scored moves a
    // Scoring bot keeps.
    for (int cell = 0; cell < battle::kCellCount; ++cell) {
        const battle::Tile& tile = board.tileAt(cell);
        if (!tile.present() || !tile.isCanRemove) continue;
        if (tile.kind == battle::kKindBomb || tile.kind == battle::kKindSkill) {
            moves.push_back({cell, -1});
            continue;
        }
        const int right = battle::colOf(cell) + 1 < battle::kBoardWidth ? cell + 1 : -1;
        const int up = cell + battle::kBoardWidth < battle::kCellCount ? cell + battle::kBoardWidth : -1;
        // Looking only right and up meets each neighbouring pair once; the swap is tested in both
        // directions because either tile may complete the line.
        for (int partner : {right, up})
            if (partner >= 0 && (board.tempSwapIndex(cell, partner) || board.tempSwapIndex(partner, cell)))
                moves.push_back({cell, partner});
    }
    return moves;
}

Outcome tryMove(const BoardModel& board, Move move, int insectCell) {
    PutBack putBack;
    BoardModel copy = board;
    return settle(copy, move, insectCell);
}

// The board must be idle beforehand, since not being idle after a tap is read as the move being
// taken. A bomb goes off on the first tap; a swap needs the second.
bool makeMove(BoardModel& board, Move move) {
    board.tapCell(move.from);
    if (!board.isIdle()) return true;
    if (move.to < 0) return false;
    board.tapCell(move.to);
    return !board.isIdle();
}

} // namespace sim
