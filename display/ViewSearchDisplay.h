// A search's display on a ViewData: the engine shows its candidates, its expected sequence,
// its territory and its overlay of the position in the view data that a board view draws.
// Used on the searching thread; a view that shows the data reads it under its lock.
#pragma once

#include <cstdint>

#include "board/Point.h"
#include "display/ViewData.h"
#include "engine/tactics/Search.h"

class ViewSearchDisplay : public SearchDisplay
{
public:
    explicit ViewSearchDisplay(ViewData& data) : m_data(data) {}

    void ClearLabels() override { m_data.ClearLabels(); }
    void LabelPointsWithLetters(const CellList& moves) override { m_data.LabelPointsWithLetters(moves); }
    void LabelSequence(const CellList& sequence, int count) override;
    void ShowTerritorySets(const TerritorySets& sets) override;
    // The point carries a grey dot while its move is searched.
    void MarkSearchedMove(int point) override;
    void Refresh() override { m_data.Refresh(); }

    void ClearPointFlags(uint32_t mask1, uint32_t mask2) override { m_data.ClearPointFlags(mask1, mask2); }
    void OrPointFlags(int point, uint32_t word1, uint32_t word2) override;
    void MarkBorders(uint32_t mask1) override { m_data.MarkFlagBoundary(mask1, 0, false); }

private:
    ViewData& m_data;
    int m_searched = NO_MOVE;
};
