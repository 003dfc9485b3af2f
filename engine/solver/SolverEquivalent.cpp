// Symmetric and equivalent candidates: mirror images of other candidates in a symmetric local
// position, and candidates that touch the same chains and empty points as another of the same
// value, are marked so that the search never tries them.
#include "engine/solver/SolverExpand.h"

#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverTrialSupport.h"

#include <cmath>

namespace {

// Thins out a node's candidates by giving redundant ones a negative marker value and a link to
// another candidate. Run summarises the chains and empty points around each live candidate,
// derives possible mirror symmetries from the candidates' centre and checks them against the
// stones with a flood. The symmetries that survive strike out mirror images, and the remaining
// candidates are compared in pairs. Later steps rely on the summaries stored in the table and pass
// over candidates already marked, so the order in Run matters.
constexpr int kMaxSymmetries = 5;
constexpr int kFloodQueue = 250;
// A square has eight symmetries, counting the identity, so one point has at most eight images
// including itself.
constexpr int kMaxOrbit = 8;

// p1 and p2 are sums of a coordinate and its mirror image, such as 11 for an axis at x = 5.5. For
// kind 4, p1 is the difference x - y along the axis, and for kind 5 the sum x + y.
struct Symmetry
{
    int kind = 0;
    int p1 = 0;
    int p2 = 0;
};

// With p1 = 2, kind 4 sends (7, 3) to (5, 5); with p1 = 10, kind 5 sends (3, 4) to (6, 7). Each
// mapping undoes itself when applied twice. The result may lie off the board, so callers must test
// it.
SolverPoint MirrorSolverPoint(SolverPoint p, const Symmetry& s)
{
    switch (s.kind)
    {
    case 1:
        return MakeSolverPoint(s.p1 - p.x, p.y);
    case 2:
        return MakeSolverPoint(p.x, s.p2 - p.y);
    case 3:
        return MakeSolverPoint(s.p1 - p.x, s.p2 - p.y);
    case 4:
        return MakeSolverPoint(p.y + s.p1, p.x - s.p1);
    default:
        return MakeSolverPoint(s.p1 - p.y, s.p1 - p.x);
    }
}

double Fraction(double v) { return v - std::trunc(v); }

class Equivalence
{
public:
    Equivalence(const SolverPosition& position, const SolverProblem& problem, const uint8_t* codes,
                SolverCandidateTable& table)
        : m_position(position), m_problem(problem), m_codes(codes), m_table(table)
    {
        // The chain statuses serve as sort keys for InsertChainSorted, which gives the sets a
        // common order; SameChainSet depends on it because it looks only at the first two ids.
        for (int id = 0; id < kSolverChainSlots; ++id)
            m_keys[id] = problem.chainStatus[id];
    }

    void Run();

private:
    SolverCandidate& Record(int i) { return m_table.records[i]; }
    bool Live(int i) { return Record(i).value > kSolverMarkerLimit; }
    int Count() const { return m_problem.candidates.count; }
    SolverPoint PointOf(int i) const { return m_problem.candidates[i]; }
    // A wall chain outside the core needs at least four liberties to count. SameChainSet treats
    // solid chains as interchangeable.
    bool Solid(int chain) const
    {
        int status = m_problem.chainStatus[chain];
        return status == kCoreWallChain || (status == kWallChain && m_position.chainLiberties[chain] > 3);
    }

    void Summarise(int i);
    bool SameChainSet(const SolverChainSet8& a, const SolverChainSet8& b) const;
    void CountSharedEmpties(int i);
    int CollectSymmetries();
    void Verify();
    void CheckSymmetryAtPoint(SolverPoint q);
    bool MarkOrbits();
    void MarkPairs();

    const SolverPosition& m_position;
    const SolverProblem& m_problem;
    const uint8_t* m_codes;
    SolverCandidateTable& m_table;
    int m_keys[kSolverChainSlots];
    Symmetry m_symmetries[kMaxSymmetries];
    int m_symmetryCount = 0;
    SolverPointList<kFloodQueue> m_queue;
};

// Own stands for the target colour and opp for the attacker colour, whichever side is to move. The
// counts are reset first because the records may be summarised again at another node.
void Equivalence::Summarise(int i)
{
    SolverCandidate& c = Record(i);
    SolverPoint p = PointOf(i);
    c.ownNeighbourChains.Clear();
    c.oppNeighbourChains.Clear();
    c.emptyNeighbourCount = 0;
    c.differingEmpties = 0;
    for (SolverPoint d : {MakeSolverPoint(0, 1), MakeSolverPoint(0, -1), MakeSolverPoint(1, 0), MakeSolverPoint(-1, 0)})
    {
        SolverPoint n = MakeSolverPoint(p.x + d.x, p.y + d.y);
        int v = m_position.cells[SolverCellOf(n)];
        int chain = m_position.chainOf[SolverCellOf(n)];
        if (v == m_problem.targetColour && v != kSolverEmpty)
            InsertChainSorted(c.ownNeighbourChains, chain, m_keys);
        else if (v == m_problem.attackerColour && v != kSolverEmpty)
            InsertChainSorted(c.oppNeighbourChains, chain, m_keys);
        else if (v == kSolverEmpty)
            c.emptyNeighbours[++c.emptyNeighbourCount] = n;
    }
}

bool Equivalence::SameChainSet(const SolverChainSet8& a, const SolverChainSet8& b) const
{
    if (a.count == 0 && b.count == 0)
        return true;
    if (a.count == 0 || b.count == 0)
        return false;
    // Two solid chains in front settle the matter, even if their ids and the rest of the sets
    // differ.
    if (Solid(a.ids[1]) && Solid(b.ids[1]))
        return true;
    if (a.ids[1] != b.ids[1])
        return false;
    if (a.count == 1 && b.count == 1)
        return true;
    if (a.count == 1 || b.count == 1)
        return false;
    // With two or more chains in both sets, equal first ids are not enough: the second chains must
    // both be solid. Further ids are not looked at.
    return Solid(a.ids[2]) && Solid(b.ids[2]);
}

// Counts the empty neighbours that are candidates themselves and touch other chains than candidate
// i does. Empty points that are not candidates do not count.
void Equivalence::CountSharedEmpties(int i)
{
    SolverCandidate& c = Record(i);
    int front = 0;
    for (int e = 1; e <= c.emptyNeighbourCount; ++e)
    {
        int k = m_table.IndexOf(c.emptyNeighbours[e]);
        if (k == 0)
            continue;
        const SolverCandidate& other = Record(k);
        if (SameChainSet(c.ownNeighbourChains, other.ownNeighbourChains) &&
            SameChainSet(c.oppNeighbourChains, other.oppNeighbourChains))
            continue;
        // Differing points are moved to the front, which lets MarkPairs find a single one at index
        // 1. If only the second of three differs, it changes places with the first and the count
        // is 1.
        std::swap(c.emptyNeighbours[e], c.emptyNeighbours[++front]);
    }
    c.differingEmpties = static_cast<uint8_t>(front);
}

// Proposes symmetries from the centre of the live candidates alone. A true mirror axis holds both
// the plain and the weighted centre, but the reverse need not be true, so Verify has to check each
// proposal.
int Equivalence::CollectSymmetries()
{
    double weights = 0;
    double sumX = 0;
    double sumY = 0;
    double plainX = 0;
    double plainY = 0;
    int live = 0;
    for (int i = 1; i <= Count(); ++i)
    {
        if (!Live(i))
            continue;
        const SolverCandidate& c = Record(i);
        // Two empty points, one own and one opposing chain give 2 + 8 + 64 = 74. With at most four
        // neighbours the three counts cannot run into each other, so different mixes get different
        // weights.
        double w = c.emptyNeighbourCount + 8.0 * c.ownNeighbourChains.count + 64.0 * c.oppNeighbourChains.count;
        SolverPoint p = PointOf(i);
        weights += w;
        sumX += p.x * w;
        sumY += p.y * w;
        plainX += p.x;
        plainY += p.y;
        ++live;
    }
    // Also guards the divisions below.
    if (weights == 0 || live == 0)
        return 0;
    const double cx = sumX / weights;
    const double cy = sumY / weights;
    const double mx = plainX / live;
    const double my = plainY / live;
    if (std::trunc(cx) < 1 || std::trunc(cx) > SolverSize || std::trunc(cy) < 1 || std::trunc(cy) > SolverSize)
        return 0;
    const double fcx = Fraction(cx);
    const double fcy = Fraction(cy);
    const double fmx = Fraction(mx);
    const double fmy = Fraction(my);
    const bool ko = m_position.koActive != 0;
    // An axis runs through points (fraction 0) or midway between them (0.5). A ko has to lie on
    // the axis, since its mirror image would otherwise need a second ko, and that rules out the
    // midway axis.
    auto onLine = [&](double centre, double fc, double fm, double m, int koCoordinate)
    {
        if (m != centre)
            return false;
        if (fc == 0 && fm == 0)
            return !ko || koCoordinate == static_cast<int>(std::trunc(centre + 0.5));
        return fc == 0.5 && fm == 0.5 && !ko;
    };
    bool column = onLine(cx, fcx, fmx, mx, m_position.koX);
    bool row = onLine(cy, fcy, fmy, my, m_position.koY);
    // Candidates of equal weight at x = 4 and x = 7 have their centre at 5.5, so p1 is 11 and 11 -
    // 4 = 7.
    const int p1 = static_cast<int>(std::trunc(2 * cx + 0.5));
    const int p2 = static_cast<int>(std::trunc(2 * cy + 0.5));
    if (column)
        m_symmetries[m_symmetryCount++] = {1, p1, 0};
    if (row)
        m_symmetries[m_symmetryCount++] = {2, 0, p2};
    if (column && row)
        m_symmetries[m_symmetryCount++] = {3, p1, p2};
    int d1 = static_cast<int>(std::trunc(cx - cy + 0.5));
    if (fcy == fcx && fmy == fmx && d1 == static_cast<int>(std::trunc(mx - my + 0.5)) &&
        (!ko || m_position.koX - m_position.koY == d1))
        m_symmetries[m_symmetryCount++] = {4, d1, 0};
    int d2 = static_cast<int>(std::trunc(cx + cy + 0.5));
    // The fractions must be both zero or add up to 1, so that the sum of the coordinates is whole:
    // a centre of (4.25, 5.75) gives d2 = 10.
    if (Fraction(1 - fcy) == fcx && Fraction(1 - fmy) == fmx && d2 == static_cast<int>(std::trunc(mx + my + 0.5)) &&
        (!ko || m_position.koX + m_position.koY == d2))
        m_symmetries[m_symmetryCount++] = {5, d2, 0};
    return m_symmetryCount;
}

// Compares q with its image under each remaining symmetry. A border cell is compared as well,
// though not marked or queued as q, so a symmetry must also fit the board's edge where the flood
// meets it.
void Equivalence::CheckSymmetryAtPoint(SolverPoint q)
{
    const int cell = SolverCellOf(q);
    const bool border = m_position.cells[cell] == kSolverBorder;
    if (!border)
    {
        if (IsSolverVisited(cell))
            return;
        MarkSolverVisited(cell);
        // Cells with kWallCode or a higher code are compared but not expanded, which keeps the
        // flood inside the wall.
        if (m_codes[cell] < kWallCode)
        {
            if (m_queue.count < kFloodQueue)
                m_queue[++m_queue.count] = q;
            else
                m_queue[m_queue.count] = q;
        }
    }
    for (int s = 0; s < m_symmetryCount;)
    {
        SolverPoint image = MirrorSolverPoint(q, m_symmetries[s]);
        // Coordinates 0 and SolverSize + 1 are allowed because border cells take part. The range
        // has to be tested before the cell is read.
        if (image.x < 0 || image.x > SolverSize + 1 || image.y < 0 || image.y > SolverSize + 1 ||
            m_position.cells[SolverCellOf(image)] != m_position.cells[cell])
        {
            // The last symmetry moves into the freed slot, so s stays to test that one at the same
            // point.
            m_symmetries[s] = m_symmetries[--m_symmetryCount];
            continue;
        }
        int imageCell = SolverCellOf(image);
        if (!IsSolverVisited(imageCell))
        {
            MarkSolverVisited(imageCell);
            if (m_codes[imageCell] < kWallCode)
            {
                if (m_queue.count < kFloodQueue)
                    m_queue[++m_queue.count] = image;
                else
                    m_queue[m_queue.count] = image;
            }
        }
        ++s;
    }
}

// Drops each symmetry that fails at a compared point and stops early when none is left. The flood
// starts at the first inner chain or, without one, at the first candidate.
void Equivalence::Verify()
{
    NextSolverMark();
    m_queue.Clear();
    SolverPoint start = m_problem.innerChains.count > 0 ? m_position.chainOrigin[m_problem.innerChains.ids[1]]
                                                        : PointOf(1);
    CheckSymmetryAtPoint(start);
    while (m_queue.count > 0 && m_symmetryCount > 0)
    {
        SolverPoint q = m_queue[m_queue.count--];
        for (SolverPoint d : {MakeSolverPoint(0, -1), MakeSolverPoint(-1, 0), MakeSolverPoint(0, 1), MakeSolverPoint(1, 0)})
            CheckSymmetryAtPoint(MakeSolverPoint(q.x + d.x, q.y + d.y));
    }
}

// False when an image left the board: the orbit step stops there.
bool Equivalence::MarkOrbits()
{
    NextSolverMark();
    for (int i = 1; i <= Count(); ++i)
    {
        if (!Live(i))
            continue;
        SolverPoint orbit[kMaxOrbit];
        int size = 0;
        orbit[size++] = PointOf(i);
        MarkSolverVisited(SolverCellOf(PointOf(i)));
        for (int s = 0; s < m_symmetryCount && size < kMaxOrbit; ++s)
        {
            // Fixed before the loop, so images found under this symmetry are not mirrored by it
            // again, only by the later ones. With kinds 1 and 2 and both sums 20, (4, 5) brings in
            // (16, 5), then (4, 15) and (16, 15).
            const int known = size;
            for (int k = 0; k < known && size < kMaxOrbit; ++k)
            {
                SolverPoint image = MirrorSolverPoint(orbit[k], m_symmetries[s]);
                if (!IsOnSolverBoard(image.x, image.y))
                    return false;
                if (IsSolverVisited(SolverCellOf(image)))
                    continue;
                MarkSolverVisited(SolverCellOf(image));
                orbit[size++] = image;
                int j = m_table.IndexOf(image);
                if (j != 0 && Live(j))
                {
                    // The candidate with the lowest number in the orbit stays live, and its images
                    // link to it.
                    Record(j).value = -30000;
                    Record(j).link = static_cast<uint8_t>(i);
                }
            }
        }
    }
    return true;
}

// Pairs must agree in value, chain sets and the number of differing empty points, with at most one
// such point, which must be the same for both. A link may lead to a candidate that is itself
// marked later, so links can form a chain.
void Equivalence::MarkPairs()
{
    for (int i = 1; i <= Count(); ++i)
        for (int j = i + 1; j <= Count() && Live(i); ++j)
        {
            if (!Live(j))
                continue;
            SolverCandidate& a = Record(i);
            SolverCandidate& b = Record(j);
            if (a.value != b.value || a.differingEmpties != b.differingEmpties || a.differingEmpties > 1)
                continue;
            if (a.differingEmpties == 1 && !SamePoint(a.emptyNeighbours[1], b.emptyNeighbours[1]))
                continue;
            if (!SameChainSet(a.ownNeighbourChains, b.ownNeighbourChains) ||
                !SameChainSet(a.oppNeighbourChains, b.oppNeighbourChains))
                continue;
            SolverPoint p = PointOf(i);
            // The lists are compared as sets, since CountSharedEmpties may have reordered them.
            bool sameOne = a.emptyNeighbourCount == 1 && b.emptyNeighbourCount == 1 &&
                           SamePoint(a.emptyNeighbours[1], b.emptyNeighbours[1]);
            bool sameTwo = a.emptyNeighbourCount == 2 && b.emptyNeighbourCount == 2 &&
                           ((SamePoint(a.emptyNeighbours[1], b.emptyNeighbours[1]) &&
                             SamePoint(a.emptyNeighbours[2], b.emptyNeighbours[2])) ||
                            (SamePoint(a.emptyNeighbours[1], b.emptyNeighbours[2]) &&
                             SamePoint(a.emptyNeighbours[2], b.emptyNeighbours[1])));
            // Here the two count as equal and the later one is kept. Only the position of
            // candidate i is tested for the inner area.
            if (GetPackedCell(p.x, p.y, m_problem.area) == kAreaInner || sameOne || sameTwo)
            {
                a.value = -30001;
                a.link = static_cast<uint8_t>(j);
            }
            else if (a.emptyNeighbourCount < b.emptyNeighbourCount)
            {
                a.value = -30002;
                a.link = static_cast<uint8_t>(j);
            }
            else if (b.emptyNeighbourCount < a.emptyNeighbourCount)
            {
                b.value = -30002;
                b.link = static_cast<uint8_t>(i);
            }
        }
}

void Equivalence::Run()
{
    if (Count() == 0)
        return;
    // All live records must be filled before the next steps, which compare candidates with one
    // another.
    for (int i = 1; i <= Count(); ++i)
        if (Live(i))
            Summarise(i);
    if (CollectSymmetries() > 0)
    {
        Verify();
        // The result is not used: images marked before an orbit left the board stay marked, and
        // the pair step still runs.
        if (m_symmetryCount > 0)
            MarkOrbits();
    }
    for (int i = 1; i <= Count(); ++i)
        if (Live(i))
            CountSharedEmpties(i);
    MarkPairs();
}

} // namespace

void PruneEquivalentCandidates(const SolverPosition& position, const SolverProblem& problem,
                               const uint8_t wallCodes[kSolverCells], SolverCandidateTable& table)
{
    Equivalence(position, problem, wallCodes, table).Run();
}
