// Eye shapes: the classifier's flags for textbook shapes and the values of the eye-region
// play-out, with the vital points the attacker takes.
#include "SolverTestUtil.h"

#include "engine/solver/SolverEyes.h"
#include "engine/solver/SolverWalks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The points of a diagram marked with 'e' (empty region points) or 'o' (attacker stones
// inside the region); other letters as in ParseSolverDiagram.
struct EyeDiagram
{
    SolverPosition position;
    // Holds the attacker's stones as well as the empty points, so the attackers list is a subset
    // of it.
    SolverPointList<> region;     // every marked point, in column order
    SolverPointList<> attackers;  // the 'o' points
};

// Reads the text twice: once with the marks turned into ordinary letters to set up the board, and
// once to find where the marks stood. An 'o' becomes a white stone on the board, but an 'O' in the
// text is never listed as a region point.
EyeDiagram LoadEyeDiagram(const char* text)
{
    std::string plain(text);
    EyeDiagram out;
    std::string cleaned = plain;
    for (char& ch : cleaned)
        if (ch == 'e')
            ch = '.';
        else if (ch == 'o')
            ch = 'O';
    // Must come before the loops at the end, which run up to the SolverSize of the board loaded
    // here.
    out.position = LoadDiagram(cleaned.c_str());
    // Marks by position in the text, matched to the parsed rows and columns.
    int x = 0, y = 1;
    // Tells whether the current row has had a point yet. The raw strings open with a line break,
    // and without this flag that empty first line would push every mark down by one row.
    bool any = false;
    SolverPointList<> marks[2];
    for (char ch : plain)
    {
        if (ch == '\n')
        {
            if (any)
                ++y;
            x = 0;
            any = false;
            continue;
        }
        // Spaces are the only characters skipped within a row; a tab would count as a point and
        // shift the rest of the row.
        if (ch == ' ')
            continue;
        ++x;
        any = true;
        // The comparison picks the list: index 0 collects the 'e' points and index 1 the 'o'
        // points.
        if (ch == 'e' || ch == 'o')
            AppendPoint(marks[ch == 'o'], Pt(x, y));
    }
    // The text gives the marks row by row, and this puts them in column order. The pyramid four is
    // read as (4,3), (5,3), (6,3), (5,4) and stored as (4,3), (5,3), (5,4), (6,3).
    for (int cx = 1; cx <= SolverSize; ++cx)
        for (int cy = 1; cy <= SolverSize; ++cy)
        {
            if (ListContainsPoint(marks[0], Pt(cx, cy)) || ListContainsPoint(marks[1], Pt(cx, cy)))
                AppendPoint(out.region, Pt(cx, cy));
            if (ListContainsPoint(marks[1], Pt(cx, cy)))
                AppendPoint(out.attackers, Pt(cx, cy));
        }
    return out;
}

// Neighbour counts as the region evaluation keeps them: mode 1 counts a point's neighbours
// that are empty or hold the attacker; mode 0 an attacker stone's attacker neighbours.
void Counts(const SolverPosition& position, const SolverPointList<>& shape, int mode, int attacker,
            uint8_t counts[kSolverCells])
{
    // Every cell is cleared first, so points outside the shape keep a count of 0.
    std::memset(counts, 0, kSolverCells);
    for (int i = 1; i <= shape.count; ++i)
    {
        int cell = SolverCell(shape[i].x, shape[i].y);
        int n = 0;
        // The border ring holds neither an empty point nor a stone, so edge points need no special
        // case: sides facing the border add nothing. For the straight three in mode 1 the counts
        // are 1, 2, 1.
        for (int d : {1, -1, kSolverWidth, -kSolverWidth})
        {
            int v = position.cells[cell + d];
            if (v == attacker || (mode == 1 && v == kSolverEmpty))
                ++n;
        }
        counts[cell] = static_cast<uint8_t>(n);
    }
}

// Mode 0 classifies the attacker's stones alone, mode 1 the whole region. The defaults suit the
// diagrams here, with White attacking; Pt(0, 0) names no point of the board, and the corner test
// passes a real stone of the surrounding chain instead.
SolverEyeShape Classify(const EyeDiagram& e, int mode, SolverPoint chainPoint = Pt(0, 0), int attacker = -1)
{
    const SolverPointList<>& shape = mode == 0 ? e.attackers : e.region;
    uint8_t counts[kSolverCells];
    Counts(e.position, shape, mode, attacker, counts);
    return ClassifyEyeShape(shape, counts, mode, e.position, chainPoint, attacker);
}

// One table serves two tests: the classifier test reads the settled flag, and the play-out test
// reads the two values and the vital point.
struct ShapeCase
{
    const char* name;
    const char* diagram;
    // A statement about the shape, not about death: the rectangular six is settled and yet has the
    // value 1 whoever starts.
    bool settled;          // the region's points as a shape
    // In this table 4 means the group is lost and 1 that it lives.
    int attackerFirst;     // value of the play-out with White, the attacker, to move
    // With a point given, the attacker must begin there, and so must the defender where moving
    // first saves the group.
    SolverPoint vital;     // where the first move goes ((0, 0): no particular point)
    // Differs from the attacker's value when the first move decides: the straight three has 4 and
    // 1. The square four has 4 both ways, as the defender is lost even when moving first.
    int defenderFirst;     // value with Black to move
};

// Black groups with one eye region each, in the middle of a 9 x 9 board, surrounded by White
// at a distance so that the group has outside liberties.
const ShapeCase kRegionShapes[] = {
    {"straight three", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X X X X X . .
        . . X e e e X . .
        . . X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(5, 4), 1},
    {"bent three", R"(
        . . . . . . . . .
        . . X X X X . . .
        . . X e e X . . .
        . . X X e X . . .
        . . . X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(5, 3), 1},
    {"pyramid four", R"(
        . . . . . . . . .
        . . X X X X X . .
        . . X e e e X . .
        . . X X e X X . .
        . . . X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(5, 3), 1},
    {"square four", R"(
        . . . . . . . . .
        . . X X X X . . .
        . . X e e X . . .
        . . X e e X . . .
        . . X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(0, 0), 4},
    {"bulky five", R"(
        . . . . . . . . .
        . . X X X X X . .
        . . X e e e X . .
        . . X e e X X . .
        . . X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(5, 3), 1},
    {"straight five (not a nakade shape)", R"(
        . . . . . . . . .
        . X X X X X X X .
        . X e e e e e X .
        . X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", false, 1, Pt(0, 0), 1},
    {"rabbity six", R"(
        . . . . . . . . .
        . . X X X X . . .
        . X X e e X . . .
        . X e e e X . . .
        . X X e X X . . .
        . . X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(4, 4), 1},
    {"flower six (turned)", R"(
        . . . . . . . . .
        . . X X X . . . .
        . X X e X X . . .
        . X e e e X . . .
        . X X e e X . . .
        . . X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 4, Pt(4, 4), 1},
    {"rectangular six", R"(
        . . . . . . . . .
        . X X X X X . . .
        . X e e e X . . .
        . X e e e X . . .
        . X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", true, 1, Pt(0, 0), 1},
};

} // namespace

TEST(SolverEyeShape, TextbookRegionShapes)
{
    for (const ShapeCase& c : kRegionShapes)
    {
        SCOPED_TRACE(c.name);
        EyeDiagram e = LoadEyeDiagram(c.diagram);
        SolverEyeShape shape = Classify(e, 1);
        EXPECT_EQ(c.settled, shape.settled);
        // No chain point is passed here, so nothing may be reported as depending on a chain's
        // liberties.
        EXPECT_FALSE(shape.libertyBound);
    }
}

// In mode 0 only the attacker's stones form the shape, and the empty points beside them are not
// counted. The case without a stone hands over an empty list, which must come out as settled.
TEST(SolverEyeShape, AttackerStoneShapes)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        // Stone count alone does not fix the flag. Four stones in a square have the neighbour
        // counts 2, 2, 2, 2 and are settled; four in a line have 1, 2, 2, 1 and are not; the
        // pyramid has a stone with 3 and is settled.
        bool settled, corner;
    } cases[] = {
        {"no stone", R"(
            . . . . . . .
            . X X X X . .
            . X e e X . .
            . X X X X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true, false},
        {"one stone", R"(
            . . . . . . .
            . X X X X . .
            . X o e X . .
            . X X X X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true, false},
        {"square of four", R"(
            . . . . . . .
            . X X X X . .
            . X o o X . .
            . X o o X . .
            . X e X X . .
            . . . . . . .
            . . . . . . .)", true, false},
        {"line of four away from the edge", R"(
            . . . . . . . . .
            . X X X X X X X .
            . X o o o o e X .
            . X X X X X X X .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", false, false},
        {"pyramid of four", R"(
            . . . . . . .
            . X X X X X .
            . X o o o X .
            . X X o X X .
            . . X e X . .
            . . . . . . .
            . . . . . . .)", true, false},
        {"eight stones", R"(
            . . . . . . . . . . .
            . X X X X X X X X X X
            . X o o o o o o o o e
            . X X X X X X X X X X
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .)", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EyeDiagram e = LoadEyeDiagram(c.diagram);
        SolverEyeShape shape = Classify(e, 0);
        EXPECT_EQ(c.settled, shape.settled);
        EXPECT_EQ(c.corner, shape.corner);
        EXPECT_FALSE(shape.libertyBound);
    }
}

TEST(SolverEyeShape, CornerFourDependsOnOutsideLibertiesAndKo)
{
    // Four white stones in the corner whose classes below 3 add up to 5 (1 + 2 + 2).
    const char* open = R"(
        o o X . . . .
        o X X . . . .
        o X . . . . .
        X X . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    EyeDiagram e = LoadEyeDiagram(open);
    // The black chain through (2, 2) still has outside liberties, such as (4, 1) and (3, 3), so
    // the corner shape is recognised but does not settle anything.
    SolverEyeShape free = Classify(e, 0, Pt(2, 2));
    EXPECT_TRUE(free.corner);
    EXPECT_FALSE(free.libertyBound);
    EXPECT_FALSE(free.settled);

    // The same corner with White on every outer neighbour of the black chain, which leaves that
    // chain without an outside liberty.
    const char* short_ = R"(
        o o X O . . .
        o X X O . . .
        o X O . . . .
        X X O . . . .
        O O . . . . .
        . . . . . . .
        . . . . . . .)";
    EyeDiagram s = LoadEyeDiagram(short_);
    // Guards the diagram: the white stones outside are written 'O' and must not be counted among
    // the four in the corner.
    ASSERT_EQ(4, s.attackers.count);
    SolverEyeShape bound = Classify(s, 0, Pt(2, 2));
    EXPECT_TRUE(bound.corner);
    EXPECT_TRUE(bound.libertyBound);
    EXPECT_TRUE(bound.settled);
    s.position.koBalance = 1;  // Black, the defender, may retake a ko
    SolverEyeShape ko = Classify(s, 0, Pt(2, 2));
    EXPECT_TRUE(ko.libertyBound);
    // The ko right changes only the verdict: the shape is still bound by liberties, but it no
    // longer counts as settled.
    EXPECT_FALSE(ko.settled);
}

TEST(SolverEyeShape, SevenStonesOrEightPointsCanOnlyBeLibertyBound)
{
    const char* big = R"(
        . . . . . . . . . . .
        . X X X X X X X X X X
        . X e e e e e e e e X
        . X X X X X X X X X X
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .)";
    EyeDiagram e = LoadEyeDiagram(big);
    // Makes sure the diagram really gives eight points, since one more or less would test a
    // different size.
    ASSERT_EQ(8, e.region.count);
    EXPECT_FALSE(Classify(e, 1).settled);
    EyeDiagram nine = LoadEyeDiagram(R"(
        . . . . . . . . . . . .
        . X X X X X X X X X X X
        . X e e e e e e e e e X
        . X X X X X X X X X X X
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .)");
    SolverEyeShape none = Classify(nine, 1);
    // With nine points all three flags must be clear; for eight points only the settled flag is
    // checked.
    EXPECT_FALSE(none.settled || none.libertyBound || none.corner);
}

namespace {

// Scans column by column and gives a stone that stands for the whole group, for example (3, 3) for
// the straight three. Without a black stone it returns (0, 0), which is no point of the board.
SolverPoint FirstBlackStone(const SolverPosition& position)
{
    for (int x = 1; x <= SolverSize; ++x)
        for (int y = 1; y <= SolverSize; ++y)
            if (position.cells[SolverCell(x, y)] == 1)
                return Pt(x, y);
    return Pt(0, 0);
}

} // namespace

TEST(SolverEyeRegion, TextbookShapesAndTheirVitalPoints)
{
    for (const ShapeCase& c : kRegionShapes)
    {
        SCOPED_TRACE(c.name);
        EyeDiagram e = LoadEyeDiagram(c.diagram);
        SolverPoint chain = FirstBlackStone(e.position);

        // Each play-out gets its own copy because it plays its moves on the position it is given;
        // the second one has to start from the untouched diagram.
        SolverPosition attack = e.position;
        SolverEyeValue a = EvaluateEyeRegion(-1, 1, attack, attack, e.region, chain, true);
        EXPECT_EQ(c.attackerFirst, a.value);
        // The square four is lost without a named point, so only shapes with an entry in the table
        // have their first move compared.
        if (c.vital.x != 0)
        {
            // Stops the test on an empty line before entry 1 is read.
            ASSERT_GE(a.moves.count, 1);
            EXPECT_EQ(c.vital, a.moves[1]);
        }
        EXPECT_FALSE(a.koFirst || a.koSecond);
        // The play-out leaves its moves on the copy's undo stack. The copy is not used again, so
        // the frames are dropped without being played back.
        DropSolverUndoFrames(attack, nullptr);

        SolverPosition defend = e.position;
        SolverEyeValue d = EvaluateEyeRegion(1, 1, defend, defend, e.region, chain, true);
        EXPECT_EQ(c.defenderFirst, d.value);
        // Only a defender who lives by moving first has a vital point to show; the line must then
        // be that single move.
        if (d.value == 1 && c.vital.x != 0)
        {
            ASSERT_EQ(1, d.moves.count);
            EXPECT_EQ(c.vital, d.moves[1]) << "the defender takes the same vital point";
        }
        // Among these shapes this applies to the square four, whose value is 4 even with Black to
        // move.
        if (d.value > 3)
        {
            EXPECT_EQ(0, d.moves.count) << "a lost region with the defender to move shows no line";
        }
        DropSolverUndoFrames(defend, nullptr);
    }
}

// Uses the straight three, which the attacker kills with at least one move, and takes back
// everything the play-out recorded.
TEST(SolverEyeRegion, LoggedPlayOutIsTakenBackThroughTheUndoStack)
{
    EyeDiagram e = LoadEyeDiagram(kRegionShapes[0].diagram);
    SolverPosition position = e.position;
    SolverEyeValue v = EvaluateEyeRegion(-1, 1, position, position, e.region, FirstBlackStone(position), true);
    // Without a move on the stack the loop below would do nothing and the comparison would pass
    // without testing anything.
    ASSERT_GT(v.moves.count, 0);
    while (position.undoStack != nullptr)
        UndoSolverMove(position);
    // The hash key is compared separately, because stones put back correctly do not show whether
    // the key was restored with them.
    EXPECT_EQ(0, std::memcmp(e.position.cells, position.cells, sizeof position.cells));
    EXPECT_EQ(e.position.hashKey, position.hashKey);
}

TEST(SolverEyeRegion, InnerPointMeansOpenForTheLifeTestAndFailedForTheAttackTest)
{
    // The middle of a 3 x 3 region touches no black stone, not even diagonally.
    EyeDiagram e = LoadEyeDiagram(R"(
        . . . . . . . . .
        . X X X X X . . .
        . X e e e X . . .
        . X e e e X . . .
        . X e e e X . . .
        . X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    SolverPoint chain = FirstBlackStone(e.position);
    // For the life test both position arguments are the same object, as in the shape tests above,
    // and the last argument is true. The value 9 marks the region as open.
    SolverPosition life = e.position;
    EXPECT_EQ(9, EvaluateEyeRegion(-1, 1, life, life, e.region, chain, true).value);
    // The attack test takes the copy as its first position and the unchanged diagram as its
    // second, with false as the last argument.
    SolverPosition copy = e.position;
    SolverEyeValue attack = EvaluateEyeRegion(-1, 1, copy, e.position, e.region, chain, false);
    // The same region now yields 1, the value of a group that lives, and a failed attack must
    // bring no moves with it.
    EXPECT_EQ(1, attack.value);
    EXPECT_EQ(0, attack.moves.count);
}
