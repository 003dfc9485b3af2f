// GoBoardView: the cached copy of the content, updates that redraw changed points, locking.
#include "display/GoBoardView.h"

#include "foundation/Options.h"

// Keeps the view's own copy of flags, labels, values and caption, and compares it with the content
// to find what has to be redrawn. A difference sets the Changed bit of a point; Update draws the
// shown points that carry it and then clears it. Changes to the layout, the point set or the maps
// mark the whole board instead. The view lock is recursive because Update calls RelayoutIfChanged
// and LoadContent, which take it again. Replacing the content detaches the old one, lets the new
// one load itself from the view and hands the old one back.
ViewContent* GoBoardView::SetViewContent(ViewContent* content)
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    ViewContent* old = m_content;
    m_content = content;
    // Both pointers are used untested, so a content must already be set and the new one may not be
    // null.
    old->SetView(nullptr);
    content->SetView(this);
    content->LoadFromView(*this);
    return old;
}

// Copies flags and labels for the whole board, then adds the view's computed bits to the shown
// points. Overwriting the flags drops Changed and Shortened, and only a differing label sets
// Changed again, so a caller that wants a full redraw must mark the points afterwards. Point
// values are left to Update.
void GoBoardView::LoadContent()
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        const uint64_t flags = m_content->GetPointFlags(p);
        m_flags[p][0] = Word1(flags);
        m_flags[p][1] = Word2(flags);
        const WideString& label = m_content->GetLabel(p);
        if (!(label == m_labels[p]))
        {
            m_labels[p] = label;
            m_flags[p][1] |= Flag2::Changed;
        }
    }
    m_caption = m_content->GetCaption();
    for (int row = m_shown.top; row <= m_shown.bottom; ++row)
    {
        for (int column = m_shown.left; column <= m_shown.right; ++column)
        {
            const int p = MakePoint(column, row);
            const uint64_t flags = ApplyPointSetBit(p, ApplyShadowBits(p, GetCachedFlags(p)));
            m_flags[p][0] = Word1(flags);
            m_flags[p][1] = Word2(flags);
        }
    }
}

// Works out which neighbours throw a shadow into this cell. Neighbours are taken on screen,
// through the display point: q - 1 is to the left and q - 20 above. They are read from the content
// and not from the cache, so the order in which points are refreshed doesn't matter.
uint64_t GoBoardView::ApplyShadowBits(int p, uint64_t flags) const
{
    // Clearing first lets the bits go away when a neighbouring stone has been taken off.
    flags &= ~MakeFlags(0, Flag2::ShadowFromLeft | Flag2::ShadowFromAbove);
    if (GetOption(Opt::StoneQuality) == 0)
        return flags;
    const int q = ToDisplayPoint(p);
    const uint32_t stone = Flag1::Black | Flag1::White;
    // Column 1 has nothing to its left, and q - 1 would leave the board there; the row test does
    // the same for the top.
    if (PointColumn(q) >= 2 && (Word1(m_content->GetPointFlags(FromDisplayPoint(q - 1))) & stone))
        flags |= MakeFlags(0, Flag2::ShadowFromLeft);
    if (PointRow(q) >= 2 && (Word1(m_content->GetPointFlags(FromDisplayPoint(q - 20))) & stone))
        flags |= MakeFlags(0, Flag2::ShadowFromAbove);
    return flags;
}

// Carries p from the second map over to the first: its local coordinates in one are laid out from
// the origin of the other, and the resulting point is looked up in the set.
uint64_t GoBoardView::ApplyPointSetBit(int p, uint64_t flags) const
{
    flags &= ~MakeFlags(0, Flag2::InPointSet);
    const int x = m_pointMap2.LocalX(p), y = m_pointMap2.LocalY(p);
    // The local bounds of the first map's own frame on this board.
    const int origin = m_pointMap.Origin(), c0 = origin % 20, r0 = origin / 20, n = m_boardSize;
    // Gives the local range that stays on the board for a step direction. With origin 24 on a
    // board of 19, c0 is 4 and r0 is 1, so step 1 allows -3 to 15 and step 20 allows -1 to 17.
    auto bounds = [&](int step, int& low, int& high) {
        switch (step)
        {
        case 1: low = -(c0 - 1); high = n - c0; return true;
        case -1: low = c0 - n; high = c0 - 1; return true;
        case 20: low = -r0; high = n - 1 - r0; return true;
        case -20: low = r0 - (n - 1); high = r0; return true;
        default: return false;
        }
    };
    int lowX, highX, lowY, highY;
    if (!bounds(m_pointMap.ColumnStep(), lowX, highX) || !bounds(m_pointMap.RowStep(), lowY, highY))
        return flags;
    // Without this test a coordinate past the edge would wrap into another row: from origin 24
    // with step 1, x = 17 gives 41, which is column 1 of the next row.
    if (x < lowX || x > highX || y < lowY || y > highY)
        return flags;
    const int q = origin + x * m_pointMap.ColumnStep() + y * m_pointMap.RowStep();
    if (q >= 0 && q < PointSet::WORDS * 32 && m_pointSet.Contains(q))
        flags |= MakeFlags(0, Flag2::InPointSet);
    return flags;
}

// Takes no lock itself; the callers here already hold the view lock.
void GoBoardView::MarkAllChanged()
{
    for (auto& words : m_flags)
        words[1] |= Flag2::Changed;
}

// Merely leaves a note: the next Update does the layout and redraws.
void GoBoardView::SetLayoutNeeded()
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    m_layoutNeeded = true;
}

void GoBoardView::ForceRelayout()
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    m_relayoutForced = true;
}

void GoBoardView::RelayoutIfChanged()
{
    // The window is invalidated before the view lock is taken.
    const PixelRect whole = m_viewRect;
    InvalidatePoints(whole.left, whole.top, whole.right, whole.bottom, true);
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    if (!m_layoutNeeded && !m_relayoutForced && !LayoutInputsChanged() &&
        (GetOption(Opt::ShowColorblind) != 0) == m_stonesAlike)
        return;
    std::unique_ptr<Drawer> drawer(GetBitmapDrawer(nullptr));
    Layout(m_viewRect, *drawer);
    // LoadContent overwrites the flag words, so marking the points has to come after it.
    LoadContent();
    MarkAllChanged();
}

void GoBoardView::Update()
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    // Without an area to draw in, the cached copy is still brought up to date.
    if (m_viewRect.IsEmpty())
    {
        LoadContent();
        return;
    }
    if (m_relayoutForced || LayoutInputsChanged() || (GetOption(Opt::ShowColorblind) != 0) != m_stonesAlike)
        RelayoutIfChanged();
    std::unique_ptr<Drawer> drawer(GetBitmapDrawer(nullptr));
    if (m_layoutNeeded)
    {
        Layout(m_viewRect, *drawer);
        MarkAllChanged();
        m_layoutNeeded = false;
    }
    // These must be copied before the loop, since ApplyPointSetBit reads the members. A new map
    // can alter the display symmetry and with it the place of each point, hence the full redraw.
    if (!(m_content->GetPointSet() == m_pointSet) || !(m_content->GetPointMap2() == m_pointMap2) ||
        !(m_content->GetPointMap() == m_pointMap))
    {
        m_pointSet = m_content->GetPointSet();
        m_pointMap2 = m_content->GetPointMap2();
        m_pointMap = m_content->GetPointMap();
        ComputeDisplaySymmetry();
        MarkAllChanged();
    }
    const bool boardShown = ShowsBoard();
    for (int row = m_shown.top; row <= m_shown.bottom; ++row)
    {
        for (int column = m_shown.left; column <= m_shown.right; ++column)
        {
            const int p = MakePoint(column, row);
            const uint64_t flags = ApplyPointSetBit(p, ApplyShadowBits(p, m_content->GetPointFlags(p)));
            // The view's own bits that content never carries (shortened, changed) are kept
            // out of the comparison.
            const uint64_t own = MakeFlags(0, Flag2::Shortened | Flag2::Changed);
            if ((flags & ~own) != (GetCachedFlags(p) & ~own))
            {
                const uint64_t kept = GetCachedFlags(p) & own;
                m_flags[p][0] = Word1(flags);
                m_flags[p][1] = Word2(flags | kept) | Flag2::Changed;
            }
            const WideString& label = m_content->GetLabel(p);
            if (!(label == m_labels[p]))
            {
                m_labels[p] = label;
                m_flags[p][1] |= Flag2::Changed;
            }
            const int value = m_content->GetPointValue(p);
            if (value != m_values[p])
            {
                m_values[p] = value;
                m_flags[p][1] |= Flag2::Changed;
            }
            // The bit may come from the comparisons above or from an earlier MarkAllChanged, so a
            // point with unchanged content can be drawn too.
            if (m_flags[p][1] & Flag2::Changed)
            {
                int x, y;
                PointToPixel(p, x, y);
                DrawPoint(*drawer, x, y, p, m_flags[p][0], m_flags[p][1], value, ShownText(m_labels[p]));
                // Cleared in the member and not in a saved copy, because DrawPoint may just have
                // altered Shortened in the same word.
                m_flags[p][1] &= ~Flag2::Changed;
            }
        }
    }
    if (m_showCaption && !(m_content->GetCaption() == m_caption))
    {
        m_caption = m_content->GetCaption();
        DrawCaption(*drawer);
    }
    // A game came or went: the coordinates around the board come or go with it, and only a
    // paint of the whole view draws them.
    if (m_showCoordinates && ShowsBoard() != boardShown)
        InvalidatePoints(m_viewRect.left, m_viewRect.top, m_viewRect.right, m_viewRect.bottom, true);
}
