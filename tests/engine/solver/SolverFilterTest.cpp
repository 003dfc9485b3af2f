// The move filter: eye fillings and pointless attacker moves are not played; the defender's
// moves near the wall, on capturing points and beside the boundary always are.
#include "SolverTestUtil.h"

#include "engine/solver/SolverExpand.h"
#include "engine/solver/SolverRegion.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// White's single chain holds two one-point eyes, (1, 8) and (3, 8), and Black's stones on row 6
// and column 6 shut it in. Points are (column, row), counted from the top left.
const char* kTwoEyes = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    X X X X X X . . .
    O O O O O X . . .
    . O . O O X . . .
    O O O O O X . . .)";

// The wall bends round (7, 9): a black stone there touches nothing but the safe core.
const char* kBentWall = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    X X X X X X . . .
    O O O O O X . . .
    . O . O O X X . .
    O O O O O X . . .)";

} // namespace

TEST(SolverMoveFilter, Cases)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        SolverPoint point;
        // 1 is Black, the attacker here, and -1 is White, the defender.
        int colour;
        // Edits the prepared problem just before the filter runs, so a case can force a single
        // condition without a diagram of its own.
        std::function<void(PreparedProblem&)> change;
        bool reject;
    };
    // (7, 3) comes twice for White: unchanged it is rejected, with koActive set it is kept, so the
    // ko flag alone makes the difference.
    const Case cases[] = {
        {"an eye of an enclosed group is left to the search", kTwoEyes, {1, 8}, -1, [](PreparedProblem&) {}, false},
        {"an attacker stone beside nothing but the safe core", kBentWall, {7, 9}, 1, [](PreparedProblem&) {}, true},
        {"a wall-side point is always played by the defender", kTwoEyes, {1, 8}, -1,
         [](PreparedProblem& s) { s.walls->codes[SolverCell(1, 8)] = 13; }, false},
        {"a capturing point of the wall is always played by the defender", kTwoEyes, {1, 8}, -1,
         [](PreparedProblem& s) { AppendPoint(s.problem.wallPoints, Pt(1, 8)); }, false},
        {"a point diagonal to a boundary cell is played by the defender", kTwoEyes, {1, 8}, -1,
         [](PreparedProblem& s) { SetPackedCell(2, 9, s.problem.area, kAreaBoundary); }, false},
        {"with a ko on the board the final test never rejects", kTwoEyes, {7, 3}, -1,
         [](PreparedProblem& s) { s.position.koActive = 1; }, false},
        {"an open point with three empty neighbours goes to the final test", kTwoEyes, {7, 3}, -1,
         [](PreparedProblem&) {}, true},
        {"the attacker's throw-in into the eye is played", kTwoEyes, {1, 8}, 1, [](PreparedProblem&) {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the changes write into the wall codes, the area map and
        // the position.
        PreparedProblem s;
        Prepare(s, c.diagram, {Pt(1, 7)});
        // A failed set-up ends the whole test here, before the change and the filter call
        // dereference walls.
        ASSERT_EQ(1u, s.status);
        c.change(s);
        EXPECT_EQ(c.reject, FilterSolverMove(c.point, s.position, c.colour, s.problem, s.walls->codes));
    }
}
