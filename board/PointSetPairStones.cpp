// The stone operations of a PointSetPair: a local search's given stones on a board.
#include "board/GoBoard.h"
#include "board/PointSet.h"

namespace {
// Block flag of stones a search takes as settled.
constexpr uint32_t SettledBlockFlag = 0x80;
}

void PointSetPair::PositionHash(const GoBoard& board, HashCode& hash) const
{
    hash = board.GetHashCode();
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it((*this)[c]); it.NotDone(); ++it)
            hash.XorEntry((c - 1) * POINT_ARRAY_SIZE + *it);
}

void PointSetPair::MissingStones(const GoBoard& board, PointSetPair& missing) const
{
    for (int c : {BLACK, WHITE})
        missing[c] = PointSet::Minus((*this)[c], board.Stones(c));
}

int PointSetPair::PlaceStones(GoBoard& board) const
{
    PointSetPair missing;
    MissingStones(board, missing);
    int placed = 0;
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(missing[c]); it.NotDone(); ++it)
        {
            board.SetupStone(c, *it);
            board.SetBlockFlags(*it, SettledBlockFlag);
            ++placed;
        }
    return placed;
}

void PointSetPair::RemoveStones(GoBoard& board, int placed)
{
    for (int k = 0; k < placed && board.MoveNumber() > 0; ++k)
        board.Undo();
}
