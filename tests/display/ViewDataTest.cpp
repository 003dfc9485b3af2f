// ViewData: labels and letters, sequences, outlines, cropping, star points and copies.
#include "BoardSetUp.h"
#include "DisplayTestSupport.h"
#include "board/GameSettings.h"
#include "board/GoBoard.h"
#include "records/BoardAnnotators.h"

namespace {

using ViewDataTest = DisplayTest;

// Packs plain ints into a CellList without checking them, so a test can also pass entries that are
// not board points, such as PASS_MOVE or 500.
CellList Points(std::initializer_list<int> points)
{
    CellList list;
    for (int p : points)
        list.Append(static_cast<uint32_t>(p));
    return list;
}

// The starting state other tests build on: the shown and the region rectangle both span 1 to 9,
// and no point has a flag, not even Empty. Tests that need empty points must set that flag
// themselves or load a position.
TEST_F(ViewDataTest, ANewDataShowsTheWholeEmptyBoard)
{
    ViewData data(9);
    const PointRect whole(MakePoint(1, 1), MakePoint(9, 9));
    EXPECT_TRUE(data.GetShownRect() == whole);
    EXPECT_TRUE(data.GetRegionRect() == whole);
    EXPECT_EQ(data.GetCaptionMode(), 4);
    EXPECT_EQ(data.GetPointMap(), PointMap());
    EXPECT_EQ(data.GetPointMap2(), PointMap());
    EXPECT_TRUE(data.GetPointSet().IsEmpty());
    // Runs over the whole point array, including entries beyond the 9x9 board.
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
        EXPECT_EQ(data.GetPointFlags(p), 0u);
}

// UsedLetters has one bit per letter: A to Z from bit 0, a to z from bit 32. So C is bit 2 and d
// is bit 32 + 3 = 35. A leading * or - is skipped. After the letter the label may end or go on to
// a colon, with marks such as ! or ?! before it. "A?" has no colon and "A?x:" has an x in between,
// so neither counts.
TEST_F(ViewDataTest, LabelLettersAreRecorded)
{
    struct Case
    {
        const char16_t* label;
        uint64_t bits;
    };
    const Case cases[] = {
        {u"A", 1},           {u"*a", uint64_t{1} << 32}, {u"-b", uint64_t{1} << 33}, {u"C:text", 1 << 2},
        {u"d!:text", uint64_t{1} << 35}, {u"E?!:t", 1 << 4},   {u"A!!:x", 1},
        {u"AB", 0},          {u"A?", 0},                 {u"A?x:", 0},               {u"1", 0},
        {u"", 0},            {u"*", 0},
    };
    for (const Case& c : cases)
    {
        // A new ViewData for each case, since letters once recorded stay recorded when labels
        // change.
        ViewData data(9);
        data.SetLabel(20, WideString(c.label));
        EXPECT_EQ(data.UsedLetters(), c.bits) << U8String(c.label);
    }
}

// The argument chooses the case tried first, true for capitals. Once that case is used up the
// other one is searched, and when both are full the answer is the last letter of the case searched
// second: z for true, Z for false.
TEST_F(ViewDataTest, NextFreeLetterTriesOneCaseThenTheOther)
{
    ViewData data(19);
    EXPECT_EQ(data.NextFreeLetter(true), u'A');
    EXPECT_EQ(data.NextFreeLetter(false), u'a');
    // Each letter gets its own point, so the three steps below fill points 1 to 52.
    int p = 1;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        data.SetLabel(p++, WideString(c));
    EXPECT_EQ(data.NextFreeLetter(true), u'a');
    // Stops at y, so that z is first returned as a free letter and, after it is set too, as the
    // fallback.
    for (char16_t c = u'a'; c <= u'y'; ++c)
        data.SetLabel(p++, WideString(c));
    EXPECT_EQ(data.NextFreeLetter(true), u'z');
    data.SetLabel(p++, WideString(u'z'));
    EXPECT_EQ(data.NextFreeLetter(true), u'z');
    EXPECT_EQ(data.NextFreeLetter(false), u'Z');
    // Replacing a label does not free its letter; ClearLabels does.
    data.SetLabel(1, WideString(u"1"));
    EXPECT_EQ(data.NextFreeLetter(true), u'z');
    data.ClearLabels();
    EXPECT_EQ(data.NextFreeLetter(true), u'A');
}

// KeepLabel is a flag of the point, not of the label. Point 21 has it, so "X rest" is cut at the
// space to "X", while point 22 without it loses its whole label.
TEST_F(ViewDataTest, ClearLabelsKeepsTheFirstWordOfMarkedPoints)
{
    ViewData data(9);
    data.SetLabel(21, WideString(u"X rest"));
    data.SetFlags(21, Flag1::KeepLabel, 0);
    data.SetLabel(22, WideString(u"Y rest"));
    data.ClearLabels();
    EXPECT_TRUE(data.GetLabel(21) == WideString(u"X"));
    EXPECT_TRUE(data.GetLabel(22).IsEmpty());
}

// The leading * or - and everything from the colon on are removed. "*A:best move" leaves "A", but
// "-:only a description" leaves nothing, and that is reported by returning false.
TEST_F(ViewDataTest, GetLabelTextDropsColourAndDescription)
{
    ViewData data(9);
    data.SetLabel(21, WideString(u"*A:best move"));
    WideString text;
    EXPECT_TRUE(data.GetLabelText(21, text));
    EXPECT_TRUE(text == WideString(u"A"));
    data.SetLabel(22, WideString(u"-:only a description"));
    EXPECT_FALSE(data.GetLabelText(22, text));
}

// LabelSequence numbers its entries from 1 and alternates colours from the one given. An existing
// label is kept in front of the number, except for the case on the first move shown further down.
TEST_F(ViewDataTest, LabelSequenceNumbersMovesAndCountsPasses)
{
    ViewData data(9);
    SetPosition(data, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    const int a = At("C3", 9), b = At("D4", 9), c = At("E5", 9);
    // E5 is not part of the sequence. Its grey mark disappearing shows that the call also clears
    // such marks on points it does not number.
    data.SetFlags(c, Flag1::SmallGrey, 0);
    data.SetLabel(b, WideString(u"A"));
    // C3 gets 1, the pass uses up 2 without a point to show it on, and D4 gets 3, which is
    // appended to its label as "A 3".
    data.LabelSequence(Points({a, PASS_MOVE, b}), BLACK);
    EXPECT_TRUE(data.GetLabel(a) == WideString(u"1"));
    EXPECT_TRUE(data.GetLabel(b) == WideString(u"A 3"));
    EXPECT_EQ(Word1(data.GetPointFlags(a)) & (Flag1::SmallBlack | Flag1::SmallWhite), Flag1::SmallBlack);
    // Black, then the pass for White, then Black again.
    EXPECT_EQ(Word1(data.GetPointFlags(b)) & (Flag1::SmallBlack | Flag1::SmallWhite), Flag1::SmallBlack);
    EXPECT_EQ(Word1(data.GetPointFlags(c)) & Flag1::SmallGrey, 0u);

    // A label 'A' on the first move gives way to the number.
    ViewData other(9);
    SetPosition(other, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X . . . . . . . .
    )");
    other.SetLabel(a, WideString(u"A"));
    // White starts here, so C3 takes a small white stone. A1 holds a real stone, and small stones
    // are put on empty points only.
    other.LabelSequence(Points({a, At("A1", 9)}), WHITE);
    EXPECT_TRUE(other.GetLabel(a) == WideString(u"1"));
    EXPECT_EQ(Word1(other.GetPointFlags(a)) & Flag1::SmallWhite, Flag1::SmallWhite);
    // The stone at A1 is not empty: a number but no small stone.
    EXPECT_EQ(Word1(other.GetPointFlags(At("A1", 9))) & (Flag1::SmallBlack | Flag1::SmallWhite), 0u);

    ViewData numbersOnly(9);
    SetPosition(numbersOnly, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    // With 4 as the colour the numbers appear without small black stones. C3 is 1 and D4 is 2,
    // because 500 takes no number, unlike the pass above, which took one.
    numbersOnly.LabelSequence(Points({a, 500, b}), 4);
    EXPECT_TRUE(numbersOnly.GetLabel(b) == WideString(u"2")); // 500 is skipped, not counted
    EXPECT_EQ(Word1(numbersOnly.GetPointFlags(a)) & Flag1::SmallBlack, 0u);
}

// Here each cell carries its own colour, so no starting colour is passed.
TEST_F(ViewDataTest, LabelMoveSequenceTakesTheMovesColours)
{
    ViewData data(9);
    // New data has no Empty flag on its points, and small stones need it, so it is set by hand for
    // both points.
    data.SetFlags(21, Flag1::Empty, 0);
    data.SetFlags(22, Flag1::Empty, 0);
    CellList moves;
    moves.Append(MakeMove(21, WHITE));
    moves.Append(MakeMove(PASS_MOVE, BLACK));
    moves.Append(MakeMove(22, WHITE));
    data.LabelMoveSequence(moves);
    // The pass between the two moves takes number 2, as in LabelSequence.
    EXPECT_TRUE(data.GetLabel(22) == WideString(u"3"));
    EXPECT_EQ(Word1(data.GetPointFlags(21)) & Flag1::SmallWhite, Flag1::SmallWhite);
    EXPECT_EQ(Word1(data.GetPointFlags(22)) & Flag1::SmallWhite, Flag1::SmallWhite);
}

// A point that already has a label keeps it and uses up no letter. Point 21 gets A, 22 gets B, 23
// keeps x and 24 gets C. Counting on, 47 gets Z and 48 starts the small letters.
TEST_F(ViewDataTest, LettersGoOnUnlabelledPointsInOrder)
{
    ViewData data(19);
    data.SetLabel(23, WideString(u"x"));
    CellList moves;
    for (int p = 21; p < 21 + 30; ++p)
        moves.Append(MakeMove(p, BLACK));
    moves.Append(MakeMove(PASS_MOVE, BLACK));
    data.LabelPointsWithLetters(moves);
    EXPECT_TRUE(data.GetLabel(21) == WideString(u"A"));
    EXPECT_TRUE(data.GetLabel(23) == WideString(u"x"));
    EXPECT_TRUE(data.GetLabel(24) == WideString(u"C"));
    EXPECT_TRUE(data.GetLabel(47) == WideString(u"Z"));
    EXPECT_TRUE(data.GetLabel(48) == WideString(u"a"));

    ViewData many(19);
    CellList points;
    // Sixty points for 52 letters: point 52 gets z, and the points after it repeat z instead of
    // running past the alphabet.
    for (int p = 1; p <= 60; ++p)
        points.Append(static_cast<uint32_t>(p));
    many.LabelPointListWithLetters(points);
    EXPECT_TRUE(many.GetLabel(52) == WideString(u"z"));
    EXPECT_TRUE(many.GetLabel(60) == WideString(u"z")); // stays at z
}

// The outline is drawn from both sides: a point of the region is marked towards neighbours outside
// it, and those neighbours are marked back towards the region. (3, 3) has no east outline because
// its east neighbour (4, 3) belongs to the region too.
TEST_F(ViewDataTest, RegionBoundaryOutlinesBothSides)
{
    ViewData data(9);
    PointSet region;
    region.Add(MakePoint(3, 3));
    region.Add(MakePoint(4, 3));
    data.MarkRegionBoundary(region, true);
    const uint32_t inside = Word1(data.GetPointFlags(MakePoint(3, 3)));
    EXPECT_EQ(inside & 0x0F000000u, Flag1::OutlineWest | Flag1::OutlineNorth | Flag1::OutlineSouth);
    // Passing true also sets the blue outlines in the second flag word, on the same three sides as
    // in the first.
    EXPECT_EQ(Word2(data.GetPointFlags(MakePoint(3, 3))) & 0xF000u,
              Flag2::BlueOutlineWest | Flag2::BlueOutlineNorth | Flag2::BlueOutlineSouth);
    // (2, 3) lies outside, with the region to its east, so that is its one outline.
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(2, 3))) & 0x0F000000u, uint32_t{Flag1::OutlineEast});
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(5, 5))), 0u);

    // A region on the edge has no outline towards the outside of the board.
    ViewData edge(9);
    edge.SetFlags(MakePoint(1, 1), Flag1::BlackArea, 0);
    // The region is taken from the points that carry the flag instead of from a PointSet. In the
    // corner, west and north lead off the board and get no outline. With false the second word
    // stays 0.
    edge.MarkFlagBoundary(Flag1::BlackArea, 0, false);
    EXPECT_EQ(Word1(edge.GetPointFlags(MakePoint(1, 1))) & 0x0F000000u,
              Flag1::OutlineEast | Flag1::OutlineSouth);
    EXPECT_EQ(Word2(edge.GetPointFlags(MakePoint(1, 1))), 0u);
}

// The crop leaves one line around the content and goes on to the board's edge when that is near.
// The stone is at column 10, row 3: columns 9 to 11, bottom row 4, and the top moves from row 2 to
// row 1.
TEST_F(ViewDataTest, AutoCropKeepsAMarginAndReachesNearEdges)
{
    ViewData data(19);
    SetPosition(data, R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . X . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )");
    // Had these flags counted as content, the left side would have reached the edge instead of
    // stopping at 9.
    data.SetFlags(MakePoint(2, 2), Flag1::Pale | Flag1::Dark, Flag2::NoStarPoint); // not content
    data.AutoCrop();
    const PointRect& r = data.GetRegionRect();
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.right, 11);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.bottom, 4);

    // With nothing on the board there is nothing to crop to, so a region set earlier is left as it
    // was.
    ViewData empty(19);
    PointRect before;
    before.Include(MakePoint(5, 5));
    empty.SetRegionRect(before);
    empty.AutoCrop();
    EXPECT_TRUE(empty.GetRegionRect() == before);

    ViewData labelled(19);
    // A label counts as content just as a stone does. From 17 the margin reaches 18, near enough
    // to the edge to become 19, while the left side stays at 16.
    labelled.SetLabel(MakePoint(17, 17), WideString(u"a"));
    labelled.AutoCrop();
    EXPECT_EQ(labelled.GetRegionRect().right, 19);
    EXPECT_EQ(labelled.GetRegionRect().left, 16);
}

TEST_F(ViewDataTest, UnionOfPointFlagsReadsOnlyTheRegion)
{
    ViewData data(9);
    data.SetFlags(MakePoint(1, 1), Flag1::Triangle, 0);
    data.SetFlags(MakePoint(9, 9), 0, Flag2::RedCross);
    // Include grows the rectangle to span 5 to 9 both ways. The red cross at (9, 9) is on its
    // corner and counts, while the triangle at (1, 1) is outside and must not show up in the
    // result.
    PointRect region;
    region.Include(MakePoint(5, 5));
    region.Include(MakePoint(9, 9));
    data.SetRegionRect(region);
    EXPECT_EQ(data.UnionOfPointFlags(), MakeFlags(0, Flag2::RedCross));
}

// In HoshiMask, bit k stands for line k, and a point is a star point when both its lines are in
// the mask. The centre can be one without being in the mask. Options set here stay in force for
// the checks after them, so their order matters.
TEST_F(ViewDataTest, StarPoints)
{
    // Turns a mask into the list of its set bits, so that a failure prints line numbers.
    auto lines = [](uint32_t mask) {
        std::vector<int> out;
        for (int k = 0; k < 32; ++k)
            if ((mask >> k) & 1)
                out.push_back(k);
        return out;
    };
    EXPECT_EQ(lines(ViewData::HoshiMask(19)), (std::vector<int>{4, 10, 16}));
    EXPECT_EQ(lines(ViewData::HoshiMask(13)), (std::vector<int>{4, 7, 10})); // option default 9
    SetOption(Opt::HoshiOn13x13, 5);
    EXPECT_EQ(lines(ViewData::HoshiMask(13)), (std::vector<int>{4, 10}));
    EXPECT_EQ(lines(ViewData::HoshiMask(9)), (std::vector<int>{3, 7}));
    SetOption(Opt::HoshiOn9x9, 9);
    EXPECT_EQ(lines(ViewData::HoshiMask(9)), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(ViewData::HoshiMask(7), 0u);
    // The 7x7 mask is empty, yet the centre (4, 4) is still a star point.
    EXPECT_TRUE(ViewData::IsHoshi(7, 0, MakePoint(4, 4)));

    SetOption(Opt::HoshiOn9x9, 4);
    EXPECT_FALSE(ViewData::IsHoshi(9, ViewData::HoshiMask(9), MakePoint(5, 5)));
    // With 5 the centre is a star point of its own, while (5, 3) on the side is not. With 4, just
    // above, even the centre was none.
    SetOption(Opt::HoshiOn9x9, 5);
    EXPECT_TRUE(ViewData::IsHoshi(9, ViewData::HoshiMask(9), MakePoint(5, 5)));
    EXPECT_FALSE(ViewData::IsHoshi(9, ViewData::HoshiMask(9), MakePoint(5, 3)));
    EXPECT_TRUE(ViewData::IsHoshi(19, ViewData::HoshiMask(19), MakePoint(4, 16)));
}

// The source is filled with values that differ from a new ViewData, and the target has another
// board size, so a copied field and an untouched one can be told apart.
TEST_F(ViewDataTest, AssignCopiesAllButValuesSizeAndView)
{
    ViewData source(9);
    source.SetFlags(30, Flag1::Black, Flag2::Shown);
    source.SetLabel(30, WideString(u"b"));
    source.SetPointValue(30, 7);
    source.SetCaption(WideString(u"caption"));
    source.SetCaptionMode(2);
    source.SetFlag(true);
    source.SetPointMap2(PointMap(PointMap::ColorSwapBit | PointMap::IdentityWord));
    source.PointSetRef().Add(30);
    ViewData copy(13);
    copy.Assign(source);
    EXPECT_EQ(copy.GetPointFlags(30), source.GetPointFlags(30));
    EXPECT_TRUE(copy.GetLabel(30) == WideString(u"b"));
    // The record of used letters travels with the labels: b is bit 32 + 1.
    EXPECT_EQ(copy.UsedLetters(), uint64_t{1} << 33);
    EXPECT_EQ(copy.GetPointValue(30), 0);
    EXPECT_EQ(copy.GetBoardSize(), 13);
    EXPECT_TRUE(copy.GetCaption() == WideString(u"caption"));
    EXPECT_EQ(copy.GetCaptionMode(), 2);
    EXPECT_TRUE(copy.GetFlag());
    EXPECT_TRUE(copy.GetPointMap2().ColorSwap());
    EXPECT_TRUE(copy.GetPointSet().Contains(30));
    // The region is copied though the size is not, so the 13x13 copy ends up with the 9x9 source's
    // region.
    EXPECT_TRUE(copy.GetRegionRect() == source.GetRegionRect());
}

TEST_F(ViewDataTest, ABoardsStonesAndEmptyPointsAreShown)
{
    StartBoardModules();
    GoBoard board(GameSettings(9, 0, 6.5, 0));
    // ASSERT rather than EXPECT: the flag checks below mean nothing if a stone was not placed.
    ASSERT_TRUE(board.Play(At("C3", 9), BLACK));
    ASSERT_TRUE(board.Play(At("D4", 9), WHITE));
    ViewData data(board);
    EXPECT_EQ(data.GetBoardSize(), 9);
    // Compared as a whole, so a point built from a board has its stone or Empty flag plus Shown,
    // and no other flag.
    EXPECT_EQ(data.GetPointFlags(At("C3", 9)), MakeFlags(Flag1::Black, Flag2::Shown));
    EXPECT_EQ(data.GetPointFlags(At("D4", 9)), MakeFlags(Flag1::White, Flag2::Shown));
    EXPECT_EQ(data.GetPointFlags(At("J9", 9)), MakeFlags(Flag1::Empty, Flag2::Shown));
    EXPECT_EQ(data.GetPointFlags(MakePoint(10, 1)), 0u); // beyond the board's edge
}

// The find commands' ko-point criterion marks the board through the view data.
TEST_F(ViewDataTest, KoPointsGetTheKoMark)
{
    StartBoardModules();
    GoBoard board(GameSettings(9, 0, 6.5, 0));
    ViewData calm(board);
    KoPointAnnotator annotator;
    // Without a ko the annotator returns false and must leave the view data unmarked.
    EXPECT_FALSE(annotator.AnnotateNode(board, &calm));
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
        EXPECT_EQ(calm.GetPointFlags(p) & Flag1::BlueDot, 0u) << p;

    // White takes the ko at E5; Black may not take back at D5 at once.
    for (const char* move : {"D4", "E4", "C5", "F5", "D6", "E6", "E5", "D5"})
        ASSERT_TRUE(board.Play(At(move, 9), board.GetToPlay())) << move;
    // Built after the moves so that it shows the final position. Black plays first and has stones
    // at D4, C5, D6 and E5. White's last move D5 captures E5, whose other neighbours E4, F5 and E6
    // are White. The emptied E5 is where Black may not play at once, so the mark belongs there.
    ViewData data(board);
    EXPECT_TRUE(annotator.AnnotateNode(board, &data));
    // Null view data is accepted: the annotator then answers the question without marking
    // anything.
    EXPECT_TRUE(annotator.AnnotateNode(board, nullptr));
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
        EXPECT_EQ((data.GetPointFlags(p) & Flag1::BlueDot) != 0, p == At("E5", 9)) << p;
}

} // namespace

namespace {

// ShowTerritory turns the sets into flags and clears the labels that were there. The second
// argument decides whether the dots on divider and contested points are shown.
TEST_F(ViewDataTest, TerritoryShowsAreasOutlinesAndDeadStones)
{
    ViewData data(9);
    data.SetLabel(40, WideString(u"old"));
    TerritoryDisplaySets sets;
    // Four points around the corner. The white stone at (2, 1) is also put in Black's area, which
    // is what makes it dead and gives it the Minus mark.
    const int black = MakePoint(1, 1), dead = MakePoint(2, 1), empty = MakePoint(1, 2), dotted = MakePoint(2, 2);
    sets.blackStones.Add(black);
    sets.whiteStones.Add(dead);
    for (int p : {dead, empty, dotted})
        sets.blackArea.Add(p);
    sets.divider.Add(dotted);
    sets.contested.Add(MakePoint(9, 9));
    sets.whiteExtraWeight.Add(MakePoint(5, 5));

    data.ShowTerritory(sets, false);
    EXPECT_TRUE(data.GetLabel(40).IsEmpty());
    // The black stone is not in blackArea itself, so it is outlined as an outside neighbour,
    // towards (2, 1) to the east and (1, 2) to the south.
    EXPECT_EQ(Word1(data.GetPointFlags(black)), Flag1::Black | Flag1::OutlineEast | Flag1::OutlineSouth);
    EXPECT_EQ(Word1(data.GetPointFlags(dead)) & (Flag1::White | Flag1::BlackArea | Flag1::Minus),
              Flag1::White | Flag1::BlackArea | Flag1::Minus);
    EXPECT_EQ(Word1(data.GetPointFlags(empty)) & (Flag1::Empty | Flag1::BlackArea | Flag1::OutlineSouth),
              Flag1::Empty | Flag1::BlackArea | Flag1::OutlineSouth);
    EXPECT_EQ(Word1(data.GetPointFlags(dotted)) & Flag1::BlackDot, 0u);
    // The background for the extra weight goes into the second word and does not depend on the
    // dots being switched on.
    EXPECT_EQ(Word2(data.GetPointFlags(MakePoint(5, 5))), Flag2::Shown | Flag2::Background15);
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(9, 9))), uint32_t{Flag1::Empty});

    // Called again on the same data. The exact comparison at (9, 9) shows that the point gains its
    // red dot and nothing else from being drawn twice.
    data.ShowTerritory(sets, true);
    EXPECT_EQ(Word1(data.GetPointFlags(dotted)) & Flag1::BlackDot, uint32_t{Flag1::BlackDot});
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(9, 9))), Flag1::Empty | Flag1::RedDot);
}

} // namespace
