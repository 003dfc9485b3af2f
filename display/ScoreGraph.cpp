/*
 * Turns the shared score history into a column graph on a Drawer. Recompute derives both scales
 * and the tab colours from the history and the pane rectangle, and the drawing methods and the
 * position lookups build on those. Paint draws everything, while Update draws the columns affected
 * by flags in the history unless a full redraw is pending; drawing a column clears its flag.
 * Columns must come first, then markers, then the legend: the zero tick overwrites the base line
 * that DrawMarkers lays down, and the legend reads the main-line state that DrawMarkers stores.
 */
#include "display/ScoreGraph.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "board/BoardContext.h"
#include "board/SearchValue.h"
#include "foundation/Options.h"
#include "records/GameRecord.h"

namespace {

constexpr int Entries = ScoreGraphData::Entries;
constexpr int StringEndOfGame = 3074;
constexpr int StringMoveNumber = 3075;
constexpr int CodeWhite = 1;
constexpr int CodeBlack = 0;
constexpr int CodeBlackBar = 19;
constexpr int CodeMainLineMarker = 24;
constexpr int CodeBaseLine = 40;

// Values at or beyond DECIDED_VALUE on either side get no bar and do not count for the scale,
// which they would otherwise flatten.
bool IsDrawnValue(int32_t v) { return v > -DECIDED_VALUE && v < DECIDED_VALUE; }

// Points of a value, truncated towards zero.
int PointsOf(int32_t v) { return std::abs(v / 16); }

} // namespace

ScoreGraph::ScoreGraph(ScoreGraphData& history, const GameRecord& game, const TabColorSource* colors)
    : m_history(history), m_game(game), m_colors(colors)
{
}

// The legend takes the rightmost LegendWidth pixels: a pane from 0 to 300 has its graph end at
// 234. Recompute comes after the split because it measures the reduced m_rect.
PixelRect ScoreGraph::SetRect(const PixelRect& r)
{
    const PixelRect old = m_rect;
    m_rect = r;
    m_legend = r;
    m_rect.right -= LegendWidth;
    m_legend.left = m_rect.right;
    Recompute();
    return old;
}

// i may lie outside the table; each of the two lookups tests its own index.
bool ScoreGraph::GetScore(int i, int32_t& value) const
{
    if (i >= 0 && i < Entries && m_history.hasValue[i])
    {
        value = m_history.value[i];
        return true;
    }
    if (i + 1 >= 0 && i + 1 < Entries && m_history.hasValue[i + 1])
    {
        value = m_history.value[i + 1];
        return true;
    }
    return false;
}

void ScoreGraph::Recompute()
{
    const int n = CurrentBoardSize();
    m_count = m_history.count;

    // Starting at 1 keeps the division for the y scale away from zero when no score counts.
    int largest = 1;
    for (int i = 0; i < Entries; ++i)
    {
        if (!m_history.hasValue[i] || !IsDrawnValue(m_history.value[i]))
            continue;
        const int points = PointsOf(m_history.value[i]);
        // The first two moves often carry a wild first guess; it must not squash the graph.
        if (i <= 1 && points > n * n / 2)
            continue;
        largest = std::max(largest, points);
    }

    // The integer division leaves only the x scales 0.5, 1, 2 and 3: 300 pixels for 120 moves give
    // 300 / 121 = 2, and for 400 moves 0, which is raised to 0.5.
    const int plotWidth = m_rect.right - m_rightMargin - m_leftMargin - m_rect.left;
    const int perMove = plotWidth / std::max(m_count + 1, 1);
    const double xScale = std::clamp(static_cast<double>(perMove), 0.5, 3.0);
    // Pixels per point, cut to one decimal: 51 pixels for a largest score of 32 give 1.5. The
    // coarse steps also mean that a small change of the largest score often needs no full redraw.
    const double yScale =
        std::clamp(static_cast<int>(static_cast<double>(m_plotHeight) / largest * 10) / 10.0, 0.5, 4.0);
    // After a change of scale the old marker can no longer be found at its place, so -1 tells
    // DrawMarkers not to erase it.
    if (xScale != m_xScale || yScale != m_yScale)
    {
        m_redrawAll = true;
        m_markerMove = -1;
    }
    m_xScale = xScale;
    m_yScale = yScale;

    m_hasTab = m_colors != nullptr && m_colors->GetCurrentTabColors(m_tabColor, m_softColor);
}

int ScoreGraph::ColumnX(int i) const { return static_cast<int>(i * m_xScale + m_leftMargin); }

// At scale 0.5 two moves share one pixel column, and the later one covers the earlier.
int ScoreGraph::ColumnWidth() const { return static_cast<int>(std::max(m_xScale, 1.0)); }

void ScoreGraph::DrawColumn(Drawer& drawer, int i)
{
    const int x = ColumnX(i);
    if (x <= m_rect.right)
    {
        // The last entry is stretched to the right edge so that the background leaves no gap
        // there.
        const int w = i == Entries - 1 ? m_rect.right - x : ColumnWidth();
        drawer.GradientRect(x, m_rect.top, x + w, BaseY(), m_tabColor, m_softColor, true);
        DrawTicks(drawer, i);
        int32_t v = 0;
        const int n = CurrentBoardSize();
        if (GetScore(i, v) && IsDrawnValue(v) && (i > 1 || PointsOf(v) <= n * n / 4))
        {
            // Sixteen units make a point, hence 0.0625, and the 8 adds half a point. A value of
            // 160 at scale 2 gives 168 * 2 / 16 = 21 pixels.
            const int h = std::min(static_cast<int>((std::abs(v) + 8) * m_yScale * 0.0625), m_plotHeight);
            drawer.VertLine(x, BaseY() - h, h, v >= 0 ? CodeBlackBar : CodeWhite, w);
        }
    }
    m_history.changed[i] = 0;
}

void ScoreGraph::DrawTicks(Drawer& drawer, int i)
{
    const int x = ColumnX(i);
    const int w = i == Entries - 1 ? m_rect.right - x : ColumnWidth();
    // k counts points, not pixels. At scale 2 the limit is 51 / 2 = 25.5, which gives lines at 0,
    // 10 and 20.
    for (int k = 0; k == 0 || k < m_plotHeight / m_yScale; k += 10)
        drawer.HorzLine(x, m_rect.bottom - static_cast<int>(k * m_yScale) - m_bottomMargin, w, CodeWhite, 1);
}

void ScoreGraph::DrawMoveMarker(Drawer& drawer, RGBValue rgb)
{
    const int x = static_cast<int>(m_markerMove * m_xScale + m_leftMargin + m_xScale * 0.5);
    const int y = BaseY() + 3;
    for (int row = 0; row < 5; ++row)
    {
        // Lengths 1, 3, 5, 7, 9 make a triangle pointing up on the main line; off it they run from
        // 9 down to 1 and it points down.
        const int length = m_markerOnMainLine ? 1 + 2 * row : 9 - 2 * row;
        drawer.HorzLineRGB(x - length / 2, y + row, length, rgb, 1);
    }
}

void ScoreGraph::DrawMarkers(Drawer& drawer)
{
    const int move = m_game.MovesFromRoot();
    const bool onMainLine = m_game.IsOnMainLine();
    if (move != m_markerMove || onMainLine != m_markerOnMainLine)
    {
        // The old marker is painted over before the two fields change, because DrawMoveMarker
        // takes its place and shape from them.
        if (m_markerMove != -1)
            DrawMoveMarker(drawer, m_tabColor);
        m_markerMove = move;
        m_markerOnMainLine = onMainLine;
        DrawMoveMarker(drawer, drawer.ColorOf(onMainLine ? CodeMainLineMarker : CodeBlackBar));
    }
    // With 100 moves at scale 2 the line is 202 long and ends at x = 204. From there on the row
    // below is set back to the tab colour, which removes the rest of a longer line drawn earlier.
    const int played = static_cast<int>((m_count + 1) * m_xScale);
    drawer.HorzLineRGB(m_leftMargin, BaseY(), played, drawer.ColorOf(CodeBaseLine), 2);
    const int end = static_cast<int>((m_count + 1) * m_xScale + m_leftMargin);
    drawer.HorzLineRGB(end, BaseY() + 1, m_rect.right - end, m_tabColor, 1);
    drawer.HorzLineRGB(end, BaseY(), m_rect.right - end, drawer.ColorOf(CodeWhite), 1);
}

void ScoreGraph::DrawLegend(Drawer& drawer)
{
    drawer.GradientRect(m_legend.left, m_legend.top, m_legend.right, m_legend.bottom, m_softColor, m_tabColor, true);
    int32_t v = m_history.scoreValue;
    // On the main line the score at the current move takes precedence over the general one,
    // provided that the history has it.
    if (m_markerOnMainLine && GetOption(Opt::ShowPrisoners) == 0)
    {
        int32_t moveScore = 0;
        if (GetScore(m_game.MovesFromRoot(), moveScore))
            v = moveScore;
    }
    if (v == 0)
        return;
    const int x0 = (m_legend.left + m_legend.right) / 2 - 7;
    const int code = v > 0 ? CodeBlack : CodeWhite;
    // The two strokes cross in their middles and form a plus in the leader's colour. A decided
    // value shows this sign without a figure.
    drawer.HorzLine(x0, m_legend.top + 8, 14, code, 4);
    drawer.VertLine(x0 + 5, m_legend.top + 3, 14, code, 4);
    if (!IsDrawnValue(v))
        return;
    WideString text;
    if (GetOption(Opt::ShowPrisoners) != 0)
        text.AppendInt(PointsOf(v));
    else
        FormatSearchValue(v, text, 16, true, true);
    const int fontSize = GetOption(Opt::PlayerFontSize);
    drawer.SelectSystemFont(fontSize);
    drawer.DrawText(m_legend.left, m_legend.top + 18, m_legend.right, m_legend.top + 22 + fontSize, text,
                    TextAlign::Centre, true, false, false, nullptr);
}

void ScoreGraph::Redraw(Drawer& drawer)
{
    Recompute();
    for (int i = 0; i < Entries; ++i)
        DrawColumn(drawer, i);
    m_redrawAll = false;
    if (m_hasTab)
    {
        drawer.FillRectRGB(0, BaseY() + 1, m_rect.right, m_rect.bottom, m_tabColor, 0);
        drawer.FillRectRGB(0, m_rect.top, m_leftMargin, m_rect.bottom, m_tabColor, 0);
    }
    // Makes the next DrawMarkers draw the marker even when the move has not changed.
    m_markerMove = -1;
}

void ScoreGraph::Paint(Drawer& drawer)
{
    Redraw(drawer);
    DrawMarkers(drawer);
    DrawLegend(drawer);
}

void ScoreGraph::Update()
{
    std::unique_ptr<Drawer> drawer(CreateDrawer());
    // Without a drawer the changed flags stay set, so a later Update still finds them.
    if (!drawer)
        return;
    Recompute();
    if (!m_redrawAll)
    {
        // The flags are read before any column clears its own, so that a change still
        // reaches the neighbouring column.
        bool redraw[Entries];
        for (int i = 0; i < Entries; ++i)
            redraw[i] = m_history.changed[i] || (i > 0 && m_history.changed[i - 1]);
        for (int i = 0; i < Entries; ++i)
            if (redraw[i])
                DrawColumn(*drawer, i);
    }
    else
    {
        Redraw(*drawer);
    }
    DrawMarkers(*drawer);
    DrawLegend(*drawer);
}

int ScoreGraph::XToMove(int x) const
{
    if (x >= m_legend.left)
        return -1;
    // The inverse of ColumnX: at scale 2, x = 62 gives (62 - 2) / 2 = 30. Positions in the left
    // margin count as move 0, and those past the last move give larger numbers, which GetToolTip
    // reports as the end of the game.
    return std::max(0, static_cast<int>((x - m_leftMargin) / m_xScale));
}

bool ScoreGraph::GetToolTip(int x, int /*y*/, WideString& text, PixelRect& rect) const
{
    const int i = XToMove(x);
    const int xi = ColumnX(i);
    rect = {xi, m_rect.top, xi + ColumnWidth(), m_rect.bottom};
    if (i < m_history.count)
    {
        text.LoadString(StringMoveNumber);
        text.FillPlaceholder(u'^', i);
    }
    else
    {
        text.LoadString(StringEndOfGame);
    }
    int32_t v = 0;
    if (GetScore(i, v))
    {
        text += u": ";
        FormatSearchValue(v, text, 16, true, false);
    }
    return true;
}
