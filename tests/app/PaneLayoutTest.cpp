// The main window's pane rectangles for display-flag words, window shapes and splitter drags.

#include "app/PaneLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const LayoutRect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

constexpr uint64_t Bit(int pane)
{
    return uint64_t{1} << pane;
}

constexpr uint64_t kDefaultFlags = 0x5607;

// A 1000 x 800 client area; the content area is (5, 54, 990, 741) inside the menu row, the
// tab strip and the borders.
LayoutInput Window(uint64_t flags, int width = 1000, int height = 800)
{
    LayoutInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.displayFlags = flags;
    in.commandBarWidth = 300;
    in.commandBarHeight = 24;
    in.barHeight = 30;
    in.blackRowHeight = 40;
    in.paneTogglesWidth = 200;
    in.navigationWidth = 300;
    return in;
}

TEST(PaneStackTest, MinimumsFirstThenDesiredSizesThenTheRestToTheFirstFreePane)
{
    struct Case
    {
        const char* name;
        int length;
        bool onlyFixed;
        std::vector<int> sizes;  // panes 1, 2, 3
    };
    // Pane 1: minimum 20, desired 50, fixed. Pane 2: minimum 30, desired 40. Pane 3: minimum
    // 10, desired 100. Allocation order 1, 2, 3; visual order 3, 2, 1.
    const Case cases[] = {
        {"room for everything", 300, false, {50, 150, 100}},
        {"only the minimums fit, in allocation order", 56, false, {20, 30, 6}},
        {"shorter than one minimum", 15, false, {15, 0, 0}},
        {"only fixed panes leave the rest unused", 300, true, {50, 0, 0}},
    };
    for (const Case& c : cases) {
        PaneStack stack(3);
        stack.SetAllocationOrder({1, 2, 3});
        stack.SetVisualOrder({3, 2, 1});
        stack.SetExtent(0, c.length + 6);
        stack.SetMinimum(1, 20);
        stack.SetMinimum(2, 30);
        stack.SetMinimum(3, 10);
        stack.SetFixed(1, true);
        stack.SetDesiredSize(1, 50);
        stack.SetDesiredSize(2, 40);
        stack.SetDesiredSize(3, 100);
        stack.SetVisible(1, true);
        stack.SetVisible(2, !c.onlyFixed);
        stack.SetVisible(3, !c.onlyFixed);
        std::vector<int> sizes;
        for (int id : {1, 2, 3})
            sizes.push_back(stack.GetSize(id));
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(PaneStackTest, ExtentsFollowTheVisualOrderWithAGapBeforeEachSplitter)
{
    PaneStack stack(3);
    stack.SetAllocationOrder({1, 2, 3});
    stack.SetVisualOrder({3, 2, 1});
    stack.SetExtent(10, 216);
    for (int id : {1, 2, 3}) {
        stack.SetVisible(id, true);
        stack.SetDesiredSize(id, 50);
    }
    stack.SetNoSplitter(2, true);
    int begin = 0, end = 0;
    ASSERT_TRUE(stack.GetExtent(3, begin, end));
    EXPECT_EQ(std::make_pair(begin, end), std::make_pair(10, 60));
    ASSERT_TRUE(stack.GetExtent(2, begin, end));
    EXPECT_EQ(std::make_pair(begin, end), std::make_pair(60, 110));
    EXPECT_FALSE(stack.GetSplitterExtent(2, begin, end));
    ASSERT_TRUE(stack.GetSplitterExtent(1, begin, end));
    EXPECT_EQ(std::make_pair(begin, end), std::make_pair(110, 113));
    ASSERT_TRUE(stack.GetExtent(1, begin, end));
    EXPECT_EQ(std::make_pair(begin, end), std::make_pair(113, 216));
    EXPECT_FALSE(stack.GetSplitterExtent(3, begin, end));
    stack.SetVisible(2, false);
    EXPECT_FALSE(stack.GetExtent(2, begin, end));
}

TEST(PaneLayoutTest, TheDefaultFlagsGiveOneBoardColumnUnderThePlayerAndNavigationRows)
{
    PaneLayout layout;
    const LayoutResult out = layout.Layout(Window(kDefaultFlags));
    EXPECT_EQ(out.bars[Pane::CommandBar], (LayoutRect{0, 0, 1000, 24}));
    EXPECT_EQ(out.bars[Pane::PaneToggles], (LayoutRect{800, 0, 200, 30}));
    EXPECT_EQ(out.tabStrip, (LayoutRect{0, 24, 1000, 25}));
    EXPECT_EQ(out.borders[0], (LayoutRect{0, 49, 1000, 5}));
    EXPECT_EQ(out.borders[2], (LayoutRect{995, 49, 5, 751}));
    EXPECT_EQ(out.borders[3], (LayoutRect{0, 795, 1000, 5}));
    EXPECT_TRUE(out.mainSplitter.IsEmpty());
    EXPECT_EQ(out.bars[Pane::BlackRow], (LayoutRect{5, 54, 462, 40}));
    EXPECT_EQ(out.bars[Pane::WhiteRow], (LayoutRect{467, 54, 462, 40}));
    EXPECT_EQ(out.scoreGraph, (LayoutRect{929, 54, 66, 40}));
    EXPECT_EQ(out.bars[Pane::Navigation], (LayoutRect{5, 94, 990, 30}));
    // Without the find band, the navigation band takes the whole row.
    EXPECT_EQ(out.navigationBandWidth, 990);
    EXPECT_EQ(out.findBandWidth, 2);
    // The board is the only free pane, so it takes what the fixed rows leave.
    EXPECT_EQ(out.board, (LayoutRect{5, 124, 990, 671}));
    for (int pane : {Pane::Files, Pane::Games, Pane::Players, Pane::Tools, Pane::ToolsHead})
        EXPECT_TRUE(out.bars[pane].IsEmpty()) << pane;
    EXPECT_TRUE(out.comment.IsEmpty());
    EXPECT_FALSE(out.bandShown[3]);
    EXPECT_TRUE(out.bandShown[9]);
    EXPECT_FALSE(out.bandShown[10]);
    EXPECT_FALSE(out.bandShown[8]);
}

TEST(PaneLayoutTest, SidePanesMakeASideColumnAndTheStacksShareOutTheirHeights)
{
    struct Case
    {
        const char* name;
        LayoutInput in;
        LayoutRect gamesList, moveTree, board, comment, mainSplitter, commentSplitter;
    };
    const uint64_t flags = kDefaultFlags | Bit(Pane::Games) | Bit(Pane::MoveTree) | Bit(Pane::Comment);
    LayoutInput boardOnLeft = Window(flags);
    boardOnLeft.boardOnLeft = true;
    LayoutInput tools = Window(flags | Bit(Pane::Tools) | Bit(17));
    const Case cases[] = {
        {"side column at the left", Window(flags),
         {5, 84, 450, 558}, {5, 645, 450, 150}, {458, 124, 537, 400}, {458, 527, 537, 268},
         {455, 54, 3, 741}, {458, 524, 537, 3}},
        {"board on the left", boardOnLeft,
         {545, 84, 450, 558}, {545, 645, 450, 150}, {5, 124, 537, 400}, {5, 527, 537, 268},
         {542, 54, 3, 741}, {5, 524, 537, 3}},
        {"the Tools strip narrows the board column", tools,
         {5, 84, 450, 558}, {5, 645, 450, 150}, {458, 124, 473, 400}, {458, 527, 473, 268},
         {455, 54, 3, 741}, {458, 524, 473, 3}},
    };
    for (const Case& c : cases) {
        PaneLayout layout;
        const LayoutResult out = layout.Layout(c.in);
        EXPECT_EQ(out.gamesList, c.gamesList) << c.name;
        EXPECT_EQ(out.moveTree, c.moveTree) << c.name;
        EXPECT_EQ(out.board, c.board) << c.name;
        EXPECT_EQ(out.comment, c.comment) << c.name;
        EXPECT_EQ(out.mainSplitter, c.mainSplitter) << c.name;
        EXPECT_EQ(out.splitters[Pane::Comment], c.commentSplitter) << c.name;
    }
    PaneLayout layout;
    const LayoutResult out = layout.Layout(tools);
    EXPECT_EQ(out.bars[Pane::ToolsHead], (LayoutRect{936, 49, 64, 30}));
    EXPECT_EQ(out.bars[Pane::Tools], (LayoutRect{936, 79, 64, 721}));
}

TEST(PaneLayoutTest, PortraitAndFillModeMovePanesBetweenTheColumns)
{
    const uint64_t flags = kDefaultFlags | Bit(Pane::Games);
    PaneLayout layout;
    // Taller than wide by more than the ratio: everything in the board column.
    LayoutResult out = layout.Layout(Window(flags, 600, 1000));
    EXPECT_TRUE(out.portrait);
    EXPECT_TRUE(out.mainSplitter.IsEmpty());
    EXPECT_EQ(out.gamesList.width, 590);
    EXPECT_TRUE(layout.InBoardStack(Pane::Games));

    // Fill mode: the board alone in its column, kept square; the rows join the side column.
    LayoutInput fill = Window(flags, 1600, 800);
    fill.sizes.fillBoard = true;
    out = layout.Layout(fill);
    EXPECT_TRUE(out.fillMode);
    EXPECT_FALSE(layout.InBoardStack(Pane::BlackRow));
    EXPECT_EQ(out.squareExcess, 1590 - 453 - 741);
    EXPECT_EQ(out.board, (LayoutRect{5 + 846 + 3, 54, 741, 741}));
    EXPECT_EQ(out.bars[Pane::Games].width, 846);
    // The empty filler joins the side column; the games list leaves it no height.
    EXPECT_TRUE(layout.SideStack().IsVisible(Pane::Empty));
    EXPECT_EQ(out.emptyView.height, 0);

    // The portrait rule off: a tall window keeps its side column.
    LayoutInput tall = Window(flags, 600, 1000);
    tall.portraitAuto = false;
    out = layout.Layout(tall);
    EXPECT_FALSE(out.portrait);
    EXPECT_EQ(out.mainSplitter, (LayoutRect{455, 54, 3, 941}));

    // With the find band shown, the navigation band gets what it needs and find the rest.
    out = layout.Layout(Window(kDefaultFlags | Bit(16)));
    EXPECT_EQ(out.navigationBandWidth, 300);
    EXPECT_EQ(out.findBandWidth, 690);
}

// The side column a new tab starts with on a screen leaves the board column its bands' width:
// its whole default width where the screen has room for both, less on a small screen. The
// Tools strip and the board's side change nothing but where the room is.
TEST(PaneLayoutTest, TheSideColumnLeftBesideTheBoardBandsLeavesThemTheirWidth)
{
    constexpr int kBands = 477;
    constexpr int kDefaultSide = 640;
    struct Case
    {
        int screenWidth;
        uint64_t flags;
        bool boardOnLeft;
        int sideWidth;
    };
    const uint64_t flags = kDefaultFlags | Bit(Pane::Games);
    const Case cases[] = {
        {800, flags, false, 800 - 10 - 3 - kBands},
        {1024, flags, false, 1024 - 10 - 3 - kBands},
        {1024, flags, true, 1024 - 10 - 3 - kBands},
        {1024, flags | Bit(Pane::Tools) | Bit(17), false, 1024 - 64 - 10 - 3 - kBands},
        {1280, flags, false, kDefaultSide},
        {1366, flags, false, kDefaultSide},
        {1920, flags, false, kDefaultSide},
    };
    for (const Case& c : cases) {
        LayoutInput in = Window(c.flags, c.screenWidth, 600);
        in.boardOnLeft = c.boardOnLeft;
        in.navigationWidth = kBands;
        in.sizes.sideWidth = std::min(kDefaultSide, PaneLayout::SideWidthLeaving(in, kBands));
        EXPECT_EQ(in.sizes.sideWidth, c.sideWidth) << c.screenWidth;
        PaneLayout layout;
        const LayoutResult out = layout.Layout(in);
        EXPECT_EQ(out.gamesList.width, c.sideWidth) << c.screenWidth;
        EXPECT_EQ(out.bars[Pane::Navigation].width,
                  c.sideWidth < kDefaultSide ? kBands : in.clientWidth - 10 - 3 - kDefaultSide)
            << c.screenWidth;
    }
    // A window too narrow for the bands alone leaves no side column.
    EXPECT_EQ(PaneLayout::SideWidthLeaving(Window(flags, 480, 300), kBands), 0);
}

TEST(PaneLayoutTest, SplitterDragsStayWithinTheMinimumsAndGoBackIntoTheTab)
{
    const uint64_t flags = kDefaultFlags | Bit(Pane::Games) | Bit(Pane::MoveTree) | Bit(Pane::Comment);
    struct Case
    {
        int pane;
        int delta;
        int board, comment, games, moveTree;
    };
    const Case cases[] = {
        {Pane::Comment, -100, 300, 368, 588, 150},
        {Pane::Comment, -1000, 80, 588, 588, 150},      // the board at its minimum
        {Pane::Comment, 1000, 400 + 238, 30, 588, 150}, // the comment at its minimum
        {Pane::MoveTree, 50, 400, 268, 588 + 50, 100},
        {Pane::MoveTree, -1000, 400, 268, 30, 150 + 558},
    };
    for (const Case& c : cases) {
        PaneLayout layout;
        LayoutInput in = Window(flags);
        layout.Layout(in);
        layout.DragPaneSplitter(c.pane, c.delta, in.sizes);
        EXPECT_EQ(in.sizes.boardHeight, c.board) << c.pane << " by " << c.delta;
        EXPECT_EQ(in.sizes.commentHeight, c.comment) << c.pane << " by " << c.delta;
        EXPECT_EQ(in.sizes.gamesHeight, c.games) << c.pane << " by " << c.delta;
        EXPECT_EQ(in.sizes.moveTreeHeight, c.moveTree) << c.pane << " by " << c.delta;
    }

    LayoutInput in = Window(flags);
    PaneLayout::DragMainSplitter(in, 50, in.sizes);
    EXPECT_EQ(in.sizes.sideWidth, 500);
    in.boardOnLeft = true;
    PaneLayout::DragMainSplitter(in, 50, in.sizes);
    EXPECT_EQ(in.sizes.sideWidth, 450);
    PaneLayout::DragMainSplitter(in, -5000, in.sizes);
    EXPECT_EQ(in.sizes.sideWidth, 997);
    PaneLayout::DragMainSplitter(in, 5000, in.sizes);
    EXPECT_EQ(in.sizes.sideWidth, 0);
}

} // namespace
