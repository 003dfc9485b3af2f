// ScorePane: the score pane window, showing the current game's score history as a ScoreGraph
// drawn on the pane's back buffer; the tooltip names the move and its score under the mouse.
// GUI thread only.
#pragma once

#include <functional>

#include "display/ScoreGraph.h"
#include "display/window/BufferedPane.h"

class ScorePane : public BufferedPane, public ScoreGraph
{
public:
    ScorePane(wxWindow* parent, ScoreGraphData& history, const GameRecord& game, const TabColorSource* colors);

    Drawer* CreateDrawer() override { return NewBufferDrawer(); }
    // Clicks and drags on the graph ask for the move under the mouse.
    void SetMoveHandler(std::function<void(int move)> handler) { m_onMove = std::move(handler); }

protected:
    void DrawAll(Drawer& drawer, const PixelRect& rect) override;

private:
    void GoToMoveAt(int x);

    std::function<void(int move)> m_onMove;
    int m_lastMove = -1;
};
