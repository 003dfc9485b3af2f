// The library annotation's commands through the headless user interface: enabling by board
// size, choosing and switching the match area, marking and clearing a selected area.
#include "LibraryTestSupport.h"

#include "library/FusekiAnnotator.h"
#include "library/LibraryCommands.h"

namespace {

class LibraryCommandsTest : public LibraryTest
{
protected:
    int Area() { return Ui().Tabs()->GetMatchArea(Ui().GetCurrentTab()); }
    int OverlayMode()
    {
        auto* overlay = dynamic_cast<FusekiAnnotator*>(Ui().Record().GetLibraryOverlay());
        return overlay ? overlay->Mode() : -1;
    }
};

} // namespace

TEST_F(LibraryCommandsTest, JosekiNeedsALargeBoardWhileFusekiDoesNot)
{
    Open("(;SZ[9];B[cc])");
    EXPECT_TRUE(Enabled<LibraryJosekiCmd>(MatchMode::WholeBoard));
    EXPECT_FALSE(Enabled<LibraryJosekiCmd>(MatchMode::LastMove));
    EXPECT_FALSE(Enabled<MarkJosekiCmd>());
    EXPECT_TRUE(Enabled<JosekiCornerCmd>(MakePoint(2, 2))) << "area 0 allows the corner choice";
}

TEST_F(LibraryCommandsTest, SwitchingAreasAndHidingTheAnnotation)
{
    Open("(;SZ[19];B[pd];W[dp])");
    GoTo("0+2");
    EXPECT_TRUE(Run<LibraryJosekiCmd>(MatchMode::WholeBoard));
    EXPECT_TRUE(Ui().IsMatchingShown());
    EXPECT_EQ(OverlayMode(), MatchMode::WholeBoard);
    // Joseki while whole-board matching is shown: the area around the last move.
    EXPECT_TRUE(Run<LibraryJosekiCmd>(MatchMode::Joseki));
    EXPECT_EQ(Area(), MatchMode::LastMove);
    EXPECT_EQ(OverlayMode(), MatchMode::LastMove);
    LibraryJosekiCmd joseki(&Ui(), MatchMode::Joseki);
    EXPECT_TRUE(Ui().IsChecked(joseki));
    // The checked command hides the annotation.
    EXPECT_TRUE(Run<LibraryJosekiCmd>(MatchMode::LastMove));
    EXPECT_FALSE(Ui().IsMatchingShown());
    EXPECT_EQ(OverlayMode(), -1);
    // The corner nearest to a point chooses its corner mode.
    JosekiCornerCmd corner(&Ui(), MakePoint(17, 17));
    EXPECT_EQ(corner.Mode(), MatchMode::LowerRight);
    EXPECT_TRUE(Run<JosekiCornerCmd>(MakePoint(17, 17)));
    EXPECT_EQ(Area(), MatchMode::LowerRight);
}

TEST_F(LibraryCommandsTest, ClearingTheSelectionReturnsToTheAreaBeforeMarking)
{
    Open("(;SZ[19];B[pd];W[dp])");
    GoTo("0+2");
    EXPECT_TRUE(Run<LibraryJosekiCmd>(MatchMode::UpperLeft));
    EXPECT_TRUE(Run<MarkJosekiCmd>());
    EXPECT_EQ(Area(), MatchMode::Selected);
    EXPECT_EQ(SavedMatchArea(), MatchMode::UpperLeft);
    EXPECT_TRUE(Ui().GetCurrentGame().HasProp(Prop::SL));
    Ui().GetCurrentGame().SetPointSetProp(Prop::SL, PointSet::AllPoints(5));
    EXPECT_TRUE(Enabled<ClearSelectedCmd>());
    EXPECT_TRUE(Run<ClearSelectedCmd>());
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::SL));
    EXPECT_EQ(Area(), MatchMode::UpperLeft);
    EXPECT_FALSE(Enabled<ClearSelectedCmd>());
}
