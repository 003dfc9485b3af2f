// The engine's overlay of the position.
#include "engine/players/SearchOverlay.h"

#include "board/GoBoard.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/tactics/Search.h"

namespace {

// Point flag bits of the engine board that the overlay shows.
constexpr uint32_t PointColourBits = 7;
// These bits are read from the source's flag word and are not the bits drawn: PointLinkA is 0x400
// there but is shown as 0x80.
constexpr uint32_t PointLinkA = 0x400;
constexpr uint32_t PointLinkB = 0x800;
constexpr uint32_t PointMarked = 0x8000;

// Bits of the display's first word. SettledBlack has the same value as PointMarked, but that one
// belongs to the source's word, so the two must not be mixed.
constexpr uint32_t SettledBlack = 0x8000;
constexpr uint32_t SettledWhite = 0x4000;

struct OverlayWords
{
    uint32_t first = 0;
    uint32_t second = 0;
};

// Builds both words for one point without touching the display. The bits set by constants here lie
// within SearchOverlayMask1 and SearchOverlayMask2; a new bit outside them would not be cleared
// before the next drawing.
OverlayWords PointOverlay(GoBoard& board, SearchStateSource& source, int p, int mode)
{
    OverlayWords words;
    const uint32_t f = source.PointFlags(p);
    words.first = f & PointColourBits;
    if (mode & DisplayMode::ShowLinks)
    {
        if (f & PointLinkA)
            words.first |= 0x80;
        if (f & PointLinkB)
            words.first |= 0x100;
        if (f & PointMarked)
            words.first |= 0x200;
    }
    if (mode & DisplayMode::ShowGroups)
    {
        const uint64_t marks = source.GroupMarks(p, (mode & DisplayMode::ShowUnsettled) != 0,
                                                 (mode & DisplayMode::ShowWeakGroups) != 0, (mode & DisplayMode::ShowKo) != 0);
        // The low half goes to the first word and the high half to the second: marks of
        // 0x200000001 add 1 to first and 2 to second.
        words.first |= static_cast<uint32_t>(marks);
        words.second |= static_cast<uint32_t>(marks >> 32);
        if (source.IsSettled(p, BLACK))
            words.first |= SettledBlack;
        if (source.IsSettled(p, WHITE))
            words.first |= SettledWhite;
    }
    // An empty point has no block, so k is 0 and all the block tests below fail for it.
    const uint32_t k = board.GetColour(p) != EMPTY ? board.BlockFlags(p) & EvalBlockFlag::All : 0;
    if (k & EvalBlockFlag::Dead)
        words.first |= 0x10000;
    // ShowCapture takes precedence: when it is on, the combined unsettled mark of the other branch
    // is not drawn, even if ShowUnsettled is set as well.
    if (mode & DisplayMode::ShowCapture)
    {
        if (k & (EvalBlockFlag::Reserved10 | EvalBlockFlag::Unsafe))
            words.first |= 8;
        if (k & EvalBlockFlag::WeakGroup)
            words.second |= 1;
    }
    else if ((mode & DisplayMode::ShowUnsettled) &&
             (k & (EvalBlockFlag::Reserved10 | EvalBlockFlag::Unsafe | EvalBlockFlag::WeakGroup)))
    {
        words.second |= 2;
    }
    if ((mode & DisplayMode::ShowKo) && (k & EvalBlockFlag::KoStatus) && !(k & EvalBlockFlag::Dead))
        words.second |= 0x200;
    // Unlike the 0x200 bit under ShowLinks, this mark is drawn in every mode that gets here.
    if (f & PointMarked)
        words.second |= 0x80000000;
    return words;
}

}  // namespace

void ShowSearchState(SearchDisplay& display, GoBoard& board, SearchStateSource& source, int displayMode)
{
    // Returns before the clearing, so overlay bits from an earlier drawing stay in the display.
    if (displayMode == 0)
    {
        display.Refresh();
        return;
    }
    // Must come before the loop, which only ORs bits in; marks that no longer apply would
    // otherwise remain.
    display.ClearPointFlags(SearchOverlayMask1, SearchOverlayMask2);
    const int size = board.Size();
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, size))
            continue;
        board.Touch(p);
        const OverlayWords words = PointOverlay(board, source, p, displayMode);
        display.OrPointFlags(p, words.first, words.second);
    }
    // The outlines come after the loop, when the settled bits of all the points are in place.
    display.MarkBorders(SettledBlack);
    display.MarkBorders(SettledWhite);
    display.Refresh();
}
