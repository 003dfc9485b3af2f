// Static attack test: a cascade of cheap rules over the closing points, the exits and the
// boundary cells, and one eye-region play-out on a copy filled with defender stones.
#include "engine/solver/SolverStatic.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverEyes.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

#include <memory>

namespace {

// CollectAreaRegion drops boundary cells found beyond this count, although they stay marked as
// visited.
constexpr int kRegionCapacity = 255;
constexpr int kWeakSetCapacity = 15;

// A point's four neighbours in the order (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1).
const SolverPoint kSideSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// The exit-point order (x - 1, y), (x, y - 1), (x + 1, y), (x, y + 1).
const SolverPoint kExitSteps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

inline SolverPoint Offset(SolverPoint p, SolverPoint d) { return MakeSolverPoint(p.x + d.x, p.y + d.y); }

// One object serves one test. Cascade runs the rules from cheap to costly and leaves its verdict
// in m_out, then Finish applies the closing rules to a lost verdict. Some rules feed later ones
// through m_weakChains and m_singleClosingPoints, so their order in Cascade is part of the logic.
class StaticAttack
{
public:
    StaticAttack(int sideToMove, const SolverProblem& problem, SolverPosition& position, const SolverWallBoard* wall,
                 int level, bool shortcut)
        : m_side(sideToMove), m_problem(problem), m_position(position), m_wall(wall), m_level(level),
          m_shortcut(shortcut), m_defender(problem.targetColour), m_attacker(problem.attackerColour)
    {
    }

    SolverStaticAttack Run()
    {
        Finish(Cascade());
        return m_out;
    }

private:
    // How the cascade ended: at once with a result, or with the closing rules still to run.
    enum class End
    {
        Return,
        Close,
    };

    // These lookups read the real position and the problem, never the filled copy that
    // EvaluateArea builds; chain ids taken from the copy must not be passed to them.
    int Cell(SolverPoint p) const { return m_position.cells[SolverCellOf(p)]; }
    int ChainAt(SolverPoint p) const { return m_position.chainOf[SolverCellOf(p)]; }
    int Status(int chain) const { return m_problem.chainStatus[chain]; }
    int Liberties(int chain) const { return m_position.chainLiberties[chain]; }
    int Stones(int chain) const { return m_position.chainStones[chain]; }
    int AreaCode(SolverPoint p) const { return GetPackedCell(p.x, p.y, m_problem.area); }
    bool InAtari(int chain) const { return Liberties(chain) == 1; }

    End ReturnWith(int result)
    {
        m_out.result = static_cast<uint8_t>(result);
        return End::Return;
    }
    End CloseWith(int result)
    {
        m_out.result = static_cast<uint8_t>(result);
        return End::Close;
    }

    // Each rule that finds a way out for the defender ends the cascade with 1. Only a problem that
    // passes them all reaches the area, and one with fewer than two outer points is lost unless
    // CaptureRules saves it.
    End Cascade()
    {
        for (int i = 1; i <= m_problem.targets.count; ++i)
            if (Status(m_problem.targets.ids[i]) <= kWallChain)
                return ReturnWith(1);
        if (m_problem.innerChains.count == 0)
            return CloseWith(10);
        // From here on outerPointCount is at most 7.
        if ((m_shortcut && m_problem.wallPoints.count > 0) || m_problem.outerPointCount > 7)
            return ReturnWith(1);
        if (ClosingPairBroken() || BigAttackerChainEndangered())
            return ReturnWith(1);
        // SingleClosingPointsWeak must run first: it collects the weak chains that
        // CounterCaptureFound tests and the count that ExitPointOpen needs.
        if (SingleClosingPointsWeak() || CounterCaptureFound() || ExitPointOpen())
            return ReturnWith(1);
        if (m_problem.outerPointCount < 2)
        {
            m_out.result = 10;
            CaptureRules();
            return End::Close;
        }
        return EvaluateArea();
    }

    // A defender stone on a closing point whose partner is not an attacker stone opens the wall.
    bool ClosingPairBroken() const
    {
        const SolverPointList<20>& pairs = m_problem.pointPairs;
        for (int i = 1; i <= pairs.count; ++i)
        {
            if (Cell(pairs[i]) != m_defender)
                continue;
            // Entries are stored in twos from index 1, so entry 1 pairs with 2 and entry 4 with 3.
            // A last entry without a partner, such as 3 of 3, counts as broken once the defender
            // holds it.
            int other = (i % 2 == 1) ? i + 1 : i - 1;
            if (other > pairs.count || Cell(pairs[other]) != m_attacker)
                return true;
        }
        return false;
    }

    // A big attacker chain in atari whose liberty also touches another weak attacker chain.
    bool BigAttackerChainEndangered() const
    {
        const SolverChainSet<>& chains = m_problem.attackerChains;
        for (int i = 1; i <= chains.count; ++i)
        {
            int chain = chains.ids[i];
            if (!InAtari(chain) || Stones(chain) < 3)
                continue;
            SolverLibertyList liberty;
            SolverPoint origin = m_position.chainOrigin[chain];
            ChainLibertiesUpTo(1, origin.x, origin.y, m_position, liberty);
            if (liberty.count < 1)
                continue;
            SolverChainSet<kWeakSetCapacity> weak;
            AddWeakNeighbourChains(m_position, liberty.points[1], m_attacker, weak, kWeakSetCapacity, 3);
            // The chain in atari touches its own liberty, so a count of two means that one more
            // weak chain meets there.
            if (weak.count >= 2)
                return true;
        }
        return false;
    }

    // Two or more single closing points, one of them held by two weak plain wall chains.
    bool SingleClosingPointsWeak()
    {
        bool weakFlag = false;
        const SolverPointList<20>& pairs = m_problem.pointPairs;
        for (int i = 1; i + 1 <= pairs.count; i += 2)
        {
            // An x of 0 in the second slot marks a single closing point; anything else is a real
            // pair, which ClosingPairBroken has handled.
            if (pairs[i + 1].x != 0)
                continue;
            SolverPoint f = pairs[i];
            AddWeakNeighbourChains(m_position, f, m_defender, m_weakChains, kWeakSetCapacity, 3);
            bool core = false;
            int weakNeighbours = 0;
            for (SolverPoint d : kSideSteps)
            {
                SolverPoint n = Offset(f, d);
                if (Cell(n) != m_attacker)
                    continue;
                int chain = ChainAt(n);
                if (Status(chain) == kCoreWallChain)
                    core = true;
                else if (Status(chain) == kWallChain && Liberties(chain) < 3)
                    ++weakNeighbours;
            }
            // One core wall chain beside the point is enough to cancel its weak neighbours.
            if (weakNeighbours >= 2 && !core)
                weakFlag = true;
            ++m_singleClosingPoints;
        }
        return m_singleClosingPoints >= 2 && weakFlag;
    }

    // A weak defender chain beside a single closing point that can take attacker stones in
    // two places.
    bool CounterCaptureFound()
    {
        // Takes the chains from the end of the set and removes each one that fails, so the set is
        // empty when the answer is false.
        while (m_weakChains.count > 0)
        {
            int chain = m_weakChains.ids[m_weakChains.count];
            if (CountCapturePoints(chain, m_position, m_defender).count >= 2)
                return true;
            --m_weakChains.count;
        }
        return false;
    }

    // Collects the verdict over the four neighbours of one exit point. Once open turns false it
    // stays false, and the remaining neighbours are no longer counted.
    struct ExitContext
    {
        bool open = true;
        int emptyNeighbours = 0;
    };

    // Tests the two-by-two block spanned by p and the diagonal point. For p (4, 4) and diagonal
    // (5, 5) the other corners are (4, 5) and (5, 4): all three must be boundary cells, but only
    // the diagonal must be empty. The caller has already checked the code of p.
    bool IsOpenSquare(SolverPoint p, SolverPoint diagonal) const
    {
        return Cell(diagonal) == kSolverEmpty && AreaCode(diagonal) == kAreaBoundary &&
               AreaCode(MakeSolverPoint(p.x, diagonal.y)) == kAreaBoundary &&
               AreaCode(MakeSolverPoint(diagonal.x, p.y)) == kAreaBoundary;
    }

    void CheckExitNeighbour(ExitContext& context, SolverPoint p) const
    {
        if (!context.open)
            return;
        int value = Cell(p);
        if (value == m_attacker)
        {
            context.open = false;
            return;
        }
        // A defender stone neither closes the exit nor counts as an empty neighbour.
        if (value != kSolverEmpty)
            return;
        ++context.emptyNeighbours;
        switch (AreaCode(p))
        {
        // An inner point keeps the exit open only when it touches a plain wall chain with exactly
        // two liberties.
        case kAreaInner:
        {
            bool held = false;
            for (SolverPoint d : kSideSteps)
            {
                SolverPoint n = Offset(p, d);
                if (Cell(n) == m_attacker && Status(ChainAt(n)) == kWallChain && Liberties(ChainAt(n)) == 2)
                    held = true;
            }
            context.open = held;
            break;
        }
        // A boundary point keeps the exit open only when it is part of an open two-by-two block.
        case kAreaBoundary:
        {
            const SolverPoint diagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            bool square = false;
            for (SolverPoint d : diagonals)
                if (IsOpenSquare(p, Offset(p, d)))
                    square = true;
            context.open = square;
            break;
        }
        default:
            context.open = false;
            break;
        }
    }

    // An empty exit point with exactly two empty neighbours that still lead out.
    bool ExitPointOpen() const
    {
        if (m_singleClosingPoints == 0)
            return false;
        const SolverPointList<40>& exits = m_problem.areaPoints;
        for (int i = 1; i <= exits.count; ++i)
        {
            if (Cell(exits[i]) != kSolverEmpty)
                continue;
            ExitContext context;
            for (SolverPoint d : kExitSteps)
                CheckExitNeighbour(context, Offset(exits[i], d));
            // Points with one, three or four empty neighbours do not qualify, even if each
            // neighbour leads out.
            if (context.emptyNeighbours == 2 && context.open)
                return true;
        }
        return false;
    }

    // The first candidate on a boundary cell, else the origin of the first attacker chain
    // on one; the pass point when there is neither.
    SolverPoint StartCell() const
    {
        for (int i = 1; i <= m_problem.candidates.count; ++i)
            if (AreaCode(m_problem.candidates[i]) == kAreaBoundary)
                return m_problem.candidates[i];
        const SolverChainSet<>& chains = m_problem.attackerChains;
        for (int i = 1; i <= chains.count; ++i)
        {
            SolverPoint origin = m_position.chainOrigin[chains.ids[i]];
            if (AreaCode(origin) == kAreaBoundary)
                return origin;
        }
        return SolverPass();
    }

    // Collects the connected boundary cells, surrounds them with defender stones on a copy and has
    // the eye evaluation play them out. An area that cannot be judged this way counts as alive; a
    // lost verdict must still pass RecheckLostVerdict and CaptureRules.
    End EvaluateArea()
    {
        SolverPoint start = StartCell();
        if (IsSolverPass(start))
            return ReturnWith(1);
        SolverPointList<> region;
        SolverPointList<120> border;
        CollectAreaRegion(m_problem.area, start, region, border);
        // Finding fewer cells than outerPointCount, say 3 against 5, ends the test as alive.
        if (region.count < m_problem.outerPointCount)
            return CloseWith(1);
        // Cascade has dealt with outer counts below 2 and the check above has ruled out smaller
        // regions, so the region has exactly 2 cells here.
        if (region.count < 3)
        {
            m_out.result = 10;
            CaptureRules();
            return End::Close;
        }
        if (m_level == 1)
            return CloseWith(1);

        // The area is played out on a copy in which every cell around it holds a defender stone.
        auto filled = std::make_unique<SolverPosition>(m_position);
        int filledCells = 0;
        for (int i = 1; i <= border.count; ++i)
        {
            SolverPoint p = border[i];
            int value = filled->cells[SolverCellOf(p)];
            // An attacker stone around the area means that the defender does not enclose it, so
            // the play-out would not apply.
            if (value == m_attacker)
                return CloseWith(1);
            if (value != kSolverEmpty)
                continue;
            PlaySolverStoneCounted(m_defender, p.x, p.y, *filled);
            ++filledCells;
            // If a filling stone leaves its chain without liberties, the filled shape cannot stand
            // and the play-out is given up.
            if (filled->chainLiberties[filled->chainOf[SolverCellOf(p)]] == 0)
                return CloseWith(1);
        }

        SolverPoint chainPoint = border[1];
        int colourToMove = m_side;
        // Cells of the area are never filled, so a changed start cell means the filling captured
        // the attacker stone there. The attacker then moves next, unless a single stone did it and
        // also shortened a wall chain.
        if (filled->cells[SolverCellOf(start)] != Cell(start))
            colourToMove = (filledCells == 1 && WallChainShortened(*filled)) ? m_side : m_attacker;

        SolverEyeValue eye =
            EvaluateEyeRegion(colourToMove, m_defender, *filled, m_position, region, chainPoint, false);
        m_out.result = static_cast<uint8_t>(eye.value);
        m_out.moves = eye.moves;
        m_firstKoMark = eye.koFirst;
        m_secondKoMark = eye.koSecond;
        if (m_out.moves.count > 0)
        {
            SolverPoint first = m_out.moves[1];
            // The play-out ran on the copy, so its first move may be taken or off the board in the
            // real position. Callers use that first move, so the whole list is then dropped.
            if (IsSolverPass(first) || !IsOnSolverBoard(first.x, first.y) || Cell(first) != kSolverEmpty)
                m_out.moves.count = 0;
        }
        if (m_side == m_defender && m_out.result == 2)
            return CloseWith(1);
        if (m_out.result <= 3)
            return End::Close;

        RecheckLostVerdict(start);
        filled.reset();
        if (m_out.result <= 3)
            return End::Close;
        CaptureRules();
        return End::Close;
    }

    // Whether a wall chain beyond the core lost liberties to the filling, down to fewer than 3.
    bool WallChainShortened(const SolverPosition& filled) const
    {
        const SolverChainSet<>& wall = m_problem.wallChains;
        // Core chains come first in the list, so the scan starts just after them. A chain going
        // from 4 liberties to 2 counts, one going from 4 to 3 does not.
        for (int i = m_problem.wallCoreCount + 1; i <= wall.count; ++i)
        {
            int chain = wall.ids[i];
            SolverPoint origin = m_position.chainOrigin[chain];
            // Looked up through the origin point, because chain ids in the copy may differ after
            // the filling.
            int filledChain = filled.chainOf[SolverCellOf(origin)];
            int filledLiberties = filled.chainLiberties[filledChain];
            if (filledLiberties < Liberties(chain) && filledLiberties < 3)
                return true;
        }
        return false;
    }

    // An inner candidate next to both a weak wall chain and a big capturable attacker chain
    // turns a lost verdict into life.
    void RecheckLostVerdict(SolverPoint start)
    {
        if (Cell(start) == m_attacker)
        {
            int chain = ChainAt(start);
            // When the start cell holds an attacker chain, the recheck goes on only if that chain
            // is itself a big one in atari outside the wall.
            if (!(InAtari(chain) && Status(chain) > kWallChain && Stones(chain) >= 3))
                return;
        }
        bool scan = true;
        for (int i = 1; scan && i <= m_problem.candidates.count; ++i)
        {
            SolverPoint c = m_problem.candidates[i];
            int code = AreaCode(c);
            if (code == kAreaBoundary)
            {
                // The order of the candidates matters: the first one on a boundary cell ends the
                // scan.
                scan = false;
                continue;
            }
            if (code != kAreaInner)
                continue;
            bool wallAtari = false;
            bool bigAtari = false;
            for (SolverPoint d : kExitSteps)
            {
                SolverPoint n = Offset(c, d);
                if (Cell(n) != m_attacker)
                    continue;
                int chain = ChainAt(n);
                if (Status(chain) <= kWallChain)
                {
                    // A defender stone on the candidate would take one of these two liberties and
                    // leave the wall chain in atari, while filling the last liberty of the big
                    // chain beside it.
                    if (Liberties(chain) == 2)
                        wallAtari = true;
                }
                else if (InAtari(chain) && Stones(chain) >= 3)
                    bigAtari = true;
                else
                    scan = false;
            }
            if (wallAtari && bigAtari)
                m_out.result = 1;
        }
    }

    bool ListHoldsChainInAtari(const SolverPointList<40>& points, int colour) const
    {
        for (int i = 1; i <= points.count; ++i)
        {
            SolverPoint p = points[i];
            if (Cell(p) != colour)
                continue;
            int chain = ChainAt(p);
            if (!InAtari(chain))
                continue;
            // Two stones in atari are enough. A lone stone counts only if it touches at least two
            // chains of the other colour, which is written as the negated colour value.
            if (Stones(chain) >= 2)
                return true;
            SolverChainSet8 around;
            NeighbourChainsOfColour(m_position, p, -colour, around);
            if (around.count >= 2)
                return true;
        }
        return false;
    }

    // Reads m_wall without a test, so the caller must make sure that there is a wall board.
    bool AnyCandidateInWallBand() const
    {
        for (int i = 1; i <= m_problem.candidates.count; ++i)
        {
            int code = m_wall->codes[SolverCellOf(m_problem.candidates[i])];
            if (code >= 11 && code <= 14)
                return true;
        }
        return false;
    }

    // Captures that still save the defender after a lost verdict.
    void CaptureRules()
    {
        if (m_problem.wallPoints.count > 0 || ListHoldsChainInAtari(m_problem.areaPoints, m_attacker))
        {
            m_out.result = 1;
            m_out.tag = 1;
            return;
        }
        if (m_wall && m_wall->wallCount != 0 && AnyCandidateInWallBand())
        {
            m_out.result = 1;
            return;
        }
        const SolverChainSet<>& inner = m_problem.innerChains;
        // With a single inner chain its stones and the outer points must add up to at least 4: 2
        // stones and 2 points are enough, 2 stones and 1 point are not.
        if (m_problem.lifeChains.count > 0 && inner.count > 0 &&
            (Stones(inner.ids[1]) + m_problem.outerPointCount > 3 || inner.count >= 2))
            m_out.result = 1;
    }

    // Whether at least needed one-point gaps in the wall let the defender out: an empty point
    // between two wall stones, with an inner chain on one side and an empty point of the
    // untouched outside on the other, where the defender's stone cannot be taken at once. The
    // wall marking stops at points the attacker's influence holds, so such a gap leaves the
    // marked region looking closed; the defender to move runs out through it, and the
    // attacker to move closes only one of two.
    bool GapsInTheWall(int needed) const
    {
        if (m_wall == nullptr)
            return false;
        auto wallStone = [&](SolverPoint q) { return Cell(q) == m_attacker && Status(ChainAt(q)) <= kWallChain; };
        int found = 0;
        for (int x = 1; x <= SolverSize; ++x)
            for (int y = 1; y <= SolverSize; ++y)
            {
                const SolverPoint p = MakeSolverPoint(x, y);
                if (Cell(p) != kSolverEmpty)
                    continue;
                bool gap = false;
                for (SolverPoint d : kSideSteps)
                {
                    // Each direction is tried as the inside. For p (5, 5) and d (1, 0) the inside
                    // is (6, 5), the outside (4, 5), and the wall stones must stand on (5, 6) and
                    // (5, 4).
                    const SolverPoint inside = Offset(p, d);
                    const SolverPoint outside = MakeSolverPoint(p.x - d.x, p.y - d.y);
                    if (Cell(inside) == m_defender && ByteSetContains(m_problem.innerChains, ChainAt(inside)) &&
                        Cell(outside) == kSolverEmpty && m_wall->codes[SolverCellOf(outside)] == kWallUntouched &&
                        wallStone(MakeSolverPoint(p.x + d.y, p.y + d.x)) &&
                        wallStone(MakeSolverPoint(p.x - d.y, p.y - d.x)))
                        gap = true;
                }
                // The escape test runs only for real gaps, and found grows only when that test
                // does not stop the defender. A point counts once, however many directions fit.
                if (gap && !TestEscapePoint(m_attacker, p, m_position, m_problem.chainStatus) && ++found >= needed)
                    return true;
            }
        return false;
    }

    // Can turn a lost verdict into life or attach a ko mark to it, but never makes a living result
    // lost. The pair rule comes first and only applies with the attacker to move above level 1.
    void Finish(End end)
    {
        if (end == End::Return)
            return;
        if (m_side == m_attacker && m_level > 1)
        {
            if (m_out.result <= 3)
                return;
            if (IsWallPairBroken(m_defender, m_attacker, m_problem.chainStatus, m_problem.pointPairs, m_position))
            {
                m_out.result = 1;
                return;
            }
        }
        if (m_out.result <= 3)
            return;
        // One gap is enough for a defender who moves next; if the attacker moves next he closes
        // one, so two are needed.
        if (GapsInTheWall(m_side == m_defender ? 1 : 2))
        {
            m_out.result = 1;
            return;
        }
        if (m_problem.innerChains.count > 0 && m_position.koActive && m_side == m_defender)
        {
            // The product is positive only when the ko balance has the same sign as the defender's
            // colour value, and the defender then lives. Otherwise the loss stands but is marked
            // as resting on the ko.
            if (m_position.koBalance * m_defender > 0)
            {
                m_out.result = 1;
                return;
            }
            (m_defender == kSolverBlack ? m_firstKoMark : m_secondKoMark) = true;
        }
        // The marks are kept by the defender's colour, so a Black attacker reads the White
        // defender's mark and a White attacker the Black one's. A mark set for the other colour by
        // the eye evaluation is ignored.
        if (m_attacker == kSolverBlack && m_secondKoMark)
            m_out.blackKo = true;
        if (m_attacker == kSolverWhite && m_firstKoMark)
            m_out.whiteKo = true;
    }

    const int m_side;
    const SolverProblem& m_problem;
    SolverPosition& m_position;
    const SolverWallBoard* m_wall;
    const int m_level;
    const bool m_shortcut;
    const int m_defender;
    const int m_attacker;
    SolverStaticAttack m_out;
    // Weak defender chains beside single closing points, gathered by SingleClosingPointsWeak and
    // used up by CounterCaptureFound.
    SolverChainSet<kWeakSetCapacity> m_weakChains;
    int m_singleClosingPoints = 0;
    bool m_firstKoMark = false;   // the ko mark of a Black defender
    bool m_secondKoMark = false;  // the ko mark of a White defender
};

} // namespace

SolverStaticAttack StaticAttackTest(int sideToMove, const SolverProblem& problem, SolverPosition& position,
                                    const SolverWallBoard* wall, int level, bool wallPointsShortcut)
{
    return StaticAttack(sideToMove, problem, position, wall, level, wallPointsShortcut).Run();
}

// Breadth-first walk with region as its own queue: boundary cells are stored and expanded, other
// cells are only noted in border. If start is not a boundary cell, region stays empty and border
// holds just start.
void CollectAreaRegion(const SolverPackedBoard& area, SolverPoint start, SolverPointList<>& region,
                       SolverPointList<120>& border)
{
    NextSolverMark();
    region.Clear();
    border.Clear();
    auto visit = [&](SolverPoint p)
    {
        int cell = SolverCellOf(p);
        if (IsSolverVisited(cell))
            return;
        // Marked before it is stored, so a cell reached from several sides is listed once and one
        // dropped for lack of room is not met again.
        MarkSolverVisited(cell);
        if (GetPackedCell(p.x, p.y, area) == kAreaBoundary)
        {
            if (region.count < kRegionCapacity)
                region.points[++region.count] = p;
        }
        else if (border.count < 120)
            border.points[++border.count] = p;
    };
    visit(start);
    const SolverPoint steps[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (int i = 1; i <= region.count; ++i)
        for (SolverPoint d : steps)
            visit(Offset(region[i], d));
}
