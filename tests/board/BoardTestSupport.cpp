/*
 * Starts the board modules before the tests run and turns a GoBoard into text that tests can
 * compare. The diagram shows the stones alone; the fingerprint begins with that diagram and adds
 * the counters, the hash and the block records. The block check works the other way round: it
 * rebuilds blocks and liberties from the colour sets and holds the board's own records against
 * them.
 */
#include "BoardTestSupport.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

class BoardEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { StartBoardModules(); }
};

// Registration happens while globals are initialised, before main runs the tests. GoogleTest takes
// ownership of the object, so it is not deleted here, and nothing else reads the pointer.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BoardEnvironment);

} // namespace

std::string BoardDiagram(const GoBoard& board)
{
    std::string out;
    for (int r = 1; r <= board.Size(); ++r)
    {
        for (int c = 1; c <= board.Size(); ++c)
        {
            int colour = board.GetColour(MakePoint(c, r));
            out += colour == BLACK ? 'X' : colour == WHITE ? 'O' : '.';
            if (c < board.Size())
                out += ' ';
        }
        out += '\n';
    }
    return out;
}

int At(const char* text, int n)
{
    return TextToPoint(text, n, nullptr, true);
}

std::string BoardFingerprint(GoBoard& board)
{
    std::ostringstream out;
    out << BoardDiagram(board);
    out << "toPlay " << board.GetToPlay() << " hash " << board.GetHashCode().first << ':' << board.GetHashCode().second
        << " prisoners " << board.Prisoners(BLACK) << ',' << board.Prisoners(WHITE) << " stones "
        << board.StoneCount(BLACK) << ',' << board.StoneCount(WHITE) << " ko " << board.KoPoint() << '/'
        << board.KoColour() << " threats " << board.ThreatCount() << " valid " << board.IsPositionValid()
        << " empty " << board.EmptyPoints().Count() << '\n';
    // The anchors are not sorted, so the order in which AllBlocks gives them is part of the
    // fingerprint. Stones and liberties are sorted below, so their list order does not matter.
    CellList anchors;
    board.AllBlocks(anchors);
    for (uint32_t anchor : anchors)
    {
        CellList stones, libs;
        board.GetStones(static_cast<int>(anchor), stones);
        board.GetLiberties(static_cast<int>(anchor), libs);
        stones.SortUnique();
        libs.SortUnique();
        out << "block " << anchor << " anchor " << board.AnchorQuiet(static_cast<int>(anchor)) << " stones";
        // A "!" marks a stone whose own anchor lookup disagrees with the block it was listed in.
        for (uint32_t s : stones)
            out << ' ' << s << (board.AnchorQuiet(static_cast<int>(s)) == static_cast<int>(anchor) ? "" : "!");
        // The stored liberty count stands beside the listed liberties, so a wrong count shows even
        // when the list is right.
        out << " libs " << board.NumLibertiesQuiet(static_cast<int>(anchor)) << ':';
        for (uint32_t l : libs)
            out << ' ' << l;
        out << '\n';
    }
    return out.str();
}

std::string CheckBlocks(GoBoard& board)
{
    const int n = board.Size();
    PointSet seen;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
        {
            int p = MakePoint(c, r);
            int colour = board.GetColour(p);
            if (colour == EMPTY)
            {
                if (!board.EmptyPoints().Contains(p))
                    return "empty set misses " + std::to_string(p);
                continue;
            }
            if (!board.Stones(colour).Contains(p))
                return "colour set misses " + std::to_string(p);
            // A stone of a block already checked is skipped, so the work below is done once per
            // block.
            if (seen.Contains(p))
                continue;
            PointSet block;
            board.Stones(colour).ConnectedComponent(p, n, block);
            seen |= block;
            PointSet libs;
            // The border also holds opposing stones; the intersection with the empty points leaves
            // the liberties.
            block.Border(libs);
            libs.Intersect(board.EmptyPoints());
            PointSet ring;
            board.AddStonesToSet(p, ring);
            if (ring != block)
                return "stone ring of " + std::to_string(p) + " differs from its block";
            // Every stone must name the first point of its block as anchor, not just the stone the
            // scan met.
            for (PointSetIterator it(block); it.NotDone(); ++it)
                if (board.AnchorQuiet(*it) != block.First())
                    return "anchor of " + std::to_string(*it);
            if (board.NumStones(p) != block.Count())
                return "stone count of " + std::to_string(p);
            CellList list;
            board.GetLiberties(p, list);
            PointSet listed;
            listed.SetFromList(list);
            // The set hides duplicates, so the length is compared too: a list 2, 4, 4 gives a set
            // of two points but has length 3.
            if (listed != libs || list.Length() != libs.Count())
            {
                std::string text = "liberties of " + std::to_string(p) + ": listed";
                for (uint32_t l : list)
                    text += " " + std::to_string(l);
                text += ", expected";
                for (PointSetIterator it(libs); it.NotDone(); ++it)
                    text += " " + std::to_string(*it);
                return text;
            }
        }
    return std::string();
}
