// Move filter of the search: points not worth playing for a side, such as filling an own eye
// inside a safe shape or an attacker stone beside nothing but safe own chains.
#include "engine/solver/SolverExpand.h"

#include "engine/solver/SolverRegion.h"

#include <cstdlib>

namespace {

// Tells the search whether a move can be dropped: true rejects it, false keeps it.
// FilterSolverMove builds a FilterScan for one point and side, and Reject first looks for reasons
// to keep the move, then runs ScanNeighbour over the four neighbours. That scan gathers the
// adjacent chains and empty points in members, which the later tests read, so it must come before
// them. When the scan or a later test fails, FinalTest gives a second chance to reject.
constexpr int kFinalThreshold = 15;

class FilterScan
{
public:
    FilterScan(SolverPoint p, const SolverPosition& position, int colour, const SolverProblem& problem,
               const uint8_t* codes)
        : m_p(p), m_position(position), m_c(colour), m_target(problem.targetColour), m_attacker(problem.attackerColour),
          m_problem(problem), m_codes(codes)
    {
    }

    bool Reject();

private:
    int Cell(SolverPoint q) const { return m_position.cells[SolverCellOf(q)]; }
    int ChainAt(SolverPoint q) const { return m_position.chainOf[SolverCellOf(q)]; }
    int Status(int chain) const { return m_problem.chainStatus[chain]; }
    int Liberties(int chain) const { return m_position.chainLiberties[chain]; }
    int Code(SolverPoint q) const { return m_codes[SolverCellOf(q)]; }
    int Area(SolverPoint q) const { return GetPackedCell(q.x, q.y, m_problem.area); }

    bool ScanNeighbour(SolverPoint n);
    void IsWallStatusChain(int chain, SolverPoint n);
    bool EmptyNeighbourJoins(SolverPoint e, int chain) const;
    bool NeighbourHolds(SolverPoint n) const;
    bool PairedWithPass(SolverPoint q) const;
    bool FinalTest() const;

    const SolverPoint m_p;
    // The position, problem and codes are held by reference or pointer, so they must outlive the
    // scan.
    const SolverPosition& m_position;
    const int m_c;
    const int m_target;
    const int m_attacker;
    const SolverProblem& m_problem;
    const uint8_t* m_codes;
    // Chain number 0 means that no such neighbour has been met yet.
    int m_oppChain = 0;
    int m_ownChain = 0;
    int m_emptyCount = 0;
    // Two slots are enough because ScanNeighbour stops at a third empty neighbour.
    SolverPoint m_empties[2];
    // Starts true for the target's moves and can just be cleared during the scan; it then permits
    // the last rejection in Reject.
    bool m_ownIsTarget = false;
    bool m_recordedSet = false;
    // Holds a point when m_recordedSet is true: a lone opposing stone with at most 2 liberties.
    SolverPoint m_recorded;
};

// Pairs lie at indexes 1 and 2, 3 and 4 and so on; a partner with x of 0 is the pass. Just the
// first point of a pair is compared with q, and an unpaired last entry is ignored.
bool FilterScan::PairedWithPass(SolverPoint q) const
{
    const SolverPointList<20>& pairs = m_problem.pointPairs;
    for (int i = 1; i + 1 <= pairs.count; i += 2)
        if (SamePoint(pairs[i], q) && pairs[i + 1].x == 0)
            return true;
    return false;
}

// Gives no answer but clears m_ownIsTarget when the opposing chain is not firm enough: a status
// above kWallChain, or equal to it with 3 or fewer liberties or a code below 11 at n.
void FilterScan::IsWallStatusChain(int chain, SolverPoint n)
{
    if (Status(chain) > kWallChain || (Status(chain) == kWallChain && (Liberties(chain) <= 3 || Code(n) < 11)))
        m_ownIsTarget = false;
}

// True lets the scan go on; false ends it and sends Reject to FinalTest.
bool FilterScan::ScanNeighbour(SolverPoint n)
{
    if (Area(n) > 2)
        return false;
    const int v = Cell(n);
    const int k = ChainAt(n);
    if (v == m_c)
    {
        // The first own stone is recorded without a check; its chain's status and liberties are
        // tested once a second own stone turns up, even one of the same chain.
        if (m_ownChain == 0)
        {
            m_ownChain = k;
            return true;
        }
        int s1 = Status(m_ownChain);
        int l1 = Liberties(m_ownChain);
        int s2 = Status(k);
        int l2 = Liberties(k);
        if (s1 > kWallChain || l1 == 1 || s2 > kWallChain || l2 == 1)
            return false;
        if (s1 == kWallChain && s2 == kWallChain && Code(n) != kWallUntouched)
            return false;
        bool answer = true;
        if (m_c == m_attacker && ((s1 == kWallChain && l1 == 2) || (s2 == kWallChain && l2 == 2)) &&
            PairedWithPass(m_p))
            answer = false;
        // Keeps the chain with the lower status, since the joining tests in Reject look at one own
        // chain.
        if (s1 > s2)
            m_ownChain = k;
        return answer;
    }
    if (v == -m_c)
    {
        if (m_oppChain == 0)
        {
            m_oppChain = k;
            // An opposing chain with 3 or more liberties passes. With fewer it must be a single
            // stone, which is recorded so that Reject can check its link to the own chain.
            if (Liberties(k) > 2)
            {
                IsWallStatusChain(k, n);
                return true;
            }
            if (m_position.chainStones[k] == 1)
            {
                m_recordedSet = true;
                m_recorded = n;
                return true;
            }
            return false;
        }
        if (k == m_oppChain)
            return true;
        // After a recorded stone no second opposing chain is accepted, nor one with 2 or fewer
        // liberties.
        if (m_recordedSet || Liberties(k) <= 2)
            return false;
        IsWallStatusChain(k, n);
        return true;
    }
    if (v == kSolverEmpty)
    {
        if (m_emptyCount == 2)
            return false;
        m_empties[m_emptyCount++] = n;
        return true;
    }
    return true;
}

bool FilterScan::EmptyNeighbourJoins(SolverPoint e, int chain) const
{
    // This test reads m_ownChain and not the chain argument, so it answers the same for both calls
    // Reject makes on an empty point.
    if (m_c == m_attacker && m_ownChain != 0 && Status(m_ownChain) == kCoreWallChain && Code(e) == kWallUntouched)
        return true;
    const SolverPoint sides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (SolverPoint d : sides)
    {
        // With chain 0 this loop finds nothing, and for a side other than the target the answer is
        // then false.
        SolverPoint q = MakeSolverPoint(e.x + d.x, e.y + d.y);
        if (chain != 0 && Cell(q) != kSolverEmpty && Cell(q) != kSolverBorder && ChainAt(q) == chain)
            return true;
    }
    if (m_c != m_target)
        return false;
    if (chain == m_oppChain && chain != 0 && Status(chain) == kCoreWallChain)
        for (SolverPoint d : sides)
        {
            SolverPoint q = MakeSolverPoint(e.x + d.x, e.y + d.y);
            if (Cell(q) == m_attacker && Status(ChainAt(q)) == kCoreWallChain)
                return true;
        }
    // An empty point outside the marked region is a way out, not a point of the own area.
    if (Code(e) == kWallUntouched)
        return false;
    // On a point of kWallCode the empty neighbour must also be closed in: its sides have to be
    // border, m_p itself or attacker stones of a kCoreWallChain.
    if (Code(m_p) != kWallCode)
        return true;
    for (SolverPoint d : sides)
    {
        SolverPoint q = MakeSolverPoint(e.x + d.x, e.y + d.y);
        bool holds = Cell(q) == kSolverBorder || SamePoint(q, m_p) ||
                     (Cell(q) == m_attacker && Status(ChainAt(q)) == kCoreWallChain);
        if (!holds)
            return false;
    }
    return true;
}

bool FilterScan::NeighbourHolds(SolverPoint n) const
{
    const int v = Cell(n);
    if (v == m_attacker)
    {
        // An attacker stone in atari does not hold, nor one with 2 liberties and a status above
        // kWallChain. This comes first, so the border and code tests cannot let it through.
        int chain = ChainAt(n);
        if (Liberties(chain) == 1 || (Liberties(chain) == 2 && Status(chain) > kWallChain))
            return false;
    }
    if (SolverBorderMap[SolverCellOf(n)] != 0)
        return true;
    if (Code(n) == kWallUntouched && kFinalThreshold <= 15)
        return true;
    if (v == m_target)
        return false;
    return Area(n) == kAreaInner;
}

bool FilterScan::FinalTest() const
{
    // For other sides the answer is false, so an attacker's move whose scan stops early is kept.
    if (m_c != m_target || Code(m_p) != kWallUntouched || m_position.koActive)
        return false;
    for (SolverPoint d : {MakeSolverPoint(-1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(1, 0), MakeSolverPoint(0, 1)})
        if (!NeighbourHolds(MakeSolverPoint(m_p.x + d.x, m_p.y + d.y)))
            return false;
    return true;
}

bool FilterScan::Reject()
{
    const SolverPoint p = m_p;
    if (m_c != m_attacker)
    {
        // These exits keep the move outright, without FinalTest.
        int code = Code(p);
        if (code == 13 || code == kWallCode)
            return false;
        for (SolverPoint d : {MakeSolverPoint(1, 1), MakeSolverPoint(1, -1), MakeSolverPoint(-1, 1),
                              MakeSolverPoint(-1, -1)})
            if (Area(MakeSolverPoint(p.x + d.x, p.y + d.y)) == kAreaBoundary)
                return false;
    }
    if (m_c == m_target && ListContainsPoint(m_problem.wallPoints, p))
        return false;
    m_ownIsTarget = m_c == m_target;
    for (SolverPoint d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        if (!ScanNeighbour(MakeSolverPoint(p.x + d.x, p.y + d.y)))
            return FinalTest();
    if (m_emptyCount == 2 && !m_ownIsTarget)
    {
        const SolverPointList<20>& pairs = m_problem.pointPairs;
        for (int i = 1; i + 1 <= pairs.count; i += 2)
        {
            if (pairs[i + 1].x != 0)
                continue;
            SolverPoint f = pairs[i];
            int d = std::abs(f.x - p.x) + std::abs(f.y - p.y);
            // Keeps moves next to a point paired with the pass. Points (1, 2) and (2, 1) are 1 + 1
            // = 2 apart and count as near if both are of class 2.
            if (d < 2 || (d == 2 && SolverSymClass[SolverCellOf(f)] == 2 && SolverSymClass[SolverCellOf(p)] == 2))
                return false;
        }
    }
    if (m_oppChain == 0 && m_emptyCount == 2)
        return FinalTest();
    if (m_recordedSet && !EmptyNeighbourJoins(m_recorded, m_ownChain))
        return FinalTest();
    // An empty neighbour has to join both chains, the own and the opposing one; a single failure
    // leaves the decision to FinalTest.
    for (int i = 0; i < m_emptyCount; ++i)
        if (!EmptyNeighbourJoins(m_empties[i], m_ownChain) || !EmptyNeighbourJoins(m_empties[i], m_oppChain))
            return FinalTest();
    if (m_oppChain == 0 && m_ownChain != 0 && Liberties(m_ownChain) > 2)
        return true;
    if (!m_recordedSet && m_ownIsTarget)
        return true;
    return FinalTest();
}

} // namespace

bool FilterSolverMove(SolverPoint p, const SolverPosition& position, int colour, const SolverProblem& problem,
                      const uint8_t wallCodes[kSolverCells])
{
    // Points off the board are kept, which also guards the neighbour lookups in the scan.
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    return FilterScan(p, position, colour, problem, wallCodes).Reject();
}
