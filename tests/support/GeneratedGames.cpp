/*
 * Plays random games on a real board and records them as trees, so that the moves kept are ones
 * the board accepted. A generator seeded per game decides the symmetry, the first colour, the
 * length and the root's details, then the moves: from the opening book at first, at random after
 * that. Board and tree advance together, one accepted move at a time. The trees belong to the
 * caller until DeleteGames is called on the list.
 */
#include "GeneratedGames.h"

#include <random>

#include "board/BitBoard.h"
#include "board/Symmetry.h"
#include "foundation/WideString.h"
#include "records/Property.h"

namespace {

// Opening lines in the top-left corner and then the top-right corner: (column, row) per move,
// a few choices each.
const int kBook[][3][2] = {
    {{4, 4}, {3, 4}, {4, 3}},
    {{16, 4}, {17, 4}, {16, 3}},
    {{3, 6}, {6, 3}, {3, 3}},
    {{5, 3}, {3, 5}, {6, 4}},
    {{16, 16}, {4, 16}, {16, 17}},
    {{4, 6}, {6, 5}, {2, 4}},
    {{17, 6}, {14, 3}, {17, 3}},
};

// The draws below take a remainder by 6, so that number must follow the length of this list.
const char16_t* const kNames[] = {u"Ann", u"Bo", u"Cho", u"Dai", u"Eun", u"Fei"};

} // namespace

std::vector<Node> GenerateGames(const GeneratedGamesOptions& options)
{
    std::vector<Node> games;
    games.reserve(options.count);
    const int size = options.size;
    BitBoard board(size);
    for (int g = 0; g < options.count; ++g)
    {
        // Each game has its own generator, seeded from the options and its index (seed 1, game 5:
        // 7924), so a larger count leaves the earlier games as they were. The order of the draws
        // matters: adding or dropping one, as withGameInfo does, changes what follows.
        std::mt19937 rng(options.seed * 7919u + uint32_t(g));
        PointTransform transform(int(rng() % 8), size);
        bool swapped = int(rng() % 100) < options.swappedPercent;
        // Both ends are included: 30 and 120 give a remainder by 91, so 30 to 120 moves. maxMoves
        // must not be below minMoves; one below would make the divisor zero.
        int length = options.minMoves + int(rng() % uint32_t(options.maxMoves - options.minMoves + 1));
        // Games follow the book for a random number of moves.
        int bookMoves = int(rng() % (std::size(kBook) + 1));
        Node root = Node::NewRoot();
        root.SetRootIntField(Prop::SZ, size);
        if (options.withGameInfo)
        {
            root.SetRootTextField(Prop::PB, WideString(kNames[rng() % 6]));
            root.SetRootTextField(Prop::PW, WideString(kNames[rng() % 6]));
            static const char16_t* const kResults[] = {u"B+R", u"W+R", u"B+5.5", u"W+2.5", u"0"};
            root.SetRootTextField(Prop::RE, WideString(kResults[rng() % 5]));
            WideString date;
            date.AppendInt(1990 + int(rng() % 30));
            date += u"-03-12";
            root.SetRootTextField(Prop::DT, date);
        }
        board.Reset(size);
        Node node = root;
        int colour = swapped ? 2 : 1;
        for (int m = 0; m < length; ++m)
        {
            int p = 0;
            // bookMoves is 0 to 7, as the book has seven lines. Its points are meant for 19 lines;
            // on other sizes p stays 0 and the move is drawn at random.
            if (m < bookMoves && size == 19)
            {
                const int* choice = kBook[m][rng() % 3];
                p = transform.Apply(MakePoint(choice[0], choice[1]));
            }
            uint32_t move = MakeMove(p, colour);
            bool played = p != 0 && !board.IsOccupied(p) && board.Play(move);
            // Also replaces a book move whose point is taken or which the board refuses. After 20
            // failed tries the game ends where it is, possibly short of minMoves.
            for (int attempt = 0; attempt < 20 && !played; ++attempt)
            {
                p = MakePoint(1 + int(rng() % size), 1 + int(rng() % size));
                move = MakeMove(p, colour);
                played = !board.IsOccupied(p) && board.Play(move);
            }
            if (!played)
                break;
            node = node.NewFirstChild(true);
            node.SetMove(move, false);
            colour = Opponent(colour);
        }
        games.push_back(root);
    }
    return games;
}

void DeleteGames(std::vector<Node>& games)
{
    // The copies refer to the same trees as the list's entries; clearing the list afterwards
    // leaves no entry pointing at a deleted tree.
    for (Node root : games)
        root.DeleteTree();
    games.clear();
}
