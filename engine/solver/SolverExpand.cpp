// Node expansion: collecting, scoring, trying and ordering the candidate moves of one node.
#include "engine/solver/SolverExpand.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <algorithm>
#include <memory>

namespace {

// Produces the moves to search at one node of a fight between an attacker colour and a target
// colour, or settles the node at once with a single move. Run gathers candidates, marks the
// unusable ones, scores the rest, asks the position table, tries candidates in order of value,
// then smooths the values and sorts the survivors into the ply record. The candidate list and the
// table records share one 1-based index. A value at or below kSolverMarkerLimit is a rejection
// mark and not a score, so scoring and selection pass over such entries.
constexpr int kExtraListLimit = 140;

// Working state of a single expansion. It keeps references to the caller's position, problem, wall
// list and ply stack, so it must not outlive the call that made it, and its results are left in
// those objects as well as in the returned value.
class Expansion
{
public:
    Expansion(SolverPosition& position, SolverProblem& problem, int side, int ply, const SolverHeuristics& heuristics,
              SolverWallList& wallList, const uint8_t* distanceBoard, SolverPlyStack& stack)
        : m_position(position), m_problem(problem), m_side(side), m_ply(ply), m_h(heuristics), m_wallList(wallList),
          m_distance(distanceBoard), m_stack(stack), m_record(stack.Record(ply)),
          m_attacker(problem.attackerColour), m_target(problem.targetColour)
    {
    }

    SolverExpansion Run();

private:
    // Tunable weights are read by word number from the heuristics.
    int W(int word) const { return m_h.Word(word); }
    int Cell(SolverPoint p) const { return m_position.cells[SolverCellOf(p)]; }
    // Without a wall list a point reads as kWallUntouched. Calls that need the raw code array get
    // SolverBorderMap or a null pointer in that case instead.
    int Code(SolverPoint p) const { return m_wallList ? m_wallList->codes[SolverCellOf(p)] : kWallUntouched; }
    int Liberties(int chain) const { return m_position.chainLiberties[chain]; }
    // Returns the index of the candidate's entry, or 0 when there is none to use. With noNew set
    // the list must not grow, so callers that need the entry afterwards have to test for 0.
    int Add(SolverPoint p, bool noNew, bool testLegal, int value)
    {
        return AddSolverCandidate(p, m_position, m_side, noNew, testLegal, m_problem, m_table, value);
    }
    // List only: no value, no legality test.
    void List(SolverPoint p) { Add(p, false, false, 0); }
    SolverCandidate& Record(int i) { return m_table.records[i]; }

    bool QuickCapture();
    void WalkSingleClosingPoints();
    void WalkEmptyPoint(SolverPoint p, bool carryOn);
    void FilterListed();
    void AddWallMoves();
    void Score(int i);
    void AddParentRefutations();
    void AddInnerChainLiberties();
    void AddExitPoints();
    bool ProbeTable();
    bool OrderingLoop();
    void PruneEmptyAreas();
    void Smooth();
    // Makes the candidate the node's only move and returns true, or returns false when it retakes
    // a ko that this side may not count on.
    bool Decide(int index, uint8_t tag);

    SolverPosition& m_position;
    SolverProblem& m_problem;
    const int m_side;
    const int m_ply;
    const SolverHeuristics& m_h;
    SolverWallList& m_wallList;
    const uint8_t* m_distance;
    SolverPlyStack& m_stack;
    SolverPly& m_record;
    const int m_attacker;
    const int m_target;
    // records[i] and tags[i] belong to m_problem.candidates[i]. The index stays valid during the
    // expansion, which is why rejected moves are marked by value here and not removed.
    SolverCandidateTable m_table;
    // Filled for the attacker only. The areas are held by pointer, so a trial can be given the
    // address of one.
    SolverEmptyAreas m_areas;
    SolverExpansion m_out;
};

// Lists an empty point when it has at least two empty neighbours and touches an attacker wall
// chain with fewer than 4 liberties. With carryOn the walk goes on to the neighbours, which are
// visited with carryOn false, so it reaches one step and no further.
void Expansion::WalkEmptyPoint(SolverPoint p, bool carryOn)
{
    if (!IsOnSolverBoard(p.x, p.y) || Cell(p) != kSolverEmpty)
        return;
    const SolverPoint steps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int empty = 0;
    bool weakWall = false;
    for (SolverPoint d : steps)
    {
        SolverPoint n = MakeSolverPoint(p.x + d.x, p.y + d.y);
        // The neighbour may lie off the board. Its cell then holds a border value that matches
        // neither test below.
        int v = Cell(n);
        if (v == kSolverEmpty)
            ++empty;
        else if (v == m_attacker)
        {
            int status = m_problem.chainStatus[m_position.chainOf[SolverCellOf(n)]];
            if (status == kWallChain && Liberties(m_position.chainOf[SolverCellOf(n)]) < 4)
                weakWall = true;
            // Contact with a core wall chain ends the walk here, though the point itself can still
            // be listed.
            if (status == kCoreWallChain)
                carryOn = false;
        }
    }
    if (m_table.IndexOf(p) == 0 && empty > 1 && weakWall)
        List(p);
    if (!carryOn)
        return;
    for (SolverPoint d : steps)
        WalkEmptyPoint(MakeSolverPoint(p.x + d.x, p.y + d.y), false);
    // A class 2 point also visits one diagonal neighbour of the same class. The break stops after
    // the first such point found.
    if (SolverSymClass[SolverCellOf(p)] == 2)
        for (SolverPoint d : {MakeSolverPoint(1, 1), MakeSolverPoint(1, -1), MakeSolverPoint(-1, 1),
                              MakeSolverPoint(-1, -1)})
        {
            SolverPoint q = MakeSolverPoint(p.x + d.x, p.y + d.y);
            if (IsOnSolverBoard(q.x, q.y) && SolverSymClass[SolverCellOf(q)] == 2)
            {
                WalkEmptyPoint(q, false);
                break;
            }
        }
}

// The points are stored as pairs at (1, 2), (3, 4) and so on, and an x of 0 in the second place
// means the first point stands alone. With a count of 5 the loop reads pairs 1 and 3 and leaves
// entry 5, which has no partner.
void Expansion::WalkSingleClosingPoints()
{
    const SolverPointList<20>& pairs = m_problem.pointPairs;
    for (int i = 1; i + 1 <= pairs.count; i += 2)
        if (pairs[i + 1].x == 0)
            WalkEmptyPoint(pairs[i], true);
}

bool Expansion::QuickCapture()
{
    // The count is tested before ids[1] is read, so an empty target set never reaches the liberty
    // lookup.
    if (m_side != m_attacker || m_problem.targets.count != 1 || Liberties(m_problem.targets.ids[1]) >= 3)
        return false;
    SolverChainSet<> single;
    AddToByteSet(single, m_problem.targets.ids[1], kSolverProblemSetCapacity);
    SolverMoveList moves;
    // The defender holds the kos: a capture that needs a ko retake is no decision here (it
    // would set no ko flag); the search weighs it with the threats of the pass.
    FindCaptureMoves(single, m_position, m_problem.chainStatus, moves, nullptr, false, false, true, false, 0);
    if (moves.count == 0)
        return false;
    // One capturing move is enough to settle the node. It becomes the record's only move, and the
    // record is kept from being stored.
    m_record.current = 1;
    m_record.moves[1] = SolverMoveEntry{moves[1], 0};
    m_record.storable = 0;
    m_out.decided = true;
    m_out.outcome = kExpandCaptured;
    return true;
}

// Goes once over the listed points, marks illegal ones, builds the attacker's empty areas and
// drops target moves that are fully walled in. Moves added by later steps do not pass through
// here, so those steps ask for a legality test in Add where they need one.
void Expansion::FilterListed()
{
    for (int i = 1; i <= m_problem.candidates.count; ++i)
    {
        SolverPoint p = m_problem.candidates[i];
        char reason = ' ';
        if (!IsLegalSolverMove(m_side, p.x, p.y, m_position, reason))
        {
            // Reason 'k' is a ko refusal. Any other reason rejects the move for good, while a ko
            // move is judged by the ko balance and stays in the list if neither case below
            // applies.
            if (reason != 'k')
                Record(i).value = -30003;
            else if (m_stack.Record(0).koBalance * m_side < 0)
            {
                // The ko flag of the side to move records that this result depended on a ko it
                // could not retake.
                Record(i).value = -30003;
                (m_side == kSolverBlack ? m_record.koFlagBlack : m_record.koFlagWhite) = 1;
            }
            else if (m_ply > 2)
            {
                const SolverPly& back = m_stack.Record(m_ply - 3);
                if (back.koBalance - m_position.koBalance == 2 * m_side && SamePoint(back.koPoint, p))
                    Record(i).value = -30027;
            }
        }
        if (m_side == m_attacker && Code(p) == 13 && Record(i).regionNumber == 0)
        {
            auto area = std::make_unique<SolverEmptyArea>();
            // Numbers start at 1, so region number 0 can stand for no area. An area that fails to
            // build is dropped, and the next one takes the same number.
            area->number = static_cast<uint8_t>(m_areas.empty() ? 1 : m_areas.back()->number + 1);
            if (BuildEmptyArea(m_target, m_attacker, p, m_position, m_problem.chainStatus,
                               m_wallList ? m_wallList->codes : nullptr, m_table, *area))
                m_areas.push_back(std::move(area));
        }
        if (m_side == m_target)
        {
            // A point walled in on every side by the core or the wall itself is no move.
            auto walled = [&](int dx, int dy)
            {
                SolverPoint q = MakeSolverPoint(p.x + dx, p.y + dy);
                // Board edge counts as wall, so a corner point needs only its on-board neighbours
                // to be closed.
                if (Cell(q) == kSolverBorder)
                    return true;
                if (Code(q) < kWallCode)
                    return false;
                int chain = m_position.chainOf[SolverCellOf(q)];
                // An empty point with a wall code is closed, but a stone closes the side only if
                // its chain is core wall. A weaker wall chain might still be captured.
                return Cell(q) == kSolverEmpty || m_problem.chainStatus[chain] == kCoreWallChain;
            };
            bool all = walled(0, 0);
            for (SolverPoint d : {MakeSolverPoint(-1, 1), MakeSolverPoint(0, 1), MakeSolverPoint(1, 1),
                                  MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0), MakeSolverPoint(-1, -1),
                                  MakeSolverPoint(0, -1), MakeSolverPoint(1, -1)})
                all = all && walled(d.x, d.y);
            // The test on the old value keeps an earlier rejection mark from being overwritten.
            if (all && Record(i).value > kSolverMarkerLimit)
                Record(i).value = -30023;
        }
    }
}

// Adds moves that bear on the wall: the listed wall points, moves around wall chains in atari, and
// liberties of non-core chains that have two left.
void Expansion::AddWallMoves()
{
    for (int i = 1; i <= m_problem.wallPoints.count; ++i)
        Add(m_problem.wallPoints[i], false, true, W(85));
    const SolverChainSet<>& wall = m_problem.wallChains;
    const uint8_t* codes = m_wallList ? m_wallList->codes : nullptr;
    // The first wallCoreCount ids are the core chains. The attacker looks at all wall chains, the
    // target only at those after the core; with a core count of 2 it starts at 3.
    for (int i = m_side == m_attacker ? 1 : m_problem.wallCoreCount + 1; i <= wall.count; ++i)
    {
        int chain = wall.ids[i];
        SolverPoint origin = m_position.chainOrigin[chain];
        if (Liberties(chain) == 1)
        {
            SolverMoveList moves;
            CaptureMovesAround(chain, m_position, m_side, moves);
            for (int k = 1; k <= moves.count; ++k)
                Add(moves[k], false, true, W(85));
        }
        else if (Liberties(chain) == 2 && i > m_problem.wallCoreCount)
        {
            SolverLibertyList libs;
            ChainLibertiesUpTo(2, origin.x, origin.y, m_position, libs);
            if (libs.count < 2 || codes == nullptr)
                continue;
            SolverPoint a = libs.points[1];
            SolverPoint b = libs.points[2];
            AddTwoLibertyWallMove(m_position, m_problem, codes, m_table, m_side, W(85), a);
            AddTwoLibertyWallMove(m_position, m_problem, codes, m_table, m_side, W(85), b);
            // Each liberty is looked at in turn. If an attacker stone on a would have fewer than
            // two liberties, b is added as well, unless it is already listed. The second swap
            // restores the first order.
            for (int turn = 0; turn < 2; ++turn)
            {
                if (m_table.IndexOf(b) == 0 && AnalyseMoveLibertiesAt(a.x, a.y, m_attacker, m_position).liberties < 2)
                    Add(b, false, true, 0);
                std::swap(a, b);
            }
        }
    }
}

// Adds positional terms to the value the candidate already has, so bonuses given by AddWallMoves
// are kept. A move refused by FilterSolverMove gets a mark and no score.
void Expansion::Score(int i)
{
    SolverCandidate& c = Record(i);
    SolverPoint p = m_problem.candidates[i];
    if (FilterSolverMove(p, m_position, m_side, m_problem, m_wallList ? m_wallList->codes : SolverBorderMap))
    {
        c.value = -30004;
        return;
    }
    int value = c.value;
    int d = m_distance[SolverCellOf(p)];
    // Nearer points earn more: a distance of 3 gives 5 * W(48), and 8 or more gives nothing. A
    // distance of 0 also gives nothing.
    if (d != 0 && 8 - d > 0)
        value += W(48) * (8 - d);
    const int cls = SolverSymClass[SolverCellOf(p)];
    const int half = SolverHalf;
    // Moves a coordinate away from the centre. With half at 10, 2 becomes 1, 10 stays 10 and 18
    // becomes 19. The divisor is zero for half 2, so callers test half > 2 first; results off the
    // board are caught by IsOnSolverBoard.
    auto project = [&](int c0) { return ((half - 1) * c0 - half) / (half - 2); };
    bool cornerDone = false;
    if (cls == SolverOrbitRowStart[2] && half > 2)
    {
        int px = project(p.x);
        int py = project(p.y);
        if (IsOnSolverBoard(px, p.y) && IsOnSolverBoard(p.x, py) && Cell(MakeSolverPoint(px, p.y)) == kSolverEmpty &&
            Cell(MakeSolverPoint(p.x, py)) == kSolverEmpty)
        {
            value += W(22);
            cornerDone = true;
        }
    }
    if (!cornerDone && cls == 2 && half > 2)
    {
        if (SolverLineOf(p.y) == 1 && IsOnSolverBoard(project(p.x), p.y) &&
            Cell(MakeSolverPoint(project(p.x), p.y)) != m_side)
            value += W(21);
        else if (SolverLineOf(p.x) == 1 && IsOnSolverBoard(p.x, project(p.y)) &&
                 Cell(MakeSolverPoint(p.x, project(p.y))) != m_side)
            value += W(21);
    }
    if (cls == 1)
        value -= W(20);

    SolverChainSet8 chains;
    // The neighbour scoring updates a 16-bit value through a reference and gathers the chains it
    // meets, so the running total is copied out here and back after the loop.
    int16_t scored = static_cast<int16_t>(value);
    const uint8_t* codes = m_wallList ? m_wallList->codes : SolverBorderMap;
    SolverScoreContext context{m_position, m_problem, m_h, codes, chains};
    for (SolverPoint dir : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        ScoreAreaNeighbour(dir.x, dir.y, p, scored, context);
    value = scored;
    // Big chains with many liberties weigh more: 3 stones with 4 liberties add 6 * W(66).
    for (int k = 1; k <= chains.count; ++k)
        value += (m_position.chainStones[chains.ids[k]] + Liberties(chains.ids[k]) - 1) * W(66);

    auto open = [&](SolverPoint q) { return Cell(q) == kSolverEmpty && Code(q) >= 11; };
    bool sidesOpen = true;
    for (SolverPoint dir : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        sidesOpen = sidesOpen && open(MakeSolverPoint(p.x + dir.x, p.y + dir.y));
    // A point with four open sides touches no stone and settles little, so it loses value, and
    // more if the diagonals are open too.
    if (sidesOpen)
    {
        value -= W(28);
        if (SolverLineOf(p.x) == 1 || SolverLineOf(p.y) == 1)
            value -= W(28);
        bool diagonalsOpen = true;
        for (SolverPoint dir : {MakeSolverPoint(-1, -1), MakeSolverPoint(1, -1), MakeSolverPoint(-1, 1),
                                MakeSolverPoint(1, 1)})
            diagonalsOpen = diagonalsOpen && open(MakeSolverPoint(p.x + dir.x, p.y + dir.y));
        if (diagonalsOpen)
            value -= W(29);
    }
    // The lower bound keeps a poor score above marks such as -30004, so a bad move is not mistaken
    // for a rejected one.
    c.value = static_cast<int16_t>(std::clamp(value, -29999, 32000));
}

// Moves that refuted lines at the parent are likely to work here too. Unlike the candidate list
// these arrays start at 0, and both the count and the capacity bound the loops.
void Expansion::AddParentRefutations()
{
    if (m_ply < 2)
        return;
    const SolverPly& parent = m_stack.Record(m_ply - 1);
    const bool noNew = m_problem.candidatesFrozen != 0;
    for (int i = 0; i < parent.refutationCount && i < kSolverRefutations; ++i)
        Add(parent.refutations[i], noNew, true, W(33));
    for (int i = 0; i < parent.childRefutationCount && i < kSolverRefutations; ++i)
    {
        bool alsoRefutation = false;
        for (int k = 0; k < parent.refutationCount && k < kSolverRefutations; ++k)
            alsoRefutation = alsoRefutation || SamePoint(parent.refutations[k], parent.childRefutations[i]);
        Add(parent.childRefutations[i], noNew, true, alsoRefutation ? W(34) : W(35));
    }
}

// Looks for a point that is a liberty of several two-liberty chains at once, since an attacker
// stone there would leave each of them with one. Each further chain adds W(89), so two others
// besides the inner chain give 2 * W(89).
void Expansion::AddInnerChainLiberties()
{
    const bool noNew = m_problem.candidatesFrozen != 0;
    const SolverChainSet<>& inner = m_problem.innerChains;
    for (int i = 1; i <= inner.count; ++i)
    {
        int chain = inner.ids[i];
        if (Liberties(chain) != 2)
            continue;
        SolverPoint origin = m_position.chainOrigin[chain];
        SolverLibertyList libs;
        ChainLibertiesUpTo(2, origin.x, origin.y, m_position, libs);
        for (int k = 1; k <= libs.count; ++k)
        {
            SolverPoint l = libs.points[k];
            uint8_t empty = 0;
            SolverChainSet8 friends;
            SolverChainSet8 enemies;
            CollectNeighbourChains(m_target, l, m_position, empty, friends, enemies);
            int sum = 0;
            for (int f = 1; f <= friends.count; ++f)
                if (friends.ids[f] != chain && Liberties(friends.ids[f]) == 2)
                    ++sum;
            // Needs a second weak chain, and also either more than one empty neighbour or at least
            // three adjoining chains.
            if (sum == 0 || !(empty > 1 || friends.count >= 3))
                continue;
            // The point counts only if an attacker stone could stand there or its capture has an
            // answer, whichever side is to move.
            SolverSelfAtari check = CheckSelfAtari(m_attacker, l.x, l.y, m_position);
            if (check.safe || check.answered)
                Add(l, noNew, true, W(89) * sum);
        }
    }
}

void Expansion::AddExitPoints()
{
    const bool noNew = m_problem.candidatesFrozen != 0;
    const uint8_t* codes = m_wallList ? m_wallList->codes : SolverBorderMap;
    for (int i = 1; i <= m_problem.areaPoints.count; ++i)
    {
        SolverPoint p = m_problem.areaPoints[i];
        Add(p, noNew, true, 0);
        int at = m_table.IndexOf(p);
        // Add may leave the point out, for example when the list is frozen, and index 0 holds no
        // candidate.
        if (at == 0)
            continue;
        SolverChainSet8 chains;
        SolverScoreContext context{m_position, m_problem, m_h, codes, chains};
        // Starts from the present value, so a point that was scored before keeps that score and
        // gains the area terms on top.
        int16_t value = Record(at).value;
        for (SolverPoint d : {MakeSolverPoint(1, 0), MakeSolverPoint(-1, 0), MakeSolverPoint(0, 1), MakeSolverPoint(0, -1)})
            ScoreAreaPointNeighbour(MakeSolverPoint(p.x + d.x, p.y + d.y), value, context);
        int total = value;
        for (int k = 1; k <= chains.count; ++k)
            total += W(62) * m_position.chainStones[chains.ids[k]];
        Record(at).value = static_cast<int16_t>(total);
    }
}

// Looks the position up for the other side. A plain hit only gives its move a bonus and the search
// goes on; a swapped hit can settle the node. Returns true only when the record holds the settled
// move.
bool Expansion::ProbeTable()
{
    SolverTableProbe hit;
    if (!ProbeSolverTable(-m_side, m_position.hashKey, m_position.koBalance, hit))
        return false;
    if (!hit.swapped)
    {
        if (IsOnSolverBoard(hit.move.x, hit.move.y) && Cell(hit.move) == kSolverEmpty)
            Add(hit.move, false, true, W(32));
        return false;
    }
    // With a ko pending, the stored result is not taken as this node's answer.
    if (m_position.koActive)
        return false;
    m_record.depth = static_cast<uint8_t>(m_ply + hit.depth);
    m_out.outcome = m_side == m_attacker ? kExpandAttacker : kExpandTargetSide;
    m_record.koFlagWhite = hit.blackOpen;
    m_record.koFlagBlack = hit.whiteOpen;
    if (m_side == m_target)
    {
        uint8_t loses = 0;
        uint8_t repeatPly = 0;
        if (CheckSolverRepetition(m_stack.Records(), m_position.hashKey, m_position.koBalance, m_ply, m_side, m_attacker,
                                  loses, repeatPly) &&
            loses)
        {
            uint8_t& flag = m_side == kSolverBlack ? m_record.koFlagWhite : m_record.koFlagBlack;
            // When the repetition check goes against the target, an opponent ko flag is cleared.
            // The result then depends on the path that led here, so neither this record nor its
            // parent may be stored.
            if (flag)
            {
                flag = 0;
                m_record.storable = 0;
                m_stack.Record(m_ply - 1).storable = 0;
            }
        }
    }
    SolverTableProbe own;
    // The attacker needs an entry for its own side to know which move to play. Without one the
    // node is left undecided and expansion continues.
    if (!ProbeSolverTable(m_side, m_position.hashKey, m_position.koBalance, own) && m_side == m_attacker)
    {
        m_out.outcome = kExpandUndecided;
        return false;
    }
    m_record.koBalance = m_position.koBalance;
    m_record.captureBalance = m_position.captureBalance;
    m_record.hashKey = m_stack.Record(m_ply - 1).hashKey;
    m_record.koPoint = SolverPass();
    m_record.storable = 0;
    m_record.current = 1;
    m_record.moves[1] = SolverMoveEntry{own.move, 0};
    m_out.decided = true;
    return true;
}

// A ko retake with side times balance at or below 0 cannot settle the node. It gets 1000 points
// more and stays for the normal search; for side 1 that means a balance of 0 or less, while 1 lets
// the move decide.
bool Expansion::Decide(int index, uint8_t tag)
{
    SolverPoint p = m_problem.candidates[index];
    bool retakesKo = m_position.koActive && p.x == m_position.koX && p.y == m_position.koY;
    if (retakesKo && m_side * m_position.koBalance <= 0)
    {
        Record(index).value = static_cast<int16_t>(Record(index).value + 1000);
        return false;
    }
    m_record.current = 1;
    m_record.moves[1] = SolverMoveEntry{p, tag};
    m_out.decided = true;
    return true;
}

// Tries candidates from the highest value down until one settles the node, none is left or the
// trial budget is spent. Trials write back into the candidate's record, so the values seen by the
// later steps include what was learned here.
bool Expansion::OrderingLoop()
{
    int parentWallCode = -1;
    SolverPoint parentMove = SolverPass();
    if (m_ply >= 1)
    {
        const SolverPly& parent = m_stack.Record(m_ply - 1);
        if (parent.current > 0)
            parentMove = parent.moves[parent.current].point;
    }
    if (m_side == m_attacker && m_ply >= 2)
    {
        const SolverPly& grand = m_stack.Record(m_ply - 2);
        const SolverPly& parent = m_stack.Record(m_ply - 1);
        // The wall code of the parent's move is passed on only if no ko point was set, the move
        // was not a pass and the capture balance did not change between the two plies. Otherwise
        // it stays -1.
        if (grand.koPoint.x == 0 && !IsSolverPass(parentMove) && grand.captureBalance == parent.captureBalance)
            parentWallCode = Code(parentMove);
    }
    // Kept apart from the value so that a candidate is tried once even if its value rises during
    // the loop, as in Decide.
    bool eligible[kSolverCandidateLimit + 1] = {};
    for (int i = 1; i <= m_problem.candidates.count; ++i)
        eligible[i] = Record(i).value > kSolverMarkerLimit;
    SolverProblem& next = m_stack.ProblemOf(m_ply);
    int trials = 0;
    for (;;)
    {
        int best = 0;
        // The scan is repeated for each trial because values change and new candidates can appear.
        // On equal values the lower index goes first.
        for (int i = 1; i <= m_problem.candidates.count; ++i)
            if (eligible[i] && (best == 0 || Record(i).value > Record(best).value))
                best = i;
        if (best == 0)
            return false;
        eligible[best] = false;
        SolverPoint p = m_problem.candidates[best];

        SolverTrial trial;
        trial.move = p;
        trial.parentMove = parentMove;
        trial.parentWallCode = parentWallCode;
        trial.side = m_side;
        trial.ply = m_ply;
        trial.candidate = &Record(best);
        trial.tag = &m_table.tags[best];
        // After a parent move with a nonzero tag, a target move that is neither a ko retake nor a
        // wall point is checked for contact with an attacker chain in atari on the area points.
        // Without contact it is tried as a move played elsewhere.
        if (m_side == m_target && m_ply >= 2 && m_stack.Record(m_ply - 1).current > 0 &&
            m_stack.Record(m_ply - 1).moves[m_stack.Record(m_ply - 1).current].tag != 0 &&
            !(m_position.koActive && p.x == m_position.koX && p.y == m_position.koY) &&
            !ListContainsPoint(m_problem.wallPoints, p))
        {
            bool adjacent = false;
            for (int k = 1; k <= m_problem.areaPoints.count; ++k)
            {
                SolverPoint a = m_problem.areaPoints[k];
                if (Cell(a) != m_attacker || Liberties(m_position.chainOf[SolverCellOf(a)]) != 1)
                    continue;
                int chain = m_position.chainOf[SolverCellOf(a)];
                for (SolverPoint d : {MakeSolverPoint(1, 0), MakeSolverPoint(-1, 0), MakeSolverPoint(0, 1),
                                      MakeSolverPoint(0, -1)})
                {
                    int n = SolverCell(p.x + d.x, p.y + d.y);
                    if (m_position.cells[n] == m_attacker && m_position.chainOf[n] == chain)
                        adjacent = true;
                }
            }
            trial.away = !adjacent;
        }
        // Candidates outside any area have region number 0, which matches none, so trial.area is
        // left as it was.
        for (auto& area : m_areas)
            if (area->number == Record(best).regionNumber)
                trial.area = area.get();
        TrySolverMove(trial, m_position, m_problem, next, m_wallList, m_stack, m_h);
        ++trials;
        if (trial.undecided)
            m_out.undecidedMove = true;
        if (trial.done)
        {
            if (trial.outcome != 0)
                m_out.outcome = trial.outcome;
            // Mark -30006 comes with a better-known move from the table. If that move is playable
            // and not yet listed it joins the list and is made eligible, so this same loop will
            // try it.
            if (Record(best).value == -30006 && IsOnSolverBoard(trial.tableMove.x, trial.tableMove.y) &&
                Cell(trial.tableMove) == kSolverEmpty && m_table.IndexOf(trial.tableMove) == 0 &&
                !FilterSolverMove(trial.tableMove, m_position, m_side, m_problem,
                                  m_wallList ? m_wallList->codes : SolverBorderMap))
            {
                int added = Add(trial.tableMove, false, false, W(30));
                if (added != 0)
                    eligible[added] = true;
            }
            // A finished trial can also end in rejection. Only a value still above the marks may
            // settle the node.
            if (Record(best).value > kSolverMarkerLimit && Decide(best, m_table.tags[best]))
                return true;
        }
        // Tested after the trial is counted, so a budget of 10 allows 11 trials.
        if (trials > W(51))
            return false;
    }
}

// Thins out candidates in closed empty areas using what the trials found, so it has to run after
// OrderingLoop.
void Expansion::PruneEmptyAreas()
{
    for (auto& area : m_areas)
    {
        if (!area->closed)
            continue;
        int highest = 0;
        for (int i = 1; i <= area->candidateCount; ++i)
        {
            int at = m_table.IndexOf(area->candidatePoints[i]);
            if (at != 0)
                highest = std::max<int>(highest, Record(at).trialCount);
        }
        if (highest > 0)
            for (int i = 1; i <= area->candidateCount; ++i)
            {
                int at = m_table.IndexOf(area->candidatePoints[i]);
                // Where some point reached a higher trial count, weaker points go. With counts 2
                // and 1, the second is dropped at value 99 but kept at 100.
                if (at != 0 && Record(at).trialCount < highest && Record(at).value >= -29999 && Record(at).value <= 99)
                    Record(at).value = -30021;
            }
        // If no trial set its flag, the distance stays at 1000 and only the d >= 7 test below can
        // drop points.
        int lowest = 1000;
        for (int i = 1; i <= area->candidateCount; ++i)
        {
            int at = m_table.IndexOf(area->candidatePoints[i]);
            if (at != 0 && Record(at).trialFlag)
                lowest = std::min<int>(lowest, area->distance[i]);
        }
        for (int i = 1; i <= area->candidateCount; ++i)
        {
            int at = m_table.IndexOf(area->candidatePoints[i]);
            int d = area->distance[i];
            // A near success allows no slack and a distant one allows one step. With the nearest
            // at 2, distance 3 is dropped; with the nearest at 4, distance 5 stays and 6 goes.
            bool far = lowest >= 3 ? d > lowest + 1 : d > lowest;
            if (at != 0 && (far || d >= 7) && Code(area->candidatePoints[i]) > 11 &&
                Record(at).value > kSolverMarkerLimit)
                Record(at).value = -30022;
        }
    }
}

// Lets good candidates lift their neighbours, then scales by wall code. The sums are complete
// before any value changes, so the result does not depend on candidate order.
void Expansion::Smooth()
{
    const int n = m_problem.candidates.count;
    int sumA[kSolverCandidateLimit + 1] = {};
    int sumB[kSolverCandidateLimit + 1] = {};
    auto counted = [&](int k) -> int
    {
        if (k == 0)
            return 0;
        if (Record(k).value > kSolverMarkerLimit)
            return k;
        // A rejected neighbour is replaced by the candidate it links to, if that one still has a
        // usable value; otherwise it adds nothing.
        int link = Record(k).link;
        return link != 0 && Record(link).value > kSolverMarkerLimit ? link : 0;
    };
    for (int i = 1; i <= n; ++i)
    {
        if (Record(i).value <= -30003)
            continue;
        SolverPoint p = m_problem.candidates[i];
        int around[4] = {};
        int found = 0;
        for (SolverPoint d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        {
            SolverPoint q = MakeSolverPoint(p.x + d.x, p.y + d.y);
            if (!IsOnSolverBoard(q.x, q.y))
                continue;
            int k = counted(m_table.IndexOf(q));
            if (k != 0)
            {
                around[found++] = k;
                sumA[i] += Record(k).value;
            }
        }
        // Passes the sum on to the neighbours, so sumB holds values from two steps away, the
        // candidate's own value included.
        for (int f = 0; f < found; ++f)
            sumB[around[f]] += sumA[i];
    }
    for (int i = 1; i <= n; ++i)
    {
        if (Record(i).value <= kSolverMarkerLimit)
            continue;
        // Neighbours count at a sixteenth and the second step at a thirty-second. If two adjacent
        // points have 160 and 320 and no others, the first gets 160 / 32 + 320 / 16 = 25 times
        // W(23).
        int v = Record(i).value + (sumB[i] / 32 + sumA[i] / 16) * W(23);
        // Values beyond 8000 either way go straight to the extreme and skip the scaling below.
        if (v >= 8001)
            v = 32000;
        else if (v < -8000)
            v = -32000;
        else
        {
            int c = Code(m_problem.candidates[i]);
            // Lower codes add up more weights. Codes 12 to 15 are cut to a tenth for the target
            // and 11 to half, while the attacker uses W(27) there. Codes above 15 leave the value
            // alone.
            if (c <= 1)
                v *= W(24) + W(25) + W(26) + W(27);
            else if (c == 2)
                v *= W(25) + W(26) + W(27);
            else if (c == 3)
                v *= W(26) + W(27);
            else if (c <= 10)
                v *= W(27);
            else if (c <= 15 && m_side != m_attacker)
                v = c == 11 ? v / 2 : v / 10;
            else if (c <= 15)
                v *= W(27);
        }
        Record(i).value = static_cast<int16_t>(std::clamp(v, -32000, 32000));
    }
}

// The order matters: listing comes before the record reset, marking before scoring, and trials
// before area pruning and smoothing. Each early return means the ply record already holds the
// deciding move.
SolverExpansion Expansion::Run()
{
    m_table.Fill(m_problem);
    // The record belongs to the ply and not to the node, so what an earlier node at this depth
    // left in it must be cleared.
    m_record.current = 0;
    m_record.count = 0;
    m_record.extraCount = 0;
    m_record.reservedFront = 0;
    m_record.koFlagWhite = 0;
    m_record.koFlagBlack = 0;
    m_record.depth = static_cast<uint8_t>(m_ply);

    if (m_side == m_target && m_problem.outerPointCount >= 5 && m_problem.wallPoints.count == 0 &&
        m_position.koActive)
        for (int i = 1; i <= m_problem.wallChains.count; ++i)
        {
            int chain = m_problem.wallChains.ids[i];
            if (Liberties(chain) != 1)
                continue;
            SolverPoint free = FirstEmptyNeighbour(m_position, m_position.chainOrigin[chain]);
            // The chain counts one liberty, so finding no empty point contradicts the position
            // data and the solve is given up.
            if (IsSolverPass(free))
                AbandonSolve();
            List(free);
        }

    if (m_side == m_attacker && m_ply >= 1 && m_wallList != nullptr)
        for (int p = m_ply - 1; p >= std::max<int>(1, m_wallList->madeAtPly); p -= 2)
        {
            const SolverPly& earlier = m_stack.Record(p);
            if (earlier.current <= 0)
                continue;
            SolverPoint m = earlier.moves[earlier.current].point;
            if (!IsOnSolverBoard(m.x, m.y) || Cell(m) != m_target || Code(m) != kWallUntouched)
                continue;
            int chain = m_position.chainOf[SolverCellOf(m)];
            SolverLibertyList libs;
            ChainLibertiesUpTo(std::min(10, Liberties(chain)), m.x, m.y, m_position, libs);
            for (int k = 1; k <= libs.count; ++k)
                List(libs.points[k]);
        }
    for (int i = 1; i <= m_problem.lifeChains.count; ++i)
    {
        int chain = m_problem.lifeChains.ids[i];
        if (Liberties(chain) != 1)
            continue;
        SolverLibertyList libs;
        SolverPoint origin = m_position.chainOrigin[chain];
        ChainLibertiesUpTo(1, origin.x, origin.y, m_position, libs);
        if (libs.count > 0)
            List(libs.points[1]);
    }
    // Entries listed so far start from a default record. This has to precede FilterListed, whose
    // marks would otherwise be wiped.
    for (int i = 1; i <= m_problem.candidates.count; ++i)
        Record(i) = SolverCandidate{};

    if (QuickCapture())
        return m_out;
    if (m_side == m_target)
        WalkSingleClosingPoints();
    FilterListed();
    PruneEquivalentCandidates(m_position, m_problem, m_wallList ? m_wallList->codes : SolverBorderMap, m_table);
    AddWallMoves();
    for (int i = 1; i <= m_problem.candidates.count; ++i)
        if (Record(i).value > kSolverMarkerLimit)
            Score(i);
    // Points that first enter the list from here on were not seen by Score and carry only the
    // values these steps give them.
    AddParentRefutations();
    AddInnerChainLiberties();
    AddExitPoints();
    if (ProbeTable())
        return m_out;
    if (OrderingLoop())
        return m_out;
    if (m_side == m_attacker)
        PruneEmptyAreas();
    Smooth();
    SelectSolverMoves(m_position, m_problem, m_table, m_side, m_h, m_record);
    // Adds candidates below the selection floor W(47) behind the chosen moves as extras. Those at
    // or above the floor that selection cut for other reasons appear in neither part. The highest
    // slot used is kExtraListLimit - 1, or 139.
    if (!m_out.decided)
        for (int i = 1; i <= m_problem.candidates.count; ++i)
            if (Record(i).value > kSolverMarkerLimit && Record(i).value < W(47) &&
                m_record.current + m_record.extraCount + 1 < kExtraListLimit)
            {
                ++m_record.extraCount;
                m_record.moves[m_record.current + m_record.extraCount] =
                    SolverMoveEntry{m_problem.candidates[i], m_table.tags[i]};
            }
    return m_out;
}

} // namespace

SolverExpansion GenerateSolverMoves(SolverPosition& position, SolverProblem& problem, int side, int ply,
                                    const SolverHeuristics& heuristics, SolverWallList& wallList,
                                    const uint8_t distanceBoard[kSolverCells], SolverPlyStack& stack)
{
    // The object contains the whole candidate table, so it is placed on the heap and not on the
    // call stack. It is freed when Run has returned its result by value.
    auto expansion =
        std::make_unique<Expansion>(position, problem, side, ply, heuristics, wallList, distanceBoard, stack);
    return expansion->Run();
}

// Picks moves by falling value and fills the record from the back, so that moves[current], the
// slot read as the move being played, holds the best one. With no usable candidate, current ends
// as 0.
void SelectSolverMoves(const SolverPosition& position, const SolverProblem& problem, const SolverCandidateTable& table,
                       int side, const SolverHeuristics& heuristics, SolverPly& record)
{
    const int maxMoves = heuristics.Word(40);
    const int minTaken = heuristics.Word(43);
    const int lowValue = heuristics.Word(39);
    const int floor = heuristics.Word(47);
    const int gap1 = heuristics.Word(54);
    const int gap2 = heuristics.Word(55);
    const int n = std::min<int>(maxMoves, problem.candidates.count);
    bool available[kSolverCandidateLimit + 1];
    std::fill(std::begin(available), std::end(available), true);
    int taken = 0;
    int remaining = n;
    int best1 = 0;
    int best2 = 0;
    bool firstPass = true;
    record.reservedFront = 0;
    while (remaining > 0)
    {
        int best = 0;
        for (int i = 1; i <= problem.candidates.count; ++i)
            if (available[i] && table.records[i].value > kSolverMarkerLimit &&
                (best == 0 || table.records[i].value > table.records[best].value))
                best = i;
        if (best == 0)
            break;
        int value = table.records[best].value;
        // best1 stays at the first pick. With 500 there and gap1 at 300, a value of 200 is still
        // taken and 199 ends the selection.
        if (firstPass)
            best1 = best2 = std::max(value, -20000);
        else
            best2 = std::max(value, -20000);
        firstPass = false;
        if (value < floor || (value <= lowValue && taken >= minTaken) || best1 - gap1 - value > 0 ||
            best2 - gap2 - value > 0)
            break;
        SolverPoint p = problem.candidates[best];
        bool retake = position.koActive && p.x == position.koX && p.y == position.koY &&
                      side * position.koBalance <= 0;
        int slot = record.reservedFront + remaining;
        if (retake)
        {
            // A ko retake that cannot be relied on goes to slot 1, furthest from current, however
            // high its value. The other moves then fill the slots above it.
            slot = 1;
            record.reservedFront = 1;
        }
        record.moves[slot] = SolverMoveEntry{p, table.tags[best]};
        ++taken;
        --remaining;
        available[best] = false;
    }
    if (remaining == 0)
    {
        record.current = static_cast<int16_t>(n);
        return;
    }
    // Closes the gap left by an early stop. With n of 3 and two moves taken, they sit in slots 3
    // and 2 and move down to 2 and 1. A retake in slot 1 stays where it is.
    for (int i = record.reservedFront + remaining + 1; i <= n; ++i)
        record.moves[i - remaining] = record.moves[i];
    record.current = static_cast<int16_t>(n - remaining);
}
