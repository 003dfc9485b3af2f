// The engine's picture of the position while it analyses: overlay bits per point (stone
// colours, links, group marks, settled areas, capturable and unsettled blocks, ko marks) drawn
// into the player's display according to the display mode the user chose, and the outlines of
// the settled areas.
#pragma once

#include <cstdint>

class GoBoard;
class SearchDisplay;

// Display-mode bits (options ShowMoves to ShowCapture keep them).
namespace DisplayMode {
enum : int
{
    ShowMoves = 0x1,
    ShowSequence = 0x4,
    ShowTactics = 0x10,
    ShowGroups = 0x40,
    ShowLinks = 0x80,
    ShowUnsettled = 0x100,
    ShowWeakGroups = 0x200,
    ShowCapture = 0x400,
    ShowKo = 0x800,
};
}

// The engine's view of the position that the overlay is drawn from.
class SearchStateSource
{
public:
    virtual ~SearchStateSource() = default;
    // The engine board's flag word of point p.
    virtual uint32_t PointFlags(int p) = 0;
    // The group marks of p, the first word in the low half (GroupTable::ViewMarksAt).
    virtual uint64_t GroupMarks(int p, bool showUndecided, bool showVulnerable, bool showKo) = 0;
    // Whether p lies in the settled area of colour.
    virtual bool IsSettled(int p, int colour) = 0;
};

// The overlay bits the engine owns in the two flag words of a point.
constexpr uint32_t SearchOverlayMask1 = 0x0F03C7CF;
constexpr uint32_t SearchOverlayMask2 = 0x8003020F;

// With displayMode 0 the display is only refreshed. Otherwise the engine's overlay bits of
// every point are cleared and drawn afresh from source and from the flags of board's blocks
// (every on-board point is marked touched on board), the settled areas are outlined and the
// display refreshed.
void ShowSearchState(SearchDisplay& display, GoBoard& board, SearchStateSource& source, int displayMode);
