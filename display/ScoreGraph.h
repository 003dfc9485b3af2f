// The score history of the current game as a graph for the score pane: one column per move
// with a bar as high as the score and coloured by the side that leads, tick lines every ten
// points, a base line under the moves played, a triangle under the current move and a
// legend with the leading side and the score. Draws through a Drawer, so it needs no window;
// the score pane derives from it and makes a drawer on its window. GUI thread only.
#pragma once

#include "display/Drawer.h"
#include "display/PixelRect.h"
#include "foundation/WideString.h"

struct ScoreGraphData;
class GameRecord;

// Where the graph takes its colours: the current games tab's colour and its softened form.
// Implemented by the games-tab collection.
class TabColorSource
{
public:
    virtual ~TabColorSource() = default;
    // False when no games tab is current.
    virtual bool GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const = 0;
};

class ScoreGraph
{
public:
    static constexpr int LegendWidth = 66;

    // The history and the game stay owned by the caller and must outlive the graph. Without
    // a colour source (or while it has no current tab) the colours stay as they were: black.
    ScoreGraph(ScoreGraphData& history, const GameRecord& game, const TabColorSource* colors = nullptr);
    virtual ~ScoreGraph() = default;
    ScoreGraph(const ScoreGraph&) = delete;
    ScoreGraph& operator=(const ScoreGraph&) = delete;

    // A new drawer on the pane's window, deleted by the caller.
    virtual Drawer* CreateDrawer() = 0;

    // The pane's new size; returns the rectangle it had.
    PixelRect SetRect(const PixelRect& r);
    // The whole graph.
    void Paint(Drawer& drawer);
    // Only what changed since the last drawing, on a drawer of its own.
    void Update();

    // The move whose column lies under x (relative to the pane); -1 over the legend.
    int XToMove(int x) const;
    // Text and rectangle of the tooltip for the column under x; always true.
    bool GetToolTip(int x, int y, WideString& text, PixelRect& rect) const;
    // The score of move i; a move without one shows the next move's. False when neither has one.
    bool GetScore(int i, int32_t& value) const;

    const PixelRect& Rect() const { return m_rect; }
    const PixelRect& LegendRect() const { return m_legend; }
    double XScale() const { return m_xScale; }
    double YScale() const { return m_yScale; }
    int MarkerMove() const { return m_markerMove; }

private:
    void Recompute();
    void Redraw(Drawer& drawer);
    void DrawColumn(Drawer& drawer, int i);
    void DrawTicks(Drawer& drawer, int i);
    void DrawMarkers(Drawer& drawer);
    void DrawMoveMarker(Drawer& drawer, RGBValue rgb);
    void DrawLegend(Drawer& drawer);
    // Left edge and width of move i's column.
    int ColumnX(int i) const;
    int ColumnWidth() const;
    int BaseY() const { return m_rect.bottom - m_bottomMargin; }

    ScoreGraphData& m_history;
    const GameRecord& m_game;
    const TabColorSource* m_colors;
    PixelRect m_rect;
    PixelRect m_legend;
    int m_bottomMargin = 9;
    int m_plotHeight = 51;
    int m_leftMargin = 2;
    int m_rightMargin = 2;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    bool m_redrawAll = true;
    int m_markerMove = -1;
    bool m_markerOnMainLine = false;
    int m_count = 0;
    bool m_hasTab = false;
    RGBValue m_tabColor = 0;
    RGBValue m_softColor = 0;
};
