// The shape generator's steps: the opening moves of empty boards, and each step's motive on a
// small position together with the positions on which it must stay silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/Options.h"

using namespace gentest;
using Step = ShapeGenerator::Step;

// A namespace of its own: the unity build joins this file with the other generator tests.
namespace shape_steps_test {
namespace {

// Runs single steps in place of the whole generation.
class StepRunner : public ShapeGenerator
{
public:
    using ShapeGenerator::ShapeGenerator;
    using ShapeGenerator::RunStep;
};

// Builds the text of an empty n x n board: a line break first, as in the raw string pictures
// below, then n rows of n dots, each dot followed by a space. For n = 9 a row is 18 characters
// plus its line break.
std::string EmptyDiagram(int n)
{
    std::string row;
    for (int i = 0; i < n; ++i)
        row += ". ";
    std::string diagram = "\n";
    for (int i = 0; i < n; ++i)
        diagram += row + "\n";
    return diagram;
}

// One list entry reduced to what the tests compare, so that an expected list can be written as a
// literal and checked as a whole.
struct Proposal
{
    // A pass is held here too, as PASS_MOVE; the full-board check on the empty 19 x 19 board
    // expects one.
    int point;
    int motive;
    double value;
    // The defaulted comparison covers all three fields and compares the value exactly, with no
    // tolerance. An expected 13.4 must therefore equal the double the generator stores, unlike the
    // table test further down, which uses EXPECT_DOUBLE_EQ.
    bool operator==(const Proposal&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it when a comparison of
// proposals fails. Without it the message would show the raw bytes of each entry.
std::ostream& operator<<(std::ostream& out, const Proposal& p)
{
    return out << '{' << p.point << ", " << p.motive << ", " << p.value << '}';
}

// Every entry of the list, primary and extra, in list order.
std::vector<Proposal> Proposals(const MoveList& list)
{
    std::vector<Proposal> all;
    // Primary and extra entries share one index range: extras start at Count(), so the sum of both
    // counts is the end of the loop.
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        all.push_back({MovePoint(list.Move(i)), list.Reason(i).Motive(), list.Value(i)});
    return all;
}

// Keeps the opening library switched off around each test, so that no library move can settle the
// generation before the shape steps have proposed theirs.
class ShapeStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartGenerationModules();
        // Reports made before this point, including those from starting the modules, are discarded
        // here. The count read in TearDown then covers only what the test itself caused.
        DropReports();
        // The option is set through a free function and outlives the fixture, so the old value is
        // kept and put back in TearDown. Otherwise tests that run later in the same process would
        // inherit the 0 set here.
        m_savedLibrary = GetOption(Opt::PlayerUsesLibrary);
        SetOption(Opt::PlayerUsesLibrary, 0);
    }
    void TearDown() override
    {
        SetOption(Opt::PlayerUsesLibrary, m_savedLibrary);
        // A test whose own expectations all hold still fails if anything was reported while it
        // ran.
        EXPECT_EQ(DropReports(), 0);
    }

    // The whole shape generation at level 1 for Black, without randomness.
    std::vector<Proposal> Generate(const std::string& diagram)
    {
        auto context = ContextOn(diagram.c_str(), BLACK);
        MoveList list;
        ShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        // The result is true when a step settles the move and ends the choice, as a dominant
        // library move does. On the boards used here each call must return false, leaving an open
        // list of candidates.
        EXPECT_FALSE(generator.GenAllMoves(1));
        return Proposals(list);
    }

    // Value of the library option before SetUp changed it.
    int m_savedLibrary = 0;
};

// The lists are compared whole and in order, so a step that adds, drops, reorders or revalues a
// single proposal on an empty board fails here.
TEST_F(ShapeStepsTest, EmptyBoardsGetTheirOpeningPoints)
{
    // 19 x 19: the top-right corner's 4-4, 3-3, 3-4, 5-3 and 5-4 points, the last three in
    // one orientation only.
    const std::vector<Proposal> big = {
        {Pt(16, 4), motive::EmptyCorner, 13.5}, {Pt(17, 3), motive::EmptyCorner, 13.4},
        {Pt(16, 3), motive::EmptyCorner, 13.5}, {Pt(17, 5), motive::EmptyCorner, 13.4},
        {Pt(16, 5), motive::EmptyCorner, 13.3},
    };
    EXPECT_EQ(Generate(EmptyDiagram(19)), big);
    // The full-board generator adds only its pass for a short list.
    {
        // The same empty board goes through the full-board generator. Its return value is not
        // looked at; only the list counts.
        auto context = ContextOn(EmptyDiagram(19).c_str(), BLACK);
        MoveList list;
        MivorelGenerator full(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        full.GenAllMoves(1);
        std::vector<Proposal> withPass = big;
        // The pass has to come last, after the shape moves, and its 0.01 keeps it below every one
        // of them. Equality with the longer list also shows that the shape proposals pass through
        // with order and values unchanged.
        withPass.push_back({PASS_MOVE, motive::PassIfFewMoves, 0.01});
        EXPECT_EQ(Proposals(list), withPass);
    }

    // 9 x 9 adds the centre at 13.0.
    const std::vector<Proposal> nine = {
        {Pt(6, 4), motive::EmptyCorner, 13.5}, {Pt(7, 3), motive::EmptyCorner, 13.4},
        {Pt(6, 3), motive::EmptyCorner, 13.5}, {Pt(7, 5), motive::EmptyCorner, 13.4},
        {Pt(6, 5), motive::EmptyCorner, 13.3}, {Pt(5, 5), motive::EmptyCorner, 13.0},
    };
    // The corner points keep their distance from the right edge: columns 16 and 17 of 19 are 19 -
    // 3 and 19 - 2, and they become 9 - 3 = 6 and 9 - 2 = 7 here. Rows and values are the same as
    // on the big board.
    EXPECT_EQ(Generate(EmptyDiagram(9)), nine);

    // Below 9 x 9 only the central points.
    const std::vector<Proposal> seven = {
        {Pt(3, 3), motive::EmptyCorner, 13.0}, {Pt(4, 3), motive::EmptyCorner, 13.0},
        {Pt(3, 4), motive::EmptyCorner, 13.0}, {Pt(4, 4), motive::EmptyCorner, 13.0},
    };
    // The four points are columns 3 and 4 crossed with rows 3 and 4, so they include the true
    // centre (4,4) of a 7 x 7 board but are not symmetric around it. The equality also rules out
    // corner proposals at this size.
    EXPECT_EQ(Generate(EmptyDiagram(7)), seven);
}

// A diagram of size n with black stones at the points of x and white ones at those of o.
std::string Diagram(int n, std::initializer_list<int> x, std::initializer_list<int> o)
{
    // Each point takes two characters, a mark and a space, so a row has 2n characters and column c
    // sits at index 2(c - 1). Columns and rows count from 1, rows from the top: Pt(10, 3) lands in
    // rows[2] at index 18. Points must lie on the n x n board, since the indexing does not check
    // them.
    std::vector<std::string> rows(n, std::string(2 * n, ' '));
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            rows[row][2 * column] = '.';
    for (int p : x)
        rows[PointRow(p) - 1][2 * (PointColumn(p) - 1)] = 'X';
    // White is written after Black, so a point named in both lists ends up white.
    for (int p : o)
        rows[PointRow(p) - 1][2 * (PointColumn(p) - 1)] = 'O';
    std::string diagram = "\n";
    for (const std::string& row : rows)
        diagram += row + "\n";
    return diagram;
}

// One step on a small position: the proposal it must make (value 0: a value the detail gives), or
// with decline the motive it must not give at the point.
struct StepCase
{
    // Names the row in the scoped trace and in the messages of RunStepOn. With one loop over the
    // whole table it is what tells which row failed.
    const char* name;
    Step step;
    std::string diagram;
    int toPlay;
    // Zero stands for any point: the motive alone is then looked for, and a decline row with zero
    // forbids the motive on the whole board.
    int point;
    int motive;
    double value;
    // The fields from here on have defaults, so a plain row stops after its value. Rows are filled
    // by position, so a field inserted in the middle would shift the meaning of the longer rows.
    bool decline = false;
    std::vector<std::pair<int, int>> moves = {}; // played after the set-up: point, colour
    int capturedBlock = 0;                       // a block the pre-pass flagged captured
    std::vector<std::pair<int, int>> marks = {}; // territory marks: point, colour
    bool evaluate = false;                       // the position analysis runs first
    // Given as a point of the block, like capturedBlock; zero means that no block is flagged.
    int openBlock = 0;                           // a block whose fate depends on who moves first
};

// Prepares the position in a fixed order and returns what the one step proposed: diagram, played
// moves, side to move, analysis if asked, block flags, territory marks, then the step. Flags and
// marks are written after the analysis so that they stand as the row gives them when the step
// runs.
std::vector<Proposal> RunStepOn(const StepCase& c)
{
    auto context = ContextOn(c.diagram.c_str(), c.toPlay);
    // These moves are really played rather than set up, which gives the board a last move for the
    // steps that answer one. In the capture row Black holds (10,10), (12,10) and (11,9); White's
    // played stone at (11,10) is left with the single liberty (11,11), the point expected from
    // Black.
    for (const auto& [point, colour] : c.moves)
        EXPECT_TRUE(context->Board().Play(point, colour)) << c.name;
    // Set again after the moves, so that the row's side is to play whatever colour moved last.
    context->Board().SetToPlay(c.toPlay);
    if (c.evaluate)
        context->EvaluateForSearch(1000, 2, 0);
    // The flag alone can turn the result. The rows for a boundary point and for no boundary at a
    // captured block share one position and one expected point, and differ only in this bit.
    if (c.capturedBlock)
        context->Board().SetBlockFlags(c.capturedBlock, 0x4);
    // The two rows about a fifth-line stone at (4,5) work the same way: with this bit set Black is
    // offered (4,3), without it the step must not give that motive there.
    if (c.openBlock)
        context->Board().SetBlockFlags(c.openBlock, 0x1);
    // Bit 16 marks a point for Black and bit 17 for White. Writing the bits directly lets a row
    // state its territory without running the analysis. The two rows for a diagonal block at
    // (11,11) have the same single white stone, and only the three black marks around that point
    // make the step propose it.
    for (const auto& [point, colour] : c.marks)
        context->Board().SetStateBits(point, colour == BLACK ? 1u << 16 : 1u << 17);
    MoveList list;
    // The runner calls a single step, so no other step can add entries and the returned list
    // belongs to the step under test.
    StepRunner runner(*context, c.toPlay, list, PointSet(), false, 1.0, PointSet(), false);
    // Taken after all the preparation, so a difference afterwards can only come from the step.
    // Steps may try moves on the context's own board and must take each one back, because later
    // steps and the search go on from the same board.
    const HashCode before = context->Board().GetHashCode();
    runner.RunStep(c.step);
    EXPECT_EQ(context->Board().GetHashCode(), before) << c.name << ": the step left a trial move on the board";
    return Proposals(list);
}

// A white group with room for two eyes, alive, for moves played inside it.
const char* const LIVING_WHITE = R"(
    . . . . . . . . .
    . . X X X X X X .
    . X X . . . . X X
    X X O O O O O O X
    X O O . O . . O X
    X O . O . . O O X
    X O O . . . O X X
    X X O O O O O X .
    . X X X X X X X .
)";

// Positions of the rows below that read better as pictures.
// White's tiger's mouth at (5,5) behind a black stone: Black peeps at (6,5).
const char* const PEEP = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . X O . . . .
    . . . O . . . . .
    . . . . O . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";
// The same mouth with White around the peeping point: after either reply at (5,5) White
// captures the peeping stone.
const char* const PEEP_CAPTURED = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . X O . . . .
    . . . O . . O . .
    . . . . O O . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";
// A black third-line stone with a white one two points beside it, and a black stone that leaves
// no open side to extend along: the double knight's move at (6,5).
const char* const DOUBLE_KEIMA = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    X . . . X . O . .
    . . . . . . . . .
    . . . . . . . . .
)";
// Black and White face each other on the second line: Black's hane at (6,9). After White's
// answer at (7,9) and Black's connection Black can capture the answer, so the hane counts (7,8)
// and the points around (8,8) and doubles.
const char* const FIRST_LINE_HANE = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . X O . . .
    . . . . . . . . .
)";
// The same with a black stone on the first line beyond: White's answer at (7,9) would stand in
// atari, so the hane also counts (7,8) and doubles.
const char* const FIRST_LINE_HANE_UNANSWERED = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . X O . . .
    . . . . . . . X .
)";
// A diagonal contact with a strong black stone below White's: the net at (5,6).
const char* const BOUNDARY_NET = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . X . . . .
    . . . O . . . . .
    . . X . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";
// A black two-stone block on the third line touching White diagonally: the skip at (7,7).
const char* const BOUNDARY_SKIP = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . O . . .
    . . . X X . . . .
    . . . . . . . . .
    . . . . . . . . .
)";
// A lone black stone between two white ones: the one-point jump out at (5,5).
const char* const BREAKOUT = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . O . . . .
    . . . . . . . . .
    . . X . . . . . .
    . . . . . . . . .
    . . . . O . . . .
    . . . . . . . . .
    . . . . . . . . .
)";
// Black's 3-4 stone in the top-right corner, the other corners taken: White invades at (11,3).
const char* const ENCLOSURE_INVASION = R"(
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . O . . . . . . X . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . X . . . . . O . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
)";
// A black framework on the upper side.
const char* const FRAMEWORK = R"(
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . X . . . X . . X . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
    . . . O . . . . . O . . .
    . . . . . . . . . . . . .
    . . . . . . . . . . . . .
)";

// One table drives all the steps. Many proposals are paired with a declining row that changes a
// single condition: the tiger's mouth at (11,10), for instance, disappears once White also has a
// stone at (12,10). When a step's rule changes, both rows of such a pair need a look.
TEST_F(ShapeStepsTest, EachStepProposesItsMotiveAndDeclinesItsEdgeCases)
{
    // The side-move rows turn on distances along the side. The split at column 10 lies 10 - 4 = 6
    // and 16 - 10 = 6 from its neighbours, while 5 and 17 give 5 and 7 and are declined. For the
    // defence at column 13 the nearer stone, at 15, is 4 from the right end, and the other, at 9,
    // is 8 from the left end. At column 7 the nearer stone, at 9, is 10 from its end while the one
    // at 3 is 2 from its own, so the motive must be missing.
    constexpr int B = BLACK;
    constexpr int W = WHITE;
    // A row reads: name, step, diagram, side to move, point, motive, value, then the optional
    // decline, moves, captured block, marks, evaluate and open block. A late field needs all
    // earlier ones written out, which is why a row with marks carries "false, {}, 0" before them,
    // and one with the analysis adds an empty marks list before its true.
    const StepCase cases[] = {
        // The corners of 13 x 13 other than the top right's hold a stone: no corner is empty.
        {"enclosure from a 3-4 stone", Step::AllCornerMoves,
         Diagram(13, {Pt(10, 3), Pt(4, 4)}, {Pt(4, 10), Pt(10, 10)}), B, Pt(11, 5), motive::Shimari, 13.0},
        {"enclosure, the high one", Step::AllCornerMoves,
         Diagram(13, {Pt(10, 3), Pt(4, 4)}, {Pt(4, 10), Pt(10, 10)}), B, Pt(10, 5), motive::Shimari, 13.0},
        {"approach to a 3-4 stone", Step::AllCornerMoves,
         Diagram(13, {Pt(4, 4)}, {Pt(10, 3), Pt(4, 10), Pt(10, 10)}), B, Pt(11, 5), motive::Kakari, 13.0},
        {"invasion at the 3-3 point", Step::AllCornerMoves,
         Diagram(19, {Pt(4, 4), Pt(16, 16)}, {Pt(16, 4), Pt(4, 16)}), B, Pt(17, 3), motive::InvadeAt33, 11.0, false,
         {}, 0, {{Pt(13, 3), W}}},
        {"protection against the 3-3 invasion", Step::AllCornerMoves,
         Diagram(19, {Pt(16, 4), Pt(4, 16)}, {Pt(4, 4), Pt(16, 16)}), B, Pt(16, 3), motive::ProtectCorner, 11.0, false,
         {}, 0, {{Pt(13, 3), B}}},
        {"a 5-4 stone leaves the 3-3 point open: the corner counts as empty", Step::AllCornerMoves,
         Diagram(19, {Pt(4, 4), Pt(16, 16)}, {Pt(16, 5), Pt(4, 16)}), B, Pt(17, 3), motive::EmptyCorner, 13.4},
        {"no enclosure while a corner is empty", Step::AllCornerMoves,
         Diagram(13, {Pt(10, 3), Pt(4, 4)}, {Pt(10, 10)}), B, Pt(11, 5), motive::Shimari, 0, true},
        {"small-board side point", Step::AllSideMoves, Diagram(9, {Pt(5, 5)}, {}), B, Pt(5, 3),
         motive::SideExtend, 12.0},
        {"no side point next to a stone", Step::AllSideMoves, Diagram(9, {Pt(6, 4)}, {}), B, Pt(5, 3),
         motive::SideExtend, 0, true},
        {"split between stones six and six away", Step::AllSideMoves, Diagram(19, {}, {Pt(4, 3), Pt(16, 3)}), B,
         Pt(10, 3), motive::SplitSide, 12.5},
        {"no split at five and seven", Step::AllSideMoves, Diagram(19, {}, {Pt(5, 3), Pt(17, 3)}), B, Pt(10, 3),
         motive::SplitSide, 0, true},
        {"reduction between stones three away", Step::AllSideMoves, Diagram(19, {}, {Pt(7, 3), Pt(13, 3)}), B,
         Pt(10, 4), motive::ReduceSide, 12.2},
        {"no reduction at two and five", Step::AllSideMoves, Diagram(19, {}, {Pt(8, 3), Pt(15, 3)}), B, Pt(10, 4),
         motive::ReduceSide, 0, true},
        {"defence between own stones two and four away, the nearer one nearer its end", Step::AllSideMoves,
         Diagram(19, {Pt(15, 3), Pt(9, 3)}, {}), B, Pt(13, 4), motive::DefendSide, 11.1},
        {"no defence when the nearer stone is farther from its end", Step::AllSideMoves,
         Diagram(19, {Pt(9, 3), Pt(3, 3)}, {}), B, Pt(7, 4), motive::DefendSide, 0, true},
        {"extension between two own stones", Step::AllSideMoves, Diagram(19, {Pt(5, 3), Pt(13, 3)}, {}), B,
         Pt(9, 4), motive::SideExtend1, 14.5},
        {"extension from a lone stone", Step::AllSideMoves, Diagram(19, {Pt(10, 3)}, {}), B, Pt(13, 3),
         motive::ExtendOneSide, 12.5},
        {"extension from a lone stone, line 4", Step::AllSideMoves, Diagram(19, {Pt(10, 3)}, {}), B, Pt(14, 4),
         motive::ExtendOneSide, 12.5},
        {"cap above a side stone", Step::AllSideMoves, Diagram(19, {}, {Pt(10, 6)}), B, Pt(10, 8), motive::Boshi,
         0},
        {"no cap below a side stone", Step::AllSideMoves, Diagram(19, {}, {Pt(10, 6)}), B, Pt(10, 4),
         motive::Boshi, 0, true},
        {"invasion between two opponent stones", Step::AllSideMoves,
         Diagram(19, {Pt(15, 3)}, {Pt(8, 3), Pt(12, 3)}), B, Pt(10, 3), motive::SideInvade1, 14.5},
        {"no invasion without support beyond", Step::AllSideMoves, Diagram(19, {}, {Pt(8, 3), Pt(12, 3)}), B,
         Pt(10, 3), motive::SideInvade1, 0, true},
        {"third tier between own and opponent stones", Step::AllSideMoves, Diagram(19, {Pt(5, 3)}, {Pt(13, 3)}), B,
         Pt(11, 3), motive::SideExtend3, 10.5},
        // The foot sweep and the iron pillar stand near a corner, where no side extension is sought.
        {"foot sweep", Step::AllSideMoves, Diagram(19, {Pt(3, 4)}, {Pt(5, 3)}), B, Pt(4, 2), motive::FootSweep, 0},
        {"iron pillar", Step::AllSideMoves, Diagram(19, {Pt(4, 4), Pt(8, 3)}, {}), B, Pt(4, 3), motive::IronPillar,
         0},
        {"knight's move towards the edge", Step::AllSideMoves, Diagram(19, {Pt(10, 3)}, {Pt(14, 4)}), B, Pt(12, 2),
         motive::EdgeKeima, 0},
        {"long knight's move towards the edge", Step::AllSideMoves, Diagram(19, {Pt(10, 3)}, {Pt(14, 4)}), B,
         Pt(13, 2), motive::EdgeKeimaLong, 0},
        {"attachment at the knight's point", Step::AllSideMoves, Diagram(19, {Pt(10, 3)}, {Pt(12, 3)}), B,
         Pt(12, 2), motive::EdgeAttachKeima, 0},
        {"below a fifth-line stone", Step::AllSideMoves, Diagram(19, {}, {Pt(4, 5)}), B, Pt(4, 3),
         motive::BelowFifth, 0, false, {}, 0, {}, false, Pt(4, 5)},
        {"nothing below a settled fifth-line stone", Step::AllSideMoves, Diagram(19, {}, {Pt(4, 5)}), B, Pt(4, 3),
         motive::BelowFifth, 0, true},
        {"jump on the first line", Step::AllEdgeMoves, Diagram(19, {Pt(10, 19)}, {}), B, Pt(12, 19),
         motive::JumpFirstLine, 0},
        {"block on the first line", Step::AllEdgeMoves, Diagram(19, {Pt(10, 16)}, {Pt(10, 19)}), B, Pt(12, 18),
         motive::BlockFirstLine, 0},
        {"block on the second line", Step::AllEdgeMoves, Diagram(19, {Pt(11, 16)}, {Pt(10, 18)}), B, Pt(11, 18),
         motive::BlockSecondLine, 0},
        {"attachment on the second line", Step::AllEdgeMoves, Diagram(19, {Pt(11, 16)}, {Pt(10, 18)}), B,
         Pt(11, 18), motive::AttachSecondLine, 0},
        {"solid extension under opponent stones", Step::AllEdgeMoves,
         Diagram(19, {Pt(10, 18)}, {Pt(10, 17), Pt(11, 17), Pt(12, 17)}), B, Pt(11, 18), motive::SecondLineExtend, 0},
        {"no two-point extension under opponent stones", Step::AllEdgeMoves,
         Diagram(19, {Pt(10, 18)}, {Pt(10, 17), Pt(11, 17), Pt(12, 17)}), B, Pt(12, 18), motive::SecondLine1, 0,
         true},
        {"large monkey jump", Step::AllEdgeMoves, Diagram(19, {Pt(10, 18)}, {}), B, Pt(13, 19),
         motive::LargeMonkeyJump, 0},
        {"no small monkey jump beside the large one", Step::AllEdgeMoves, Diagram(19, {Pt(10, 18)}, {}), B,
         Pt(12, 19), motive::SmallMonkeyJump, 0, true},
        {"second-line extension", Step::AllEdgeMoves, Diagram(19, {Pt(10, 18)}, {}), B, Pt(12, 18),
         motive::SecondLine1, 0},
        {"hane", Step::Hane, Diagram(19, {Pt(10, 10)}, {Pt(10, 11)}), B, Pt(11, 11), motive::Hane2, 0},
        {"extension beside the contact", Step::Hane, Diagram(19, {Pt(10, 10)}, {Pt(10, 11)}), B, Pt(11, 10),
         motive::Extend1, 0},
        {"no hane at a stone in atari", Step::Hane, Diagram(19, {Pt(10, 10), Pt(9, 11), Pt(10, 12)}, {Pt(10, 11)}),
         B, Pt(11, 11), motive::Hane2, 0, true},
        {"tiger's mouth", Step::Tiger, Diagram(19, {Pt(10, 11), Pt(12, 11)}, {Pt(10, 10)}), B, Pt(11, 10),
         motive::TigerShape1, 0},
        {"no tiger's mouth under an opponent stone", Step::Tiger,
         Diagram(19, {Pt(10, 11), Pt(12, 11)}, {Pt(10, 10), Pt(12, 10)}), B, Pt(11, 10), motive::TigerShape1, 0,
         true},
        {"mouth shape", Step::Mouth, Diagram(19, {Pt(10, 10), Pt(10, 11), Pt(12, 12)}, {}), B, Pt(12, 10),
         motive::MouthShape, 0},
        {"no mouth shape with an opponent in it", Step::Mouth,
         Diagram(19, {Pt(10, 10), Pt(10, 11), Pt(12, 12)}, {Pt(12, 11)}), B, Pt(12, 10), motive::MouthShape, 0,
         true},
        {"knight's move split", Step::Keima, Diagram(19, {Pt(11, 10)}, {Pt(10, 10), Pt(12, 11)}), B, Pt(11, 11),
         motive::KeimaSplit, 0},
        {"diagonal contact", Step::Contact, Diagram(19, {Pt(10, 11)}, {Pt(11, 10)}), B, Pt(11, 11),
         motive::Contact, 0},
        {"push through", Step::PushThrough, Diagram(19, {Pt(11, 10)}, {Pt(10, 10), Pt(12, 10)}), B, Pt(11, 11),
         motive::PushThrough, 0},
        {"solid link", Step::SolidLink, Diagram(19, {Pt(11, 10)}, {Pt(10, 11), Pt(12, 11)}), B, Pt(11, 11),
         motive::SolidLink, 0},
        {"double diagonal", Step::DoubleKosumi, Diagram(19, {Pt(10, 10), Pt(12, 12)}, {}), B, Pt(11, 11),
         motive::DoubleKosumiConnect, 0},
        {"no double diagonal between four own stones", Step::DoubleKosumi,
         Diagram(19, {Pt(10, 10), Pt(12, 12), Pt(12, 10), Pt(10, 12)}, {}), B, Pt(11, 11),
         motive::DoubleKosumiConnect, 0, true},
        {"diagonal block in own territory", Step::Kosumi, Diagram(19, {}, {Pt(10, 10)}), B, Pt(11, 11),
         motive::KosumiBlock, 0, false, {}, 0, {{Pt(12, 11), B}, {Pt(11, 12), B}, {Pt(12, 12), B}}},
        {"no diagonal block outside territory", Step::Kosumi, Diagram(19, {}, {Pt(10, 10)}), B, Pt(11, 11),
         motive::KosumiBlock, 0, true},
        {"intrusion beside a one-point jump", Step::IkkenTobiIntrude, Diagram(19, {Pt(10, 10)}, {Pt(12, 11)}), B,
         Pt(10, 11), motive::IkkenTobiIntrude, 0, false, {}, 0, {{Pt(9, 11), B}}},
        {"hanging connection", Step::CutConnect, Diagram(19, {Pt(10, 10)}, {Pt(11, 10), Pt(10, 11)}), W, Pt(12, 11),
         motive::ConnectHanging, 16.0},
        {"potential double cut", Step::PotentialCuts, Diagram(9, {Pt(5, 4), Pt(4, 5), Pt(5, 6)}, {Pt(6, 5)}), B,
         Pt(5, 5), motive::PotentialCut, 13.2},
        {"no potential cut near the edge", Step::PotentialCuts,
         Diagram(7, {Pt(4, 2), Pt(3, 3), Pt(4, 4)}, {Pt(5, 3)}), B, 0, motive::PotentialCut, 0, true},
        {"diagonal block that holds", Step::TerrBound, Diagram(19, {Pt(11, 10), Pt(12, 12)}, {Pt(10, 11)}), B,
         Pt(11, 11), motive::TerrBound2, 0},
        {"no plain boundary move where the block holds", Step::TerrBound,
         Diagram(19, {Pt(11, 10), Pt(12, 12)}, {Pt(10, 11)}), B, Pt(11, 11), motive::TerrBound1, 0, true},
        {"no breakout of a lone stone with nothing around", Step::Breakout, Diagram(19, {Pt(10, 10)}, {}), B, 0,
         motive::Breakout, 0, true},
        {"knight's move closing a boundary", Step::TerrBound, Diagram(19, {Pt(11, 10)}, {Pt(10, 11)}), B, 0,
         motive::TerrBoundKeima, 0},
        {"two-space extension in a framework", Step::ExpandMoyo, Diagram(19, {Pt(10, 10)}, {Pt(9, 12)}), B,
         Pt(11, 12), motive::MoyoExpand1, 0, false, {}, 0, {{Pt(11, 10), B}}},
        {"no two-space extension outside a framework", Step::ExpandMoyo, Diagram(19, {Pt(10, 10)}, {Pt(9, 12)}), B,
         Pt(11, 12), motive::MoyoExpand1, 0, true},
        {"boundary point", Step::TerrBound, Diagram(19, {Pt(11, 10)}, {Pt(10, 11)}), B, Pt(11, 11),
         motive::TerrBound1, 0},
        {"no boundary at a captured block", Step::TerrBound, Diagram(19, {Pt(11, 10)}, {Pt(10, 11)}), B,
         Pt(11, 11), motive::TerrBound1, 0, true, {}, Pt(11, 10)},
        {"capture of the last move", Step::LocalResponse, Diagram(19, {Pt(10, 10), Pt(12, 10), Pt(11, 9)}, {}), B,
         Pt(11, 11), motive::CapturePrevMove, 20.0, false, {{Pt(11, 10), W}}},
        {"answer to an atari", Step::LocalResponse, Diagram(19, {Pt(10, 10)}, {Pt(9, 10), Pt(10, 9)}), B,
         Pt(10, 11), motive::RespondToAtari, 20.0, false, {{Pt(11, 10), W}}},
        {"local reply", Step::LocalResponse, Diagram(19, {Pt(10, 10)}, {Pt(9, 10), Pt(10, 9)}), B, Pt(10, 11),
         motive::LocalReply, 361.0, false, {{Pt(11, 10), W}}},
        {"reply to a move inside a living group", Step::ResponseToDeadMove, LIVING_WHITE, W, 0, motive::DeadReply, 0,
         false, {{Pt(6, 6), B}}, 0, {}, true},
        {"no reply after a pass", Step::ResponseToDeadMove, LIVING_WHITE, W, 0, motive::DeadReply, 0, true,
         {{Pt(6, 6), B}, {PASS_MOVE, W}, {PASS_MOVE, B}}, 0, {}, true},
        {"cut at a peeped diagonal", Step::CutConnect, Diagram(19, {Pt(10, 10)}, {Pt(11, 10), Pt(10, 11)}), B,
         Pt(11, 11), motive::CutWithinGroup, 14.0},
        {"mending a peeped diagonal", Step::CutConnect, Diagram(19, {Pt(10, 10)}, {Pt(11, 10), Pt(10, 11)}), W,
         Pt(11, 11), motive::ConnectSolid, 14.0},
        {"centre point", Step::AllCenterMoves, Diagram(19, {Pt(3, 3)}, {}), B, 0, motive::CenterPoint, 6.0},
        {"no centre point on a crowded centre", Step::AllCenterMoves,
         Diagram(19, {Pt(10, 10), Pt(9, 9), Pt(11, 11)}, {Pt(9, 11), Pt(11, 9)}), B, 0, motive::CenterPoint, 0,
         true},
        {"peep at a tiger's mouth", Step::Peep, PEEP, B, Pt(6, 5), motive::PeepTiger, 18.0},
        {"no peep that White captures", Step::Peep, PEEP_CAPTURED, B, Pt(6, 5), motive::PeepTiger, 0, true},
        {"double knight's move", Step::AllSideMoves, DOUBLE_KEIMA, B, Pt(6, 5), motive::DoubleKeima, 0},
        {"hane on the first line", Step::Hane, FIRST_LINE_HANE, B, Pt(6, 9), motive::HaneFirstLine, 14.0},
        {"hane on the first line that White cannot answer", Step::Hane, FIRST_LINE_HANE_UNANSWERED, B, Pt(6, 9),
         motive::HaneFirstLine, 8.0},
        {"net closing a boundary", Step::TerrBound, BOUNDARY_NET, B, Pt(5, 6), motive::TerrBoundNet, 0},
        {"skip along a boundary", Step::TerrBound, BOUNDARY_SKIP, B, Pt(7, 7), motive::TerrBoundSkip, 0},
        {"breakout of a lone stone between two", Step::Breakout, BREAKOUT, B, Pt(5, 5), motive::Breakout, 0},
        {"invasion under a 3-4 stone", Step::AllCornerMoves, ENCLOSURE_INVASION, W, Pt(11, 3),
         motive::InvadeEnclosure, 8.0, false, {}, 0, {{Pt(7, 3), B}}},
        {"framework point", Step::ExpandMoyo, FRAMEWORK, B, Pt(6, 4), motive::MoyoExpand2, 0, false, {}, 0, {},
         true},
        {"reduction of the opponent's framework", Step::ExpandMoyo, FRAMEWORK, B, Pt(7, 10), motive::MoyoReduce2, 0,
         false, {}, 0, {}, true},
    };
    for (const StepCase& c : cases)
    {
        // The trace puts the row's name on each failure raised below, including those inside
        // RunStepOn. As only EXPECT checks are used, one failing row does not keep the remaining
        // rows from running.
        SCOPED_TRACE(c.name);
        const std::vector<Proposal> proposals = RunStepOn(c);
        bool found = false;
        // The whole list is searched, because a step can give one point under several motives: the
        // answer to an atari and the local reply are both expected at (10,11) from the same
        // position. The loop does not stop at the first match, so each matching entry has its
        // value checked.
        for (const Proposal& p : proposals)
            if ((c.point == 0 || p.point == c.point) && p.motive == c.motive)
            {
                found = true;
                // A value is compared only for an expected proposal with a known value. In a
                // declining row a match is already the failure, and a zero means that the row
                // leaves the value open.
                if (!c.decline && c.value != 0)
                {
                    EXPECT_DOUBLE_EQ(p.value, c.value);
                }
            }
        // An accepting row needs at least one match and a declining row needs none. Other
        // proposals of the step do not matter in either case, so the full list is printed to show
        // what came instead.
        EXPECT_EQ(found, !c.decline) << ::testing::PrintToString(proposals);
    }
}

// The pattern steps search the board the context has now, which may have grown since the
// context was made, unless the context names the points to search.
TEST_F(ShapeStepsTest, PatternStepsSearchTheWholeBoardOfItsSizeOrTheContextsPoints)
{
    auto context = ContextOn(EmptyDiagram(9).c_str(), BLACK);
    // The context was made for 9 x 9 and its board is now started again at 19 x 19. The stones
    // below stand at columns and rows beyond 9, so a step still bound to the first size would miss
    // them.
    context->Board().Init(GameSettings(19, 0, 6.5, 0));
    // This is the position of the table's hane row moved by five points each way: there (10,10)
    // and (10,11) give the hane at (11,11), here (15,15) and (15,16) give it at (16,16).
    context->Board().SetupStone(BLACK, Pt(15, 15));
    context->Board().SetupStone(WHITE, Pt(15, 16));
    context->Board().SetToPlay(BLACK);
    // Each call starts with an empty list and a new runner on the shared context, so the count
    // belongs to one run under the search points set at that moment. It counts matches rather than
    // noting that one exists, so an expected 1 also rules out a duplicate.
    auto hanes = [&] {
        MoveList list;
        StepRunner runner(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        runner.RunStep(Step::Hane);
        int count = 0;
        for (const Proposal& p : Proposals(list))
            count += p.point == Pt(16, 16) && p.motive == motive::Hane2;
        return count;
    };
    // No search points have been named yet, so the whole 19 x 19 board is searched.
    EXPECT_EQ(hanes(), 1);
    // A single named point is enough to replace the whole-board search. Nothing near (3,3) forms
    // the pattern, so the hane is no longer found although the stones have not changed.
    context->ShapeSearchPoints().Add(Pt(3, 3));
    EXPECT_EQ(hanes(), 0);
    // The set now holds (3,3) and (15,15). Naming the black stone's point brings the hane back
    // even though the proposed move is at (16,16): the points say where a pattern is looked for,
    // not where its move may fall.
    context->ShapeSearchPoints().Add(Pt(15, 15));
    EXPECT_EQ(hanes(), 1);
}

TEST_F(ShapeStepsTest, WallHeightCountsTheStonesAboveTheLine)
{
    struct WallCase
    {
        // An initializer_list only refers to its elements. The arrays behind these lists live as
        // long as the cases array below, so a case must not be copied to a place that outlives it.
        std::initializer_list<int> black;
        std::initializer_list<int> white;
        int height;
    };
    // A second black stone at (10,4) raises the height from 1 to 2. A white stone at (10,5),
    // directly beyond those two, brings it to 0 instead of leaving it at 2. With no stone at the
    // starting point the height is 0 as well.
    const WallCase cases[] = {
        {{Pt(10, 3)}, {}, 1},
        {{Pt(10, 3), Pt(10, 4)}, {}, 2},
        {{Pt(10, 3), Pt(10, 4)}, {Pt(10, 5)}, 0},
        {{}, {}, 0},
    };
    for (const WallCase& c : cases)
    {
        auto context = ContextOn(Diagram(19, c.black, c.white).c_str(), BLACK);
        MoveList list;
        StepRunner runner(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        // The height is asked directly, without running a step. The list is there only because the
        // generator's constructor takes one.
        EXPECT_EQ(runner.WallHeight(Pt(10, 3), 20, 1), c.height);
    }
}

} // namespace
} // namespace shape_steps_test
