// The main window's pane layout.

#include "app/PaneLayout.h"

#include "app/ToolbarModel.h"

#include <algorithm>

namespace {

// The shift comes before the mask, so bit 3 of flags 0b1000 gives 1. The bit must lie in 0 to 63,
// since a larger or negative shift is undefined.
bool Flag(uint64_t flags, int bit)
{
    return (flags >> bit & 1) != 0;
}

bool IsOneOf(int pane, std::initializer_list<int> panes)
{
    return std::find(panes.begin(), panes.end(), pane) != panes.end();
}

// Each stack has two orders over the same panes: one passed to SetAllocationOrder, one to
// SetVisualOrder. A pane added to one list of a pair belongs in the other too. InBoardStack also
// reads the visual lists to decide which column can hold a pane: 33 is listed only for the side,
// 14 and 29 only for the board, and the rest for both.
const std::vector<int> kSideAllocation = {9, 12, 24, 25, 26, 32, 3, 7, 8, 15, 30, 31, 5, 4, 33};
const std::vector<int> kSideVisual = {3, 4, 9, 12, 24, 25, 26, 32, 15, 5, 7, 31, 30, 8, 33};
const std::vector<int> kBoardAllocation = {9, 12, 24, 25, 26, 32, 3, 4, 30, 31, 5, 7, 8, 15, 14, 29};
const std::vector<int> kBoardVisual = {3, 4, 9, 12, 24, 25, 26, 32, 14, 15, 29, 5, 7, 31, 30, 8};

bool Listed(const std::vector<int>& order, int pane)
{
    return std::find(order.begin(), order.end(), pane) != order.end();
}

// The panes whose heights a games tab keeps.
constexpr int kStoredPanes[] = {Pane::Players, Pane::Files, Pane::MoveTree, Pane::Games,
                                Pane::Output, Pane::Comment, Pane::Board};

// The display bits of the bands in the Tools strip (pane 13).
constexpr int kToolsBandBits[] = {22, 18, 17, 19, 20, 21, 28};

// The border around the content area and the main splitter between the columns.
constexpr int kBorder = 5;
constexpr int kMainSplitter = 3;

// The width the Tools strip takes at the right edge of a content area available pixels wide;
// 0 when it is hidden.
int ToolsStripShown(const LayoutInput& in, int available)
{
    return Flag(in.displayFlags, Pane::Tools) ? std::min(available, ToolsStripWidth(in.smallScreen)) : 0;
}

} // namespace

// Panes without a stored height give 0. A pane added to kStoredPanes needs a case here and in
// SetHeight, or Layout would ask for size 0 and a dragged height would be lost.
int TabLayoutSizes::Height(int pane) const
{
    switch (pane) {
    case Pane::Files: return filesHeight;
    case Pane::Games: return gamesHeight;
    case Pane::Players: return playersHeight;
    case Pane::MoveTree: return moveTreeHeight;
    case Pane::Board: return boardHeight;
    case Pane::Comment: return commentHeight;
    case Pane::Output: return outputHeight;
    default: return 0;
    }
}

void TabLayoutSizes::SetHeight(int pane, int height)
{
    switch (pane) {
    case Pane::Files: filesHeight = height; break;
    case Pane::Games: gamesHeight = height; break;
    case Pane::Players: playersHeight = height; break;
    case Pane::MoveTree: moveTreeHeight = height; break;
    case Pane::Board: boardHeight = height; break;
    case Pane::Comment: commentHeight = height; break;
    case Pane::Output: outputHeight = height; break;
    default: break;
    }
}

// The orders are set once here and Layout does not set them again; it renews minimums, fixed
// flags, visibility and sizes on each call.
PaneLayout::PaneLayout()
{
    m_side.SetAllocationOrder(kSideAllocation);
    m_side.SetVisualOrder(kSideVisual);
    m_board.SetAllocationOrder(kBoardAllocation);
    m_board.SetVisualOrder(kBoardVisual);
}

// The answer depends on m_portrait and m_fillMode, so it holds only for the mode of the latest
// Layout call. A pane missing from the side list goes to the board stack, even when neither list
// names it. Panes in both lists are settled by mode: portrait sends them to the board column, fill
// mode sends them to the side, and otherwise only the second group (9, 12, 15, 24, 25, 26, 32)
// joins the board.
bool PaneLayout::InBoardStack(int pane) const
{
    if (!Listed(kSideVisual, pane))
        return true;
    if (!Listed(kBoardVisual, pane))
        return false;
    if (pane == Pane::Board)
        return true;
    if (m_portrait && IsOneOf(pane, {3, 4, 5, 7, 8, 27, 29, 30, 31}))
        return true;
    return !m_fillMode && IsOneOf(pane, {9, 10, 11, 12, 15, 16, 24, 25, 26, 32});
}

// Works from the outside in: bars and strips are cut off the client area, the rest is split into
// two columns, and each PaneStack divides its column's height. The modes come first because
// InBoardStack reads them, and visibility must be known before the side column gets a width. The
// stacks keep their state afterwards for DragPaneSplitter.
LayoutResult PaneLayout::Layout(const LayoutInput& in)
{
    LayoutResult out;
    const uint64_t flags = in.displayFlags;
    const int width = std::max(0, in.clientWidth);
    const int height = std::max(0, in.clientHeight);

    // Portrait needs a height above the width by more than portraitRatio percent: with width 1000
    // and ratio 20, 1200 is still landscape and 1201 is portrait. Portrait also turns fill mode
    // off.
    m_portrait = in.portraitAuto && height > width + width * in.portraitRatio / 100;
    m_fillMode = in.sizes.fillBoard && !m_portrait;
    out.portrait = m_portrait;
    out.fillMode = m_fillMode;

    const int bar = in.barHeight;
    const int blackRowMinimum = in.blackRowHeight + (Flag(flags, Pane::TimeLeft) ? bar : 0);

    // Bands switched by their display bits; 0, 2, 4, 15, 20 and 27 are not switched here.
    out.bandShown.fill(true);
    out.bandShown[3] = out.bandShown[5] = Flag(flags, 11);
    out.bandShown[26] = Flag(flags, 5);
    for (int band : {1, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 24, 25}) {
        // Indexed by band number, giving the display bit that switches it: band 9 follows bit 12
        // and band 12 follows bit 22. Entries for bands not in the loop's list are not read.
        static constexpr int bits[28] = {0, 4, 9, 11, 10, 11, 8, 3, 4, 12, 16, 5, 22, 18, 17, 1,
                                         19, 20, 24, 21, 23, 25, 26, 28, 29, 30, 32, 27};
        out.bandShown[band] = Flag(flags, bits[band]);
    }
    out.bandShown[8] = in.serverTab;

    // Minimums, fixed flags and splitters, the same in both stacks.
    for (PaneStack* stack : {&m_side, &m_board}) {
        // Both stacks get the same rules because a pane can change columns when the mode changes.
        stack->ClearPanes();
        for (int pane : {3, 4, 5, 31, 15})
            stack->SetMinimum(pane, bar);
        if (in.serverTab)
            stack->SetMinimum(Pane::Games, 2 * bar);
        stack->SetMinimum(Pane::MoveTree, 18);
        for (int pane : {8, 12, 24, 25, 26, 30, 32}) {
            stack->SetMinimum(pane, bar);
            stack->SetFixed(pane, true);
        }
        stack->SetMinimum(Pane::BlackRow, blackRowMinimum);
        stack->SetFixed(Pane::BlackRow, true);
    }
    m_board.SetMinimum(Pane::Board, 80);
    for (int pane : {12, 14, 24, 25, 26, 32})
        m_board.SetNoSplitter(pane, true);
    m_side.SetNoSplitter(Pane::Empty, true);

    // The first row: the menu bar across the window, the pane toggles at its right end.
    out.bars[Pane::CommandBar] = {0, 0, width, in.commandBarHeight};
    // The toggles give way to the menu bar: with width 800, toggles 200 and menu bar 650, they
    // start at 650 and keep 150 pixels.
    const int togglesX = std::max(width - in.paneTogglesWidth, in.commandBarWidth);
    if (Flag(flags, Pane::PaneToggles))
        out.bars[Pane::PaneToggles] = {togglesX, 0, std::max(0, width - togglesX), bar};
    LayoutRect content{0, in.commandBarHeight, width, std::max(0, height - in.commandBarHeight)};
    if (in.hasTabStrip) {
        out.tabStrip = {content.x, content.y, content.width, std::min(25, content.height)};
        content.y += out.tabStrip.height;
        content.height -= out.tabStrip.height;
    }

    // The Tools strip at the right edge.
    if (const int strip = ToolsStripShown(in, content.width); strip > 0) {
        const int stripX = content.Right() - strip;
        const int head = std::min(in.toolsHeadHeight, content.height);
        out.bars[Pane::ToolsHead] = {stripX, content.y, strip, head};
        // The strip keeps its head and its width even when no tool band is on; only the area below
        // the head is then left unset.
        bool anyTool = false;
        for (int bit : kToolsBandBits)
            anyTool = anyTool || Flag(flags, bit);
        if (anyTool)
            out.bars[Pane::Tools] = {stripX, content.y + head, strip, content.height - head};
        content.width -= strip;
    }

    // Borders around the content area.
    out.borders[0] = {content.x, content.y, content.width, kBorder};
    out.borders[1] = {content.x, content.y, kBorder, content.height};
    out.borders[2] = {content.Right() - kBorder, content.y, kBorder, content.height};
    out.borders[3] = {content.x, content.Bottom() - kBorder, content.width, kBorder};
    content = {content.x + kBorder, content.y + kBorder, std::max(0, content.width - 2 * kBorder),
               std::max(0, content.height - 2 * kBorder)};

    // Which panes are visible, and in which column.
    for (int pane = 0; pane < Pane::Count; ++pane) {
        // In fill mode the Empty pane is shown whatever its display bit says.
        const bool visible = Flag(flags, pane) || (pane == Pane::Empty && m_fillMode);
        (InBoardStack(pane) ? m_board : m_side).SetVisible(pane, visible);
    }
    int gaps = 0;
    const bool sideUsed = m_side.CountVisible(gaps) > 0;

    // The two columns and the main splitter between them.
    int sideWidth = m_portrait || !sideUsed ? 0 : std::clamp(in.sizes.sideWidth, 0, content.width);
    int boardWidth = content.width - sideWidth - (sideWidth > 0 ? kMainSplitter : 0);
    // Happens when the side column leaves no room for the splitter: content 400 and side 400 give
    // a board width of -3, corrected to side 397 and board 0.
    if (boardWidth < 0) {
        sideWidth = std::max(0, content.width - kMainSplitter);
        boardWidth = 0;
    }
    // Fill mode keeps the board column no wider than it is high and gives the surplus to the side.
    // With content 1000 by 600 and side 200, the board would get 797, so 197 moves over, leaving
    // side 397 and board 600.
    if (m_fillMode && sideWidth > 0 && boardWidth > content.height) {
        out.squareExcess = boardWidth - content.height;
        sideWidth += out.squareExcess;
        boardWidth -= out.squareExcess;
    }
    LayoutRect side{content.x, content.y, sideWidth, content.height};
    LayoutRect boardColumn{content.x, content.y, boardWidth, content.height};
    if (sideWidth > 0) {
        if (in.boardOnLeft) {
            side.x = content.Right() - sideWidth;
            out.mainSplitter = {side.x - kMainSplitter, content.y, kMainSplitter, content.height};
        } else {
            out.mainSplitter = {side.Right(), content.y, kMainSplitter, content.height};
            boardColumn.x = out.mainSplitter.Right();
        }
    }

    // Extents and desired sizes.
    m_side.SetExtent(side.y, side.Bottom());
    m_board.SetExtent(boardColumn.y, boardColumn.Bottom());
    for (PaneStack* stack : {&m_side, &m_board}) {
        for (int pane : kStoredPanes)
            stack->SetDesiredSize(pane, in.sizes.Height(pane));
        // Must follow the loop above, whose stored Games height it replaces: outside portrait
        // Games asks for 16000 instead.
        stack->SetDesiredSize(Pane::Games, m_portrait ? in.sizes.gamesHeight : 16000);
        stack->SetDesiredSize(Pane::BlackRow, blackRowMinimum);
        for (int pane : {8, 12, 24, 25, 26, 30, 32})
            stack->SetDesiredSize(pane, bar);
        stack->SetDesiredSize(Pane::Empty, 0);
    }

    // Each pane across its column.
    auto place = [&](int pane) -> LayoutRect {
        const bool inBoard = InBoardStack(pane);
        PaneStack& stack = inBoard ? m_board : m_side;
        const LayoutRect& column = inBoard ? boardColumn : side;
        int begin = 0, end = 0;
        if (column.width <= 0 || !stack.GetExtent(pane, begin, end))
            return {};
        int gapBegin = 0, gapEnd = 0;
        if (stack.GetSplitterExtent(pane, gapBegin, gapEnd))
            out.splitters[pane] = {column.x, gapBegin, column.width, gapEnd - gapBegin};
        return {column.x, begin, column.width, end - begin};
    };
    for (int pane : {Pane::Files, Pane::Games, Pane::Players}) {
        const LayoutRect extent = place(pane);
        if (extent.IsEmpty())
            continue;
        // On a server tab the Games pane has two bar rows, matching the minimum set above. With a
        // bar of 24 and an extent 100 high, the list gets 52.
        const int rows = pane == Pane::Games && in.serverTab ? 2 * bar : bar;
        const int head = std::min(rows, extent.height);
        out.bars[pane] = {extent.x, extent.y, extent.width, head};
        LayoutRect list{extent.x, extent.y + head, extent.width, extent.height - head};
        (pane == Pane::Files ? out.filesList : pane == Pane::Games ? out.gamesList : out.playersList) = list;
    }
    out.moveTree = place(Pane::MoveTree);
    out.board = place(Pane::Board);
    out.comment = place(Pane::Comment);
    out.output = place(Pane::Output);
    out.emptyView = place(Pane::Empty);
    for (int pane : {8, 12, 24, 25, 26, 32})
        out.bars[pane] = place(pane);
    const LayoutRect input = place(Pane::Input);
    if (!input.IsEmpty()) {
        // The band holds every one of its buttons and the chat player's label.
        int buttons = 12;
        constexpr int inputBand = 25;
        // A given band width wins; otherwise the item widths are summed, an item without a width
        // counting as one barHeight. Both start from 12 extra pixels, and the input line gets what
        // remains.
        if (in.inputBandWidth > 0)
            buttons += in.inputBandWidth;
        else
            for (const ToolItem& item : ToolBandItems(inputBand, in.smallScreen))
                buttons += item.width > 0 ? item.width : in.barHeight;
        const int bandWidth = std::min(input.width, buttons);
        out.bars[Pane::Input] = {input.x, input.y, bandWidth, input.height};
        out.inputLine = {input.x + bandWidth, input.y, input.width - bandWidth, input.height};
    }

    // The player row: the Black and White bars and the score graph.
    const LayoutRect row = place(Pane::BlackRow);
    if (!row.IsEmpty()) {
        if (Flag(flags, Pane::ScoreGraph)) {
            // The graph takes the rounding remainder: a row of 200 gives 66, 66 and 68. White is
            // on the left here, Black in the other branch.
            const int third = row.width / 3;
            out.bars[Pane::WhiteRow] = {row.x, row.y, third, row.height};
            out.bars[Pane::BlackRow] = {row.x + third, row.y, third, row.height};
            out.scoreGraph = {row.x + 2 * third, row.y, row.width - 2 * third, row.height};
        } else {
            const int graph = std::min(66, row.width);
            // A row of 200 gives two bars of 67 beside the 66-pixel graph; an odd remainder leaves
            // one pixel free before the graph.
            const int half = (row.width - graph) / 2;
            out.bars[Pane::BlackRow] = {row.x, row.y, half, row.height};
            out.bars[Pane::WhiteRow] = {row.x + half, row.y, half, row.height};
            out.scoreGraph = {row.Right() - graph, row.y, graph, row.height};
        }
    }

    // The navigation row: band 9 as wide as it needs, band 10 the rest.
    const LayoutRect navigation = out.bars[Pane::Navigation];
    if (!navigation.IsEmpty() && out.bandShown[9]) {
        if (out.bandShown[10]) {
            out.navigationBandWidth = std::min(in.navigationWidth, navigation.width);
            out.findBandWidth = std::max(0, navigation.width - out.navigationBandWidth);
        } else {
            out.navigationBandWidth = navigation.width;
            out.findBandWidth = 2;
        }
    }

    // The translation list takes the content area below one bar row.
    if (Flag(flags, Pane::Translation)) {
        // Uses the content area inside the borders, across both columns; the pane rectangles
        // computed above stay in the result.
        out.bars[Pane::Translation] = {content.x, content.y, content.width, std::min(bar, content.height)};
        out.translationList = {content.x, content.y + bar, content.width, std::max(0, content.height - bar)};
    }
    return out;
}

// Needs a preceding Layout, whose stacks and mode it works on. Heights of the visible stored panes
// in both columns are written back, since a drag may resize more than the named pane; hidden panes
// keep their old height.
void PaneLayout::DragPaneSplitter(int pane, int delta, TabLayoutSizes& sizes)
{
    PaneStack& stack = InBoardStack(pane) ? m_board : m_side;
    stack.ApplyDrag(pane, delta);
    for (int stored : kStoredPanes) {
        PaneStack& holder = InBoardStack(stored) ? m_board : m_side;
        if (holder.IsVisible(stored))
            sizes.SetHeight(stored, holder.GetSize(stored));
    }
}

void PaneLayout::DragMainSplitter(const LayoutInput& input, int delta, TabLayoutSizes& sizes)
{
    const int moved = input.boardOnLeft ? -delta : delta;
    // The drag starts from the width on screen, so the surplus of fill mode is added to the stored
    // width: 200 + 197 + 10 gives 407. The upper limit here ignores borders and the Tools strip;
    // Layout clamps again to the content width.
    const int width = sizes.sideWidth + sizes.squareExcess + moved;
    sizes.sideWidth = std::clamp(width, 0, std::max(0, input.clientWidth - kMainSplitter));
}

// Inverts the column split of Layout: a client width of 1000 without the Tools strip leaves 990
// inside the borders, so a board of 600 needs a side of 387. Changes to the borders, strip or
// splitter in Layout must be matched here.
int PaneLayout::SideWidthLeaving(const LayoutInput& input, int boardWidth)
{
    const int width = std::max(0, input.clientWidth);
    const int content = width - ToolsStripShown(input, width) - 2 * kBorder;
    return std::max(0, content - kMainSplitter - boardWidth);
}
