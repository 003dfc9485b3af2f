// IGSConnection: the count of the user's game as the server makes it.
#include "net/IGSConnection.h"

#include "board/GoBoard.h"
#include "board/PointSet.h"
#include "records/BoardRegion.h"
#include "records/GameRecord.h"
#include "records/Property.h"

bool IGSConnection::CountScore(Node node, const GoBoard& board)
{
    if (!IsPlayingGame(node))
        return false;
    // A node nobody has begun to count yet keeps its marks to the count's first guess; its
    // score is still the server's count of the board as it stands (komi alone on a board
    // without territory), so that the score field shows from the start what Done agrees to.
    const bool begun = node.HasProp(Prop::DS) || node.HasProp(Prop::TB) || node.HasProp(Prop::TW);
    PointSet marked;
    node.GetPointSetProp(Prop::DS, marked);
    // The server takes the whole block of a stone marked dead off the board, as a prisoner of
    // the other colour, wherever it stands.
    PointSet dead;
    for (PointSetIterator it(marked); it.NotDone(); ++it)
        if (board.IsOnBoard(*it) && board.IsOccupied(*it) && !dead.Contains(*it))
            board.AddStonesToSet(*it, dead);
    int points[3] = {0, board.Prisoners(BLACK), board.Prisoners(WHITE)};
    for (PointSetIterator it(dead); it.NotDone(); ++it)
        ++points[Opponent(board.GetColour(*it))];

    // Then every empty region, the points of the removed stones included, is the territory of
    // the colour whose stones alone border it; a region both colours border is nobody's.
    const auto open = [&](int q) { return !board.IsOccupied(q) || dead.Contains(q); };
    PointSet territory[3], seen;
    const int size = board.Settings().size;
    for (int row = 1; row <= size; ++row)
        for (int column = 1; column <= size; ++column)
        {
            const int p = MakePoint(column, row);
            if (!open(p) || seen.Contains(p))
                continue;
            int borderColours = 0;
            const PointSet region = BoardRegion(board, p, [&](int q) {
                if (open(q))
                    return true;
                borderColours |= board.GetColour(q);
                return false;
            });
            seen |= region;
            if (borderColours == BLACK || borderColours == WHITE)
                territory[borderColours] |= region;
        }
    for (int colour : {BLACK, WHITE})
        points[colour] += territory[colour].Count();

    if (begun)
    {
        SetPointSetOrDelete(node, Prop::TB, territory[BLACK]);
        SetPointSetOrDelete(node, Prop::TW, territory[WHITE]);
        SetPointSetOrDelete(node, Prop::DS, dead);
    }
    const int komi16 = static_cast<int>(board.Settings().komi * 16);
    node.SetIntProp(Prop::V, (points[BLACK] - points[WHITE]) * 16 - komi16);
    return true;
}
