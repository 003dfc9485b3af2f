// The score pane window.

#include "display/window/ScorePane.h"

#include "platform/gui/WxText.h"

ScorePane::ScorePane(wxWindow* parent, ScoreGraphData& history, const GameRecord& game,
                     const TabColorSource* colors)
    : BufferedPane(parent), ScoreGraph(history, game, colors)
{
    SetName("Score Graph");
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        WideString text;
        PixelRect rect;
        if (ScoreGraph::GetToolTip(event.GetX(), event.GetY(), text, rect))
            SetToolTip(ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length()))));
        // Dragging sends many motion events; GoToMoveAt drops those that stay on the same move.
        if (event.Dragging() && event.LeftIsDown())
            GoToMoveAt(event.GetX());
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Forgetting the last move lets a click ask for the same move again.
        m_lastMove = -1;
        GoToMoveAt(event.GetX());
        event.Skip();
    });
}

void ScorePane::GoToMoveAt(int x)
{
    const int move = XToMove(x);
    // A negative move means there is none at this position. The handler may be unset, and then
    // m_lastMove stays as it was.
    if (move < 0 || move == m_lastMove || !m_onMove)
        return;
    m_lastMove = move;
    m_onMove(move);
}

void ScorePane::DrawAll(Drawer& drawer, const PixelRect& rect)
{
    // Paint takes only the drawer, so the graph must have its rectangle first.
    SetRect(rect);
    Paint(drawer);
}
