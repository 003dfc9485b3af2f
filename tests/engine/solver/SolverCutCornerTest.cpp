// The solver on a corner where the defender stands in two chains, against an exhaustive
// reading of the corner and against GNU Go's life-and-death reading.
#include "SolverTestUtil.h"

#include "GtpTestEngine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Exhaustive reading of a small corner: play is allowed on the corner's points only (the empty
// and White points of the diagram's top-left w x h rectangle), Black to capture the target.
// Black wins only by capturing it; White lives by two passes in a row, by a repeated position
// or when the line passes a length no corner of this size needs. A pass lifts the ko ban.
class ExactCorner
{
public:
    ExactCorner(const SolverDiagram& diagram, int w, int h, SolverPoint target)
        : m_size(diagram.size), m_cells(static_cast<size_t>(m_size * m_size)), m_target(Index(target.x, target.y))
    {
        for (int y = 1; y <= m_size; ++y)
            for (int x = 1; x <= m_size; ++x)
                m_cells[Index(x, y)] = static_cast<int8_t>(diagram.cells[SolverCell(x, y)]);
        for (int y = 1; y <= h; ++y)
            for (int x = 1; x <= w; ++x)
                if (m_cells[Index(x, y)] != 1)
                    m_region.push_back(Index(x, y));
    }

    // Whether Black captures the target with side (1 Black, -1 White) to move.
    bool BlackCaptures(int side)
    {
        m_path.clear();
        return Read(m_cells, side, -1, 0, 0);
    }

    // The same after side plays at p first; false when the move is illegal.
    bool BlackCapturesAfter(SolverPoint p, int side)
    {
        std::vector<int8_t> next = m_cells;
        int ko = -1;
        if (!Play(next, Index(p.x, p.y), side, ko))
            return side != 1;
        m_path.clear();
        m_path.insert(Key(m_cells, side));
        return Read(next, -side, ko, 0, 1);
    }

private:
    static constexpr int kLongestLine = 40;

    int Index(int x, int y) const { return (y - 1) * m_size + (x - 1); }

    template <typename F>
    void ForNeighbours(int p, F f) const
    {
        const int x = p % m_size;
        const int y = p / m_size;
        if (x > 0)
            f(p - 1);
        if (x + 1 < m_size)
            f(p + 1);
        if (y > 0)
            f(p - m_size);
        if (y + 1 < m_size)
            f(p + m_size);
    }

    // The chain at p and its liberty count.
    int Chain(const std::vector<int8_t>& cells, int p, std::vector<int>& stones) const
    {
        stones.assign(1, p);
        std::vector<bool> seen(cells.size(), false);
        seen[static_cast<size_t>(p)] = true;
        int liberties = 0;
        for (size_t i = 0; i < stones.size(); ++i)
            ForNeighbours(stones[i], [&](int q) {
                if (seen[static_cast<size_t>(q)])
                    return;
                seen[static_cast<size_t>(q)] = true;
                if (cells[static_cast<size_t>(q)] == 0)
                    ++liberties;
                else if (cells[static_cast<size_t>(q)] == cells[static_cast<size_t>(p)])
                    stones.push_back(q);
            });
        return liberties;
    }

    bool Play(std::vector<int8_t>& cells, int p, int side, int& ko) const
    {
        if (cells[static_cast<size_t>(p)] != 0 || p == ko)
            return false;
        cells[static_cast<size_t>(p)] = static_cast<int8_t>(side);
        int captured = 0;
        int lastCaptured = -1;
        ForNeighbours(p, [&](int q) {
            std::vector<int> stones;
            if (cells[static_cast<size_t>(q)] == -side && Chain(cells, q, stones) == 0)
                for (int s : stones)
                {
                    cells[static_cast<size_t>(s)] = 0;
                    ++captured;
                    lastCaptured = s;
                }
        });
        std::vector<int> own;
        const int liberties = Chain(cells, p, own);
        if (liberties == 0)
            return false;
        ko = captured == 1 && own.size() == 1 && liberties == 1 ? lastCaptured : -1;
        return true;
    }

    uint64_t Key(const std::vector<int8_t>& cells, int side) const
    {
        uint64_t key = side == 1 ? 1 : 2;
        for (int p : m_region)
            key = key * 3 + static_cast<uint64_t>(cells[static_cast<size_t>(p)] + 1);
        return key;
    }

    bool Read(const std::vector<int8_t>& cells, int side, int ko, int passes, int depth)
    {
        if (cells[static_cast<size_t>(m_target)] != -1)
            return true;
        const uint64_t key = Key(cells, side);
        if (passes >= 2 || depth > kLongestLine || m_path.count(key) != 0)
            return false;
        m_path.insert(key);
        const bool blackMoves = side == 1;
        bool result = !blackMoves;
        bool found = false;
        for (int p : m_region)
        {
            std::vector<int8_t> next = cells;
            int nextKo = ko;
            if (!Play(next, p, side, nextKo))
                continue;
            if (Read(next, -side, nextKo, 0, depth + 1) == blackMoves)
            {
                found = true;
                break;
            }
        }
        if (found)
            result = blackMoves;
        else if (Read(cells, -side, -1, passes + 1, depth + 1) == blackMoves)
            result = blackMoves;
        m_path.erase(key);
        return result;
    }

    int m_size;
    std::vector<int8_t> m_cells;
    int m_target;
    std::vector<int> m_region;
    std::unordered_set<uint64_t> m_path;
};

// Black to play; White's corner stands in two chains, A7-D7 and D9-E9-E8.
const char* const kCutCorner = R"(
    . . . O O X . . .
    . . . . O X . . .
    O O O O X X . . .
    X X X X X X . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";

} // namespace

// The set-up keeps the one target it was given (the second White chain is no target), and
// the answer is exact play's: with Black first A7 dies, B9 holding against every reply;
// with White first it lives.
TEST(SolverCutCorner, AnswerIsExactPlaysAndTheTargetStaysAlone)
{
    const SolverDiagram diagram = ParseSolverDiagram(kCutCorner);
    UseSolverSize(diagram.size);
    ExactCorner exact(diagram, 5, 3, Pt(1, 3));
    for (int side : {1, -1})
    {
        SCOPED_TRACE(side);
        SolverRequest request;
        request.boardSize = diagram.size;
        std::copy(std::begin(diagram.cells), std::end(diagram.cells), request.cells);
        request.sideToMove = side;
        AppendPoint(request.targets, Pt(1, 3));
        SolverAnswer answer;
        ASSERT_TRUE(SolveWithSolver(request, answer));
        ASSERT_EQ(answer.targets.count, 1);
        EXPECT_EQ(answer.targets[1], Pt(1, 3));
        const bool dies = exact.BlackCaptures(side);
        EXPECT_EQ(answer.result, dies ? 'd' : 'l');
        EXPECT_EQ(answer.koLevel, 0);
        ASSERT_GE(answer.moves.count, 1);
        if (side == 1 && !IsSolverPass(answer.moves[1]))
        {
            EXPECT_TRUE(exact.BlackCapturesAfter(answer.moves[1], side)) << GtpVertex(answer.moves[1], diagram.size);
        }
    }
    EXPECT_TRUE(exact.BlackCaptures(1));
    EXPECT_TRUE(exact.BlackCapturesAfter(Pt(2, 1), 1));
    EXPECT_FALSE(exact.BlackCaptures(-1));
}

// GNU Go's reading agrees: Black kills A7 moving first and White saves it moving first.
TEST(SolverCutCorner, GnuGoReadsTheSameCorner)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(LoadDiagramIntoGtp(engine, kCutCorner));
    bool ok = false;
    EXPECT_EQ(GtpTestEngine::Words(engine.Send("owl_attack A7", ok))[0], "1");
    EXPECT_EQ(GtpTestEngine::Words(engine.Send("owl_defend A7", ok))[0], "1");
    engine.Send("play black B9", ok);
    EXPECT_EQ(GtpTestEngine::Words(engine.Send("owl_defend A7", ok))[0], "0");
    engine.Stop();
}
