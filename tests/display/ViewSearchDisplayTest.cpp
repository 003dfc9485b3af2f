// A search's display on view data: the engine's overlay words land in the points' flag words,
// a flag is outlined towards the neighbours without it, the sequence is numbered up to its
// count and the searched move carries its mark alone.
#include <gtest/gtest.h>

#include "RecordModules.h"
#include "display/ViewSearchDisplay.h"
#include "foundation/CellList.h"

namespace {

class ViewSearchDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { StartRecordModules(); }

    ViewData data{5};
    ViewSearchDisplay display{data};
};

TEST_F(ViewSearchDisplayTest, OverlayWordsAndOutlines)
{
    data.SetFlags(MakePoint(1, 1), 0x8 | Flag1::Triangle, 0x1);
    display.ClearPointFlags(0x0F03C7CF, 0x8003020F);
    EXPECT_EQ(data.GetPointFlags(MakePoint(1, 1)), MakeFlags(Flag1::Triangle, 0)) << "only the masked bits go";

    // Black's settled area: the two points (2, 2) and (3, 2).
    display.OrPointFlags(MakePoint(2, 2), 0x8000 | 0x1, 0x80000000);
    display.OrPointFlags(MakePoint(3, 2), 0x8000, 0);
    display.OrPointFlags(NO_MOVE, 0x8000, 0);  // not a point: ignored
    EXPECT_EQ(data.GetPointFlags(MakePoint(2, 2)), MakeFlags(0x8001, 0x80000000));

    display.MarkBorders(0x8000);
    const uint32_t outlines = Flag1::OutlineWest | Flag1::OutlineNorth | Flag1::OutlineEast | Flag1::OutlineSouth;
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(2, 2))) & outlines,
              uint32_t(Flag1::OutlineWest | Flag1::OutlineNorth | Flag1::OutlineSouth));
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(3, 2))) & outlines,
              uint32_t(Flag1::OutlineEast | Flag1::OutlineNorth | Flag1::OutlineSouth));
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(1, 2))) & outlines, uint32_t(Flag1::OutlineEast));
    EXPECT_EQ(Word1(data.GetPointFlags(MakePoint(5, 5))) & outlines, 0u);
}

TEST_F(ViewSearchDisplayTest, SequenceUpToItsCountAndTheSearchedMove)
{
    CellList sequence;
    for (int p : {MakePoint(1, 1), MakePoint(2, 1), MakePoint(3, 1)})
        sequence.Append(MakeMove(p, BLACK));
    display.LabelSequence(sequence, 2);
    EXPECT_FALSE(data.GetLabel(MakePoint(1, 1)).IsEmpty());
    EXPECT_FALSE(data.GetLabel(MakePoint(2, 1)).IsEmpty());
    EXPECT_TRUE(data.GetLabel(MakePoint(3, 1)).IsEmpty());

    display.MarkSearchedMove(MakePoint(4, 4));
    display.MarkSearchedMove(MakePoint(5, 4));
    EXPECT_EQ(Word2(data.GetPointFlags(MakePoint(4, 4))) & Flag2::GreyDot, 0u);
    EXPECT_NE(Word2(data.GetPointFlags(MakePoint(5, 4))) & Flag2::GreyDot, 0u);
    display.MarkSearchedMove(NO_MOVE);
    EXPECT_EQ(Word2(data.GetPointFlags(MakePoint(5, 4))) & Flag2::GreyDot, 0u);
}

}  // namespace
