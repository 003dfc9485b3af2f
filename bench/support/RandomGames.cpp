/*
 * Plays random moves on the caller's board, then undoes them down to move zero, so each later game
 * starts afresh.
 */
#include "RandomGames.h"

#include "foundation/Random.h"

std::vector<std::vector<int>> RecordGames(GoBoard& board, int n)
{
    RandomGenerator random(7);
    std::vector<std::vector<int>> games(50);
    // Integer division rounds down: n = 9 gives 7128 / 100 = 71 moves.
    const int length = n * n * 88 / 100;
    for (std::vector<int>& game : games)
    {
        for (int i = 0; i < length; ++i)
        {
            int p;
            do
                p = MakePoint(random.RandomBelow(n) + 1, random.RandomBelow(n) + 1);
            while (!board.IsEmpty(p));
            game.push_back(p);
            board.Play(p, board.GetToPlay());
        }
        while (board.MoveNumber() > 0)
            board.Undo();
    }
    return games;
}
