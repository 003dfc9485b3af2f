// PaneLayout: the rectangles of the main window's panes, computed from the client size, the
// current games tab's display flags and stored sizes, three options and a few measured band
// heights. Pane n (0-33) is shown by bit n of the display flags; its band bar and its view get
// their rectangles here, the frame only moves the windows. The two columns (the side column and
// the board column) are each a PaneStack; splitter drags move space inside one of them or
// change the side column's width. Platform-neutral: no window is touched.
#pragma once

#include <array>
#include <cstdint>

#include "app/PaneStack.h"
#include "library/PaneIds.h"

struct LayoutRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const LayoutRect&) const = default;
};

// The sizes a games tab keeps for its layout (the heights are indexed by pane id).
struct TabLayoutSizes
{
    int sideWidth = 450;
    int squareExcess = 0;
    bool fillBoard = false;
    int filesHeight = 100;
    int gamesHeight = 200;
    int playersHeight = 200;
    int moveTreeHeight = 150;
    int boardHeight = 400;
    int commentHeight = 100;
    int outputHeight = 100;

    int Height(int pane) const;
    void SetHeight(int pane, int height);
};

// What the layout needs of the window, the options and the tab.
struct LayoutInput
{
    int clientWidth = 0;
    int clientHeight = 0;
    uint64_t displayFlags = 0x5607;
    TabLayoutSizes sizes;
    bool serverTab = false;
    bool hasTabStrip = true;
    // Options PortraitAuto, PortraitRatio, BoardOnLeft.
    bool portraitAuto = true;
    int portraitRatio = 20;
    bool boardOnLeft = false;
    bool smallScreen = false;
    // Measured band sizes.
    int commandBarWidth = 0;
    int commandBarHeight = 24;
    int barHeight = 30;           // the row of tool band 9
    int blackRowHeight = 40;      // the row of tool band 4
    int toolsHeadHeight = 30;     // the row of tool band 20
    int paneTogglesWidth = 200;   // tool band 15
    int navigationWidth = 300;    // the width tool band 9 needs
    int inputBandWidth = 0;       // the width tool band 25 needs; 0: its buttons' model widths
};

struct LayoutResult
{
    bool portrait = false;
    bool fillMode = false;
    // The band bar of each pane; empty hides it.
    std::array<LayoutRect, Pane::Count> bars{};
    // The views.
    LayoutRect board, comment, moveTree, gamesList, playersList, filesList, output, inputLine,
        emptyView, scoreGraph, translationList, tabStrip;
    LayoutRect mainSplitter;
    std::array<LayoutRect, 4> borders{};           // top, left, right, bottom
    std::array<LayoutRect, Pane::Count> splitters{};
    // Tool bands 0-27: shown or hidden by the display flags. Bands the layout does not switch
    // keep true.
    std::array<bool, 28> bandShown{};
    // Widths of tool bands 9 and 10 in the navigation row.
    int navigationBandWidth = 0;
    int findBandWidth = 0;
    // The side column moved over by this much to keep the board square (stored in the tab).
    int squareExcess = 0;
};

class PaneLayout
{
public:
    PaneLayout();

    // Computes every rectangle. The stacks keep this layout for the splitter drags.
    LayoutResult Layout(const LayoutInput& input);

    // A pane splitter dropped delta pixels further down: the stack that holds the pane moves
    // the space and the heights go back into sizes. Uses the last layout.
    void DragPaneSplitter(int pane, int delta, TabLayoutSizes& sizes);
    // The main splitter dropped delta pixels further right.
    static void DragMainSplitter(const LayoutInput& input, int delta, TabLayoutSizes& sizes);
    // The widest side column that leaves the board column boardWidth pixels in the window of
    // input (its client width and the panes its flags show); 0 when none does.
    static int SideWidthLeaving(const LayoutInput& input, int boardWidth);

    // Whether the pane sits in the board column in the last layout.
    bool InBoardStack(int pane) const;

    PaneStack& SideStack() { return m_side; }
    PaneStack& BoardStack() { return m_board; }

private:
    PaneStack m_side;
    PaneStack m_board;
    bool m_portrait = false;
    bool m_fillMode = false;
};
