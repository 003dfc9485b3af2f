// The solver on whole 19 x 19 boards from GNU Go's games against itself, handed over as the
// life-and-death command hands a group (the board, up to eight of the group's stones as
// targets, the attacker to move). On each of these GNU Go's owl reading finds no kill; the
// solver once killed them all, because an attacker move after which the wall no longer closes
// the region counted as a kill. Such a move now proves nothing either way, so a group may also
// be left open.
#include "SolverTestUtil.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Puts six life-and-death questions to the solver on four 19 x 19 diagrams and fails if it answers
// one of them with a decided kill. A diagram is parsed into cells and a board size, which go into
// a request with the target stones, the side to move and a node limit. The answer is then checked
// for the colour the solver took the targets to have and for its result. Two of the diagrams serve
// two questions, so changing a stone there can affect both.
const char* const kGame57 = R"(
    . . . . . . . . . X O . X . . . . . .
    . . . . . . . . . X O O X . . . X X X
    . . . X X . . . . X O . O X . X O O O
    X X X O X . . X . . X O O X . . O . X
    X O O O . . X . . . X . O . . O . O X
    O . . . . O O X X . . . . O . . O . O
    . O . O . . . O . . . . . . . O . O .
    . . . . . . . . . . . . . O . . . . .
    . . . . . . . O . O . . . . . . O . .
    . . . . O O . . . . . . . . . . . O .
    . . O . X . . O . X . X . X . . X X .
    . . . . . X . O X X X . . . . X . . .
    . . . O . . X X X O . O . X X O X . .
    . . . . . O . . O O O . X . O O . . .
    . . . O . O O . O X O X X . . O . X .
    . . O . O X X O . X X O . X X O . . .
    . . O X O O X X X X . O . . O X X . .
    . O X X X X X . X O O . O . O O X X .
    . . O . . . . X . . . . . O . O O X .
)";

// Serves two cases, both with X as the group under attack: one at the top right, the other lower
// down on the right side.
const char* const kGame62 = R"(
    . . . . X X O . O X X . . . X X O . .
    . . . . X O . . . O X . . . X O O . .
    . . . X X O . O . O . X . . X X O O .
    . . X X O O O X . . . X . . . . X X O
    . . . X X O X O . O O O . X . X X O .
    . . X O O O X O . . X O . . . . . O .
    . . X . O O X X X X . O X . . X X O .
    . . X O . O O X . O X O X . X X O . .
    . . X O X . X . X X X O O X . X O . .
    . . . O . X . . X O O O . O X X O . .
    . . . . . . . X O X X . O O O O . . .
    . . . X X X X O O . X . O X X X O . .
    . X . X O O O . O O . X X . X O O O O
    X . X O O . O O . . O X . . X X X X O
    O X X . . . . . . . . O X X O X . . X
    O O X O O O . . . O . O O X O X X . .
    . O O . . . . . X . O . . O O O O X .
    . . . . . . . . . . . . . . O . O X .
    . . . . . . . . . . . . . O . O X X .
)";

const char* const kGame65 = R"(
    . . . . . . . . X O O O X . . . . . .
    . . . . . . . X X X X O O . . . . . .
    . X . . . X X X X O O . . O . . O . .
    . . . . . X O O X O . . . . . . . . .
    . . . . X X X O O O . . . . . . . . .
    . X X X O O X X X O . . . O . O . . .
    . X O O . . O O X O . O . . . . . . .
    . X X O X . . O O . O . . . . . . . .
    . . X O O . O X X O . . O . . . . . .
    . X O X O . O X . O . O X O O O O . .
    . X . X O . O X . . . . X O . X X O .
    X . X X . X X X . . . X . O X . X O .
    . X O . . . . . . . X . O O X O . O O
    . O O X X . . . . . X . O X X O . O .
    . . O O X . . . . . . . X . . X O . O
    . . O X . . . . . . . . . X . X O O X
    . . O X X . . . . X . . . . . . X X X
    . O . O X . X . . . . . . . . . . . .
    . . . O O X . . . . . . . . . . . . .
)";

// The top nine rows equal those of kGame65. Below them more points are filled: O now has a stone
// at Pt(1, 14) and X one at Pt(1, 13), both empty in kGame65, so the lower left group is asked
// about again with less room at the edge.
const char* const kGame66 = R"(
    . . . . . . . . X O O O X . . . . . .
    . . . . . . . X X X X O O . . . . . .
    . X . . . X X X X O O . . O . . O . .
    . . . . . X O O X O . . . . . . . . .
    . . . . X X X O O O . . . . . . . . .
    . X X X O O X X X O . . . O . O . . .
    . X O O . . O O X O . O . . . . . . .
    . X X O X . . O O . O . . . . . . . .
    . . X O O . O X X O . . O . . . . . .
    . X O X O . O X . O O O X O O O O . .
    . X . X O O O X O O X X X O O X X O .
    X . X X X X X X X X . X . O X X X O .
    X X O X . . . . . . X X O O X O O O O
    O O O X X . . . . . X O O X X O . O .
    . . O O X . . . . . . X X X O . O . O
    . . O X . . . . . . X O . X O . O O X
    . . O X X . . . . X X O . X O O X X X
    . O . O X . X . . . X O O X O X . . .
    . . . O O X . . . . . X O O O X . X .
)";

struct GameGroup
{
    const char* name;  // the game position and a stone of the group
    const char* board;
    // Stones of one colour, the opposite of the attacker's. They may lie in separate blocks: in
    // "57 K2", Pt(12, 17) and Pt(11, 18) touch only diagonally.
    std::vector<SolverPoint> targets;
    // 1 for X and -1 for O. In "57 C2" the targets are X, so the attacker is -1 and the expected
    // target colour is 1.
    int attacker;
};

} // namespace

TEST(SolverWholeBoardGroups, GroupsThatLiveAreNotKilled)
{
    const GameGroup groups[] = {
        {"57 C2", kGame57, {Pt(10, 15), Pt(6, 16), Pt(7, 16), Pt(10, 16), Pt(11, 16), Pt(4, 17), Pt(7, 17), Pt(8, 17)},
         -1},
        {"57 K2", kGame57, {Pt(12, 16), Pt(12, 17), Pt(10, 18), Pt(11, 18), Pt(13, 18), Pt(15, 17), Pt(15, 18), Pt(16, 18)},
         1},
        {"62 K19", kGame62, {Pt(15, 1), Pt(16, 1), Pt(15, 2), Pt(12, 3), Pt(15, 3), Pt(16, 3), Pt(12, 4), Pt(16, 7)},
         -1},
        {"62 K9", kGame62,
         {Pt(14, 12), Pt(15, 12), Pt(16, 12), Pt(15, 13), Pt(15, 14), Pt(16, 14), Pt(17, 14), Pt(18, 14)}, -1},
        {"65 B6", kGame65, {Pt(3, 13), Pt(2, 14), Pt(3, 14), Pt(3, 15), Pt(4, 15), Pt(3, 16), Pt(3, 17), Pt(2, 18)},
         1},
        {"66 A6", kGame66, {Pt(3, 13), Pt(1, 14), Pt(2, 14), Pt(3, 14), Pt(3, 15), Pt(4, 15), Pt(3, 16), Pt(3, 17)},
         1},
    };
    for (const GameGroup& g : groups)
    {
        SCOPED_TRACE(g.name);
        // Parsing comes first because both the solver's size and the request's size are taken from
        // the diagram.
        const SolverDiagram diagram = ParseSolverDiagram(g.board);
        UseSolverSize(diagram.size);
        SolverRequest request;
        request.boardSize = diagram.size;
        // Copies the whole cell array, so request.cells must be at least as long as diagram.cells.
        std::copy(std::begin(diagram.cells), std::end(diagram.cells), request.cells);
        request.sideToMove = g.attacker;
        for (SolverPoint t : g.targets)
            AppendPoint(request.targets, t);
        request.nodeLimit = 20000;
        SolverAnswer answer;
        const bool decided = SolveWithSolver(request, answer);
        // Checked for undecided answers too. A target list on the wrong colour would make the
        // absence of a kill meaningless, so a mismatch ends the test here and the remaining groups
        // are not run.
        ASSERT_EQ(answer.targetColour, -g.attacker);
        // Only a decided 'd' fails; an open answer passes, whatever result it carries.
        EXPECT_FALSE(decided && answer.result == 'd');
    }
}
