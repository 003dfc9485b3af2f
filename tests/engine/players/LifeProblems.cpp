// The fixtures of LifeProblems.h.
#include "LifeProblems.h"

#include "board/Point.h"
#include "engine/tactics/MivoBoard.h"

namespace {

constexpr int P(int column, int row) { return column + 20 * (row - 1); }
constexpr int PASS = PASS_MOVE;

} // namespace

const std::vector<LifeProblemFixture>& LifeProblemFixtures()
{
    static const std::vector<LifeProblemFixture> fixtures = {
        {"corner straight three", R"(
        . . . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 2), {'d', 0, {P(2, 1)}}, {'l', 0, {P(2, 1)}}},
        {"corner bent three", R"(
        . . O X . . . . .
        . O O X . . . . .
        O O X X . . . . .
        X X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(1, 1)}}, {'l', 0, {P(1, 1)}}},
        {"corner straight four", R"(
        . . . . O X . . .
        O O O O O X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 2), {'l', 0, {}}, {'l', 0, {}}},
        {"corner square four", R"(
        . . O X . . . . .
        . . O X . . . . .
        O O O X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {}}, {'d', 0, {}}},
        {"corner bulky five", R"(
        . . . O X . . . .
        . . O O X . . . .
        O O O X X . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(2, 1)}}, {'l', 0, {P(2, 1)}}},
        {"side pyramid four", R"(
        . X O . . . O X .
        . X O O . O O X .
        . X X O O O X X .
        . . X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(3, 1), {'d', 0, {P(5, 1)}}, {'l', 0, {P(5, 1)}}},
        {"side straight three", R"(
        . X O . . . O X .
        . X O O O O O X .
        . X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(3, 1), {'d', 0, {P(5, 1)}}, {'l', 0, {P(5, 1)}}},
        {"side straight four", R"(
        X O . . . . O X .
        X O O O O O O X .
        X X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(2, 1), {'l', 0, {}}, {'l', 0, {}}},
        {"corner two eyes", R"(
        . O . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 2), {'l', 0, {}}, {'l', 0, {PASS}}},
        {"corner two-point eye", R"(
        . . O X . . . . .
        O O O X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 2), {'d', 0, {}}, {'d', 0, {}}},
        // Seven points, fully enclosed. Read out to the end (passes allowed, the ko rule, a
        // cycle counts as life): Black's only try is C9 and White's only answer B8; then B9 A9
        // (White's D9, C8 and A8 all lose) and Black's A8 takes a ko. White ignores it, and
        // Black cannot settle the ko and kill: connecting at A9 leaves a seki, and C8 lets
        // White take back at A9 with Black's three stones in atari. So White lives, and one Black threat, for the retake after that A9,
        // kills.
        {"corner rabbity six", R"(
        . . . . O X . . .
        . . . O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'l', 1, {P(3, 1)}}, {'l', 0, {P(2, 2), P(2, 1)}},
         "owl attacks at C9 and counts the ko of A8 as Black's (Black takes first, White must find a threat "
         "to take back), but White need not take back: it plays elsewhere and lives"},
        {"corner five in a row", R"(
        . . . . . O X . .
        O O O O O O X . .
        X X X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 2), {'l', 0, {}}, {'l', 0, {}}},
        {"side bulky five", R"(
        . X O . . . O X .
        . X O . . O O X .
        . X O O O O X X .
        . X X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(3, 1), {'d', 0, {P(5, 1)}}, {'l', 0, {P(5, 1)}}},
        {"side bent four", R"(
        . X O . . . O X .
        . X O O O . O X .
        . X X X O O O X .
        . . . X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(3, 1), {'l', 0, {}}, {'l', 0, {}}},
        {"side rectangular six", R"(
        . X O . . . O X .
        . X O . . . O X .
        . X O O O O O X .
        . X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(3, 1), {'l', 0, {}}, {'l', 0, {}}},
        // A double ko: Black's A9 takes the ko of B9, White's D9 the ko of E9, and each side
        // always has the other ko to take back, so Black's ko threats never tell. Read out to
        // the end (passes allowed, a cycle counts as life), White lives whoever starts and
        // however many threats Black has; with White to play D9, C8 or a pass all keep it.
        {"corner double ko", R"(
        . O X . X O X . .
        O X . X O O X . .
        O O O O O X X . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'l', 0, {}}, {'l', 0, {P(4, 1), P(3, 2), PASS}}},
        // Nine points in the corner, fully enclosed. Black's best, the centre, is answered on
        // the side (A8 or B9) and every follow-up fails: after B8 A8 B7 A7 owl itself reads the
        // group as alive. Reading the nine points out to the end, with passes and the ko rule,
        // confirms that White lives whoever starts.
        {"corner square nine", R"(
        . . . O X . . . .
        . . . O X . . . .
        . . . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 4), {'l', 0, {}}, {'l', 0, {}},
         "owl attacks at B8 and reads a ko after B8 A8 B7, missing White's connection at A7"},
        // One eye each (A9 for Black's three stones, E9 for White) and two shared liberties:
        // whoever fills one gets captured, so both stay.
        {"corner seki", R"(
        . X . O . O X . .
        X X . O O O X . .
        O O O O X X X . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'l', 0, {}}, {'l', 0, {}},
         "owl reads each group alone and calls a group with one eye dead; it finds the seki of neither",
         "owl reads each group alone and calls a group with one eye dead; it finds the seki of neither"},
        // Kills whose last step is a ko that only Black can start. After C9 Black's three stones
        // and White's B8 stand as in a seki, and White can change nothing; Black may wait until
        // White has no ko threat left, then sacrifice at A8 and take the bent four's ko.
        {"corner bent four after C9", R"(
        X X . O X X . . .
        . O . O X X . . .
        O O O O X X . . .
        X X X X X X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(3, 1)}}, {'l', 0, {P(3, 1)}}},
        // B9 puts C9 in atari; White's A9 takes two and Black's B9 takes one back, and the
        // eye space that is left dies as the bent four in the corner.
        {"corner bent five with two stones inside", R"(
        . . X O X X . . .
        X O O O X X . . .
        . O X X X X . . .
        O O X X X X . . .
        X X X X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 4), {'d', 0, {P(2, 1)}}, {'l', 0, {P(2, 1)}}},
        // The same eye space with Black's stones on the 1-2 points and one outside liberty (E8):
        // dead whoever starts.
        {"corner bent five with an outside liberty", R"(
        . X . O X X . . .
        X O O O . X . . .
        . O X X X X . . .
        O O X X X X . . .
        X X X X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 4), {'d', 0, {P(1, 1), P(5, 2)}}, {'d', 0, {}}},
        // The L group on the second line with Black's stone on the 1-2 point: A8 kills, A8 lives.
        {"corner L six with a stone on the 1-2 point", R"(
        . X . O O X X . .
        . O O O O X X . .
        . O X X X X X . .
        O O X X X X X . .
        X X X X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 4), {'d', 0, {P(1, 2)}}, {'l', 0, {P(1, 2)}}},
        // Six points with Black's A9 and B9 inside: whatever White does, the end is the bent
        // four in the corner.
        {"corner rectangular six with two stones inside", R"(
        X X . O X X . . .
        . . . O X X . . .
        O O O O X X . . .
        X X X X X X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(2, 2)}}, {'d', 0, {}}},
        // The same with an outside liberty at E9: White may fill it, which changes nothing.
        {"corner rectangular six with two stones inside and an outside liberty", R"(
        X X . O . X . . .
        . . . O X X . . .
        O O O O X X . . .
        X X X X X X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(2, 2)}}, {'d', 0, {}}},
        // The same six with three outside liberties: E9 touches only White's stones and F9,
        // so White filling it waits without touching the wall. Black fills the liberties and
        // the end is the bent four in the corner: dead whoever starts.
        {"corner rectangular six with two stones inside and an inner outside liberty", R"(
        X X . O . . X . .
        . . . O O . X . .
        O O O O O X X . .
        X X X X X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {}}, {'d', 0, {}}},
        // The bent four after C9 with the same outside liberties: C9 kills, C9 lives.
        {"corner bent four after C9 with an inner outside liberty", R"(
        X X . O . . X . .
        . O . O O . X . .
        O O O O O X X . .
        X X X X X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {P(3, 1)}}, {'l', 0, {P(3, 1)}}},
        // Black's three stones on the first line and White share the liberties A8 and D9, and
        // White can fill neither. Black can wait too: it passes, and once White has nothing
        // better than a pass either, A8 gives up four stones and D9's capture leaves the bent
        // four in the corner, whose ko only Black can start. Dead whoever starts.
        {"corner three stones on the first line with two shared liberties", R"(
        X X X . O X X . .
        . O O O O X X . .
        O O X X X X . . .
        X X X X X . . . .
        X X . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {}}, {'d', 0, {}}},
        // Six points with Black's A9, B9 and C9 inside. White's best, B8, leaves the same two
        // shared liberties (A8 and C8) and the same bent four after Black's wait. Dead whoever
        // starts.
        {"corner rectangular six with three stones on the first line", R"(
        X X X O X X . . .
        . . . O X X . . .
        O O O O X X . . .
        X X X X X . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )",
         P(1, 3), {'d', 0, {}}, {'d', 0, {}}},
    };
    return fixtures;
}

LifeProblem FixtureProblem(MivoBoard& board, int target)
{
    const int defender = board.GetColour(target);
    const int size = board.Size();
    PointSet outside;
    std::vector<int> open{size + 20 * (size - 1)};
    outside.Add(open.front());
    while (!open.empty())
    {
        const int p = open.back();
        open.pop_back();
        for (int q : {p - 1, p + 1, p - 20, p + 20})
            if (board.IsOnBoard(q) && !outside.Contains(q) && board.GetColour(q) != defender)
            {
                outside.Add(q);
                open.push_back(q);
            }
    }
    CellList around;
    CellList blocks;
    board.AllBlocks(blocks);
    for (uint32_t b : blocks)
        if (board.GetColour(static_cast<int>(b)) == Opponent(defender) && outside.Contains(static_cast<int>(b)))
            around.Append(b);
    PointSet inner;
    board.AddStonesToSet(target, inner);
    board.AddLibertiesToSet(target, inner);
    for (int p = 1; p <= MAX_POINT; ++p)
        if (board.IsOnBoard(p) && !outside.Contains(p) && board.GetColour(p) != defender)
            inner.Add(p);
    return LifeProblem(board, CellList(target), around, inner, PointSet(), false);
}

OwlVerdict ReadOwlReply(const std::string& reply, int toPlay)
{
    OwlVerdict verdict;
    if (reply.empty() || reply[0] < '0' || reply[0] > '3')
        return verdict;
    // 0: the side to play fails, 1: it succeeds; 2: it succeeds through a ko that it takes
    // first, 3: through a ko in which it needs one threat, so without threats it fails.
    const int code = reply[0] - '0';
    const bool succeeds = code == 1 || code == 2;
    verdict.ko = code == 2 || code == 3;
    verdict.result = (toPlay == 1) == succeeds ? 'd' : 'l';
    return verdict;
}
