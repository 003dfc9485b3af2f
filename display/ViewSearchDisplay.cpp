// A search's display on a ViewData.
#include "display/ViewSearchDisplay.h"

#include "board/TerritorySets.h"

namespace {

bool IsPointIndex(int p)
{
    return p >= 0 && p < POINT_ARRAY_SIZE;
}

}  // namespace

void ViewSearchDisplay::LabelSequence(const CellList& sequence, int count)
{
    CellList first;
    for (CellListIterator it(sequence); it && first.Length() < count; it.Next())
        first.Append(*it);
    m_data.LabelMoveSequence(first);
}

void ViewSearchDisplay::ShowTerritorySets(const TerritorySets& sets)
{
    TerritoryDisplaySets shown;
    shown.blackArea = sets.Set(0);
    shown.whiteArea = sets.Set(1);
    shown.neutral = sets.Set(2);
    shown.unsettled = sets.Set(3);
    shown.blackKeep = sets.Set(4);
    shown.whiteKeep = sets.Set(5);
    shown.contested = sets.Set(6);
    shown.pending = sets.Set(7);
    shown.blackStones = sets.Set(TerritorySets::Stones, BLACK);
    shown.whiteStones = sets.Set(TerritorySets::Stones, WHITE);
    shown.divider = sets.Set(TerritorySets::Claimed);
    shown.blackExtraWeight = sets.Set(TerritorySets::Area, BLACK);
    shown.whiteExtraWeight = sets.Set(TerritorySets::Area, WHITE);
    m_data.ShowTerritory(shown, false);
}

void ViewSearchDisplay::MarkSearchedMove(int point)
{
    if (IsPointIndex(m_searched))
        m_data.ClearFlags(m_searched, 0, Flag2::GreyDot);
    m_searched = IsPointIndex(point) ? point : NO_MOVE;
    if (m_searched != NO_MOVE)
        m_data.SetFlags(m_searched, 0, Flag2::GreyDot);
}

void ViewSearchDisplay::OrPointFlags(int point, uint32_t word1, uint32_t word2)
{
    if (IsPointIndex(point))
        m_data.SetFlags(point, word1, word2);
}
