#include "LongGames.h"

#include <unordered_set>
#include <vector>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "foundation/NarrowString.h"

namespace {

// A small generator of its own, so that the games do not depend on the program's random state.
class Lcg
{
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    int Below(int n)
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t m_state;
};

void AppendMove(std::string& text, int p, int colour)
{
    text += colour == BLACK ? ";B[" : ";W[";
    if (p != PASS_MOVE)
    {
        NarrowString point;
        PointToSgfText(p, 4, point);
        text.append(point.Data(), static_cast<size_t>(point.Length()));
    }
    text += ']';
}

// A key of the stones on the board; equal positions give equal keys.
uint64_t PositionKey(const GoBoard& board)
{
    uint64_t key = 14695981039346656037ull;
    for (int c : {BLACK, WHITE})
        for (int i = 0; i < PointSet::WORDS; ++i)
            key = (key ^ board.Stones(c).Word(i)) * 1099511628211ull;
    return key;
}

} // namespace

std::string LongGameText(int moves, LongGameKind kind, uint32_t seed, bool namedRules)
{
    // Japanese rules, named in the record: a repetition is then a ko, and nothing asks the
    // board to compare each position with every earlier one.
    GoBoard board(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    std::vector<int> points;
    for (int row = 1; row <= 19; ++row)
        for (int column = 1; column <= 19; ++column)
            points.push_back(MakePoint(column, row));
    Lcg random(seed);
    std::string text = namedRules ? "(;GM[1]FF[4]SZ[19]RU[Japanese]" : "(;GM[1]FF[4]SZ[19]";
    // The positions so far, when none may come back.
    std::unordered_set<uint64_t> seen;
    if (!namedRules)
        seen.insert(PositionKey(board));
    text.reserve(static_cast<size_t>(moves) * 6 + 32);
    int colour = BLACK;
    std::vector<int> candidates;
    for (int n = 0; n < moves; ++n, colour = Opponent(colour))
    {
        int played = PASS_MOVE;
        if (kind == LongGameKind::Occupied)
        {
            // As the record is replayed: a stone on an occupied point replaces it.
            board.FreePlacement() = true;
            played = points[static_cast<size_t>(n) % points.size()];
            if (n >= static_cast<int>(points.size()))
            {
                candidates.clear();
                for (int p : points)
                    if (!board.IsEmpty(p))
                        candidates.push_back(p);
                played = candidates.empty() ? PASS_MOVE : candidates[static_cast<size_t>(random.Below(static_cast<int>(candidates.size())))];
            }
            if (!board.Play(played, colour))
                board.Play(PASS_MOVE, colour);
        }
        else
        {
            candidates.clear();
            for (int p : points)
                if (board.IsEmpty(p))
                    candidates.push_back(p);
            // Tried in a random order until one is legal.
            while (!candidates.empty())
            {
                const size_t i = static_cast<size_t>(random.Below(static_cast<int>(candidates.size())));
                if (board.IsLegal(candidates[i], colour))
                {
                    if (namedRules)
                    {
                        played = candidates[i];
                        break;
                    }
                    // A key met before is taken for a repetition: a different position with
                    // the same key only costs one candidate.
                    board.Play(candidates[i], colour);
                    const bool repeats = !seen.insert(PositionKey(board)).second;
                    board.Undo();
                    if (!repeats)
                    {
                        played = candidates[i];
                        break;
                    }
                }
                candidates[i] = candidates.back();
                candidates.pop_back();
            }
            board.Play(played, colour);
        }
        AppendMove(text, played, colour);
    }
    return text + ")";
}

std::string WithPlayersNamed(const std::string& gameText)
{
    // Every game text here starts "(;" and its root's properties follow.
    return "(;PB[Black]BR[3d]PW[White]" + gameText.substr(2);
}
