// The box layout on the fixed-metric surface (1 DU = 2 px both ways, 7 px per character):
// the kinds' measures and gaps, groups over three passes, floors, PlaceControl, sizing the
// dialog, and the unit arithmetic.

#include <gtest/gtest.h>

#include <functional>

#include "dialogs/layout/BoxKinds.h"
#include "dialogs/layout/FixedMetricSurface.h"

using namespace BoxLayout;

namespace {

// Checks the layout arithmetic without opening a window. A test registers controls with their
// texts on a surface, builds a tree of boxes whose constructors take the parent, and runs the
// layout from the top box. The results are read either from the surface, which records where each
// control was moved, or from the rectangles of the boxes, both in pixels, while sizes are given to
// the boxes in dialog units. Parents and groups are declared before the boxes that point to them,
// so they outlive them.
constexpr int kDialogId = 201;

// At 7 px per character the width of such a text is known in advance: 16 characters are 112 px.
// With n at 0 the text is empty.
WideString Chars(int n)
{
    WideString text;
    for (int i = 0; i < n; ++i)
        text += u'x';
    return text;
}

// One row of the table. The function gets a fresh surface, so rows can reuse control ids and do
// not depend on their order.
struct LayoutCase
{
    const char* what;
    // Builds a tree on the surface, lays it out and answers the figure in question (pixels).
    std::function<int(FixedMetricSurface&)> figure;
    // In pixels, often written as the dialog units times 2. A row that answers two figures packs
    // them as first * 1000 + second, which needs the second to stay below 1000.
    int expected;
};

const LayoutCase kLayoutCases[] = {
    {"OK is 44 DU wide", [](FixedMetricSurface& s) {
         s.AddControl(1, WideString(u"OK"));
         TopBox top(s, kDialogId, false);
         // The box is never read by name, yet it is needed: constructing it with the parent's
         // address puts it into the tree.
         ButtonBox ok(&top, 1);
         top.DoLayout(true);
         // Two letters are only 14 px, so the 88 px come from the least width of a button and not
         // from its text.
         return s.MovedTo(1).Width();
     }, 88},
    {"a 40-DU text makes a 52-DU button", [](FixedMetricSurface& s) {
         s.AddControl(10, Chars(11));
         TopBox top(s, kDialogId, false);
         ButtonBox button(&top, 10);
         top.DoLayout(true);
         // 40 DU of text and 12 DU around it make 52 DU, or 104 px.
         return s.MovedTo(10).Width();
     }, 104},
    {"an empty check box is 2 DU plus 18 px", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         TopBox top(s, kDialogId, false);
         CheckBox check(&top, 10);
         top.DoLayout(true);
         // The 18 px are not scaled by the unit; only the 2 DU of the empty text are, giving 4 +
         // 18 = 22.
         return s.MovedTo(10).Width();
     }, 4 + 18},
    {"a label after an edit starts 4 DU to its right", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         s.AddControl(11, WideString(u"cm"));
         TopBox top(s, kDialogId, false);
         ColsBox row(&top);
         EditBox edit(&row, 10, 30);
         StaticBox label(&row, 11);
         top.DoLayout(true);
         return label.GetRect().left - edit.GetRect().right;
     }, 8},
    {"check boxes in a column are 13 DU apart", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString(u"one"));
         s.AddControl(11, WideString(u"two"));
         TopBox top(s, kDialogId, false);
         CheckBox one(&top, 10);
         CheckBox two(&top, 11);
         top.DoLayout(true);
         return s.MovedTo(11).top - s.MovedTo(10).top;
     }, 26},
    {"a frame is at least its caption plus 12 DU", [](FixedMetricSurface& s) {
         s.AddControl(20, Chars(16));   // 58 DU
         s.AddControl(10, WideString(u"a"));
         TopBox top(s, kDialogId, false);
         GroupBox frame(&top, 20, false);
         CheckBox check(&frame, 10);
         top.DoLayout(true);
         // Only a lower bound is checked, (58 + 12) * 2 = 140 px, so the answer is 1 or 0 and not
         // a width.
         return frame.GetRect().Width() >= (58 + 12) * 2 ? 1 : 0;
     }, 1},
    {"an edit of height 36 is 36 DU high", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         TopBox top(s, kDialogId, false);
         EditBox edit(&top, 10, 50);
         // The height is a field and not a constructor argument; it has to be set before the
         // layout measures the box.
         edit.height = 36;
         top.DoLayout(true);
         return s.MovedTo(10).Height() - 1;   // less the small-fonts correction
     }, 72},
    {"an edit of height 36 advances a column by 36 DU", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         s.AddControl(11, WideString());
         TopBox top(s, kDialogId, false);
         EditBox edit(&top, 10, 50);
         edit.height = 36;
         EditBox next(&top, 11, 50);
         top.DoLayout(true);
         return next.GetRect().top - edit.GetRect().top;
     }, 72 + 2},
    {"an edit of height 0 is 12 DU high", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         TopBox top(s, kDialogId, false);
         EditBox edit(&top, 10, 50);
         top.DoLayout(true);
         return edit.GetRect().Height();
     }, 24},
    {"an edit of height 0 advances a column by 10 DU", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         s.AddControl(11, WideString());
         TopBox top(s, kDialogId, false);
         EditBox edit(&top, 10, 50);
         EditBox next(&top, 11, 50);
         top.DoLayout(true);
         // The step is 22 px although the row above gives such an edit 24 px of height: a column
         // advances by less than the rectangle, so the two overlap by 2 px.
         return next.GetRect().top - edit.GetRect().top;
     }, 20 + 2},
    {"a space box of size 18 is 18 DU square", [](FixedMetricSurface& s) {
         TopBox top(s, kDialogId, false);
         SpaceBox space(&top, 18);
         top.DoLayout(true);
         // 36 px both ways gives 36036, so one comparison checks width and height.
         return space.GetRect().Width() * 1000 + space.GetRect().Height();
     }, 36 * 1000 + 36},
    {"a space box of size 0 is 10 x 6 DU", [](FixedMetricSurface& s) {
         TopBox top(s, kDialogId, false);
         SpaceBox space(&top, 0);
         top.DoLayout(true);
         return space.GetRect().Width() * 1000 + space.GetRect().Height();
     }, 20 * 1000 + 12},
    {"a borderless read-only field sits 3 px lower", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString());
         s.AddControl(11, WideString());
         // With true the children stand side by side, so the difference of the two tops shows only
         // the shift of the borderless field.
         TopBox top(s, kDialogId, true);
         ReadOnlyBox bordered(&top, 10, 40, true);
         ReadOnlyBox plain(&top, 11, 40, false);
         top.DoLayout(true);
         return s.MovedTo(11).top - s.MovedTo(10).top;
     }, 3},
    {"a childless top box is 5 x 5 DU", [](FixedMetricSurface& s) {
         TopBox top(s, kDialogId, false);
         top.DoLayout(true);
         // 10010 stands for 10 x 10 px. With a child, the dialog has a 5 DU margin on both sides
         // of it; with none it is 5 DU in all.
         return s.DialogSize().width * 1000 + s.DialogSize().height;
     }, 10 * 1000 + 10},
    {"PlaceControl leaves the lower button's 4 DU", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString(u"Up"));
         s.AddControl(11, WideString(u"Down"));
         TopBox top(s, kDialogId, true);
         ButtonBox up(&top, 10);
         RowsBox column(&top);
         // Pushes the lower button 80 px down, which leaves room above it for the other one.
         SpaceBox room(&column, 40);
         ButtonBox down(&column, 11);
         top.DoLayout(true);
         // Called after the layout, when the lower button has its final place. The upper one then
         // ends 8 px above it, wherever the row had put it.
         up.PlaceControl(down);
         return s.MovedTo(11).top - s.MovedTo(10).bottom;
     }, 8},
    {"a control's best size is the floor and a column advances by the excess", [](FixedMetricSurface& s) {
         s.AddControl(10, WideString(u"one"), {100, 30});
         s.AddControl(11, WideString(u"two"));
         TopBox top(s, kDialogId, false);
         CheckBox one(&top, 10);
         CheckBox two(&top, 11);
         top.DoLayout(true);
         // The width rises to the 100 px floor. The usual step of 26 px grows by 10, the part of
         // the 30 px that exceeds the check box's own 20.
         return s.MovedTo(10).Width() * 1000 + (s.MovedTo(11).top - s.MovedTo(10).top);
     }, 100 * 1000 + 26 + 10},
    {"a control missing from the dialog moves nothing and measures as empty", [](FixedMetricSurface& s) {
         TopBox top(s, kDialogId, false);
         ButtonBox missing(&top, 999);
         top.DoLayout(true);
         // No move is counted, so the figure is just the 88 px of a button's least width.
         return s.MoveCount() * 1000 + missing.GetRect().Width();
     }, 88},
};

TEST(BoxLayoutTest, KindsMeasureAndStackAsDesigned)
{
    for (const LayoutCase& c : kLayoutCases) {
        // Made anew for each row, so that neither controls nor move counts carry over.
        FixedMetricSurface surface;
        EXPECT_EQ(c.figure(surface), c.expected) << c.what;
    }
}

// Two labels of different lengths with edits in one left-edge group: after the three passes
// both edits start at the same x; the floor the group raised stays when the long label
// becomes short and the tree is measured again.
TEST(BoxLayoutTest, LeftEdgeGroupLinesUpAndKeepsItsFloor)
{
    FixedMetricSurface surface;
    surface.AddControl(10, WideString(u"Name:"));
    surface.AddControl(11, WideString());
    surface.AddControl(12, WideString(u"A much longer label:"));
    surface.AddControl(13, WideString());
    TopBox top(surface, kDialogId, false);
    // Both edits are given this group's address, which ties their left edges together across two
    // separate rows.
    BoxGroup edits(LeftEdge);
    ColsBox first(&top);
    StaticBox name(&first, 10);
    EditBox nameEdit(&first, 11, 40, &edits);
    ColsBox second(&top);
    StaticBox longer(&second, 12);
    EditBox longerEdit(&second, 13, 40, &edits);

    // A single pass, to show the state in between that makes further passes necessary.
    top.Measure(0, 0);
    // After one pass the group has moved the first edit, but its row does not know it yet.
    EXPECT_LT(first.GetRect().right, nameEdit.GetRect().right);
    top.DoLayout(true);
    EXPECT_EQ(first.GetRect().right, nameEdit.GetRect().right);
    const int aligned = surface.MovedTo(13).left;
    EXPECT_EQ(surface.MovedTo(11).left, aligned);
    EXPECT_GT(aligned, longer.GetRect().right);
    EXPECT_EQ(surface.MovedTo(11).Width(), surface.MovedTo(13).Width());

    // Adding the id again replaces its text. The tree is only measured this time, so the
    // rectangles of the boxes are compared and not the moves on the surface.
    surface.AddControl(12, WideString(u"A:"));
    top.Measure(0, 0);
    EXPECT_EQ(longerEdit.GetRect().left, aligned);
    EXPECT_EQ(nameEdit.GetRect().left, aligned);
}

TEST(BoxLayoutTest, TopBoxSizesAndCentresTheDialogOnlyWithAnId)
{
    FixedMetricSurface surface;
    surface.AddControl(1, WideString(u"OK"));
    {
        TopBox top(surface, kDialogId, false);
        ButtonBox ok(&top, 1);
        // False sizes the dialog and moves the control but leaves the dialog where it is; true
        // also centres it.
        top.DoLayout(false);
        // 5 DU margins around an OK button of 44 x 14 DU.
        EXPECT_EQ(surface.DialogSize(), (Size{(5 + 44 + 5) * 2, (5 + 14 + 5) * 2}));
        EXPECT_FALSE(surface.Centred());
        // Left, top, right, bottom: the 10 px margin, then 88 px of width up to 98 and 28 px of
        // height up to 38.
        EXPECT_EQ(surface.MovedTo(1), (Rect{10, 10, 98, 38}));
        top.DoLayout(true);
        EXPECT_TRUE(surface.Centred());
    }
    FixedMetricSurface unsized;
    // With an id of 0 the dialog keeps its size, even though centring is asked for.
    TopBox top(unsized, 0, false);
    top.DoLayout(true);
    EXPECT_EQ(unsized.DialogSize(), (Size{}));
}

TEST(BoxLayoutTest, UnitsFollowTheFontAndRoundToNearest)
{
    // 52 letters of 338 px: 13 per letter pair, +1 for small fonts only, halved.
    EXPECT_EQ(ComputeBaseUnits(338, 15, 96).baseX, 7);
    EXPECT_FALSE(ComputeBaseUnits(338, 15, 96).largeFonts);
    // Without the small-fonts correction 338 / 26 = 13 is halved and cut to 6; with it, 14 / 2 =
    // 7.
    EXPECT_EQ(ComputeBaseUnits(338, 15, 100).baseX, 6);
    EXPECT_TRUE(ComputeBaseUnits(338, 15, 100).largeFonts);
    EXPECT_EQ(ComputeBaseUnits(338, 15, 96).baseY, 15);

    // Halves round away from zero: 15 / 2 gives 8 and -15 / 2 gives -8. A divisor of 0 answers -1,
    // and 100000 * 100000 does not fit in 32 bits, so the product needs a wider type.
    const struct
    {
        int a, b, c, expected;
    } cases[] = {
        {5, 3, 2, 8}, {-5, 3, 2, -8}, {7, 4, 8, 4}, {6, 4, 8, 3}, {1, 1, 0, -1},
        {100000, 100000, 100000, 100000}, {5, -3, 2, -8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
}

} // namespace
