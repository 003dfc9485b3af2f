// PNLifeSearch: setup, static judgement by eye cost, the life generator and the search run.
#include "engine/tactics/LifeSearch.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/GoBoardConst.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureGenerator.h"
#include "engine/tactics/Generator.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/ReadingRegistration.h"
#include "engine/tactics/StaticCapture.h"
#include "records/BoardRegion.h"

namespace {

constexpr int DIRECT[4] = {-20, -1, 1, 20};
constexpr int DIAGONAL[4] = {-21, -19, 19, 21};
// An eye cost below this leaves the position open; from it on the targets are dead.
constexpr int OPEN_COST_LIMIT = 13;
// No dead eye shape holds more than six points; past twelve an area counts as open.
constexpr int LARGE_EYE_AREA = 7;
constexpr int ENCLOSED_AREA_BOUND = 12;
// A block of the attacker with this many liberties is its wall.
constexpr int WALL_LIBERTIES = 4;
// The depth of the search's root position.
constexpr int ROOT_DEPTH = 1;
// The hash entry that marks, in a run without a ko, a line on which the opponent of the side
// asked has waited (the search hash keeps the last entry for the colour to play).
constexpr int OPPONENT_WAITED_ENTRY = HASH_TABLE_SIZE - 2;

int Line(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MinLine(p);
}

bool LastTwoMovesPassed(const GoBoard& board)
{
    return IsPassWord(board.GetLastMove(1)) && IsPassWord(board.GetLastMove(2));
}

// The life generator: the eye candidates of the target blocks, their cost and the moves
// that make or remove eyes.
class LifeGenerator : public Generator
{
public:
    LifeGenerator(GoBoard& board, const CellList& blocks, const PointSetPair& safe, int depth, MoveList& out)
        : Generator(board, board.GetToPlay(), out), m_depth(depth)
    {
        m_blocks.CopyFrom(blocks);
        m_safe = safe;
        m_colour = board.GetColour(static_cast<int>(blocks.First()));
        m_other = Opponent(m_colour);
    }

    int EyeCostOfPosition();
    // The opponent blocks short of liberties that share one with a target block: with them a
    // capturing race or a seki may stand, whatever the eyes cost.
    void ShortNeighbours(CellList& out);
    // With the attacker to play, the moves that save its blocks in atari next to the target
    // blocks.
    void AddAtariDefences();
    // An enclosed area of more points than any dead eye shape holds is read, not judged by
    // the cost of its eyes: adds a move at each of its empty points and answers true.
    bool AddLargeEnclosedArea();
    // A move at each empty point of points for the side to play.
    void AddMovesAt(const PointSet& points);
    // Whether the target blocks reach out of their place: more empty ground beyond their
    // liberties than an enclosed group's, counted up to the points next to opponent stones,
    // or, on that ground, a stone of their colour outside the targets that is not weak (a join
    // whose life the eye count does not hold; a weak one brings none). inside receives the
    // empty points reached.
    bool RunsOrJoins(PointSet& inside);
    void AddFightingMoves(const CellList& weakBlocks);

private:
    struct Candidate
    {
        int point;
        int empties;
    };

    void CollectCandidates(std::vector<Candidate>& candidates);
    void LookAt(int q, PointSet& seen, std::vector<Candidate>& candidates, CellList& opponentBlocks);
    bool IsPotentialEye(int p);
    int EyeCost(int p, CellList& fills, CellList& weakBlocks);
    bool IsWeak(int p);

    int m_depth;
    CellList m_blocks;
    PointSetPair m_safe;
    int m_colour;
    int m_other;
    CellList m_weakAnchors;
    CellList m_strongAnchors;
};

bool LifeGenerator::IsWeak(int p)
{
    GoBoard& board = Board();
    const int c = board.GetColour(p);
    if (m_safe[c].Contains(p))
        return false;
    const uint32_t anchor = static_cast<uint32_t>(board.Anchor(p));
    if (m_weakAnchors.Includes(anchor))
        return true;
    if (m_strongAnchors.Includes(anchor))
        return false;
    const int status = StaticCaptureStatus(board, p, c, 4, false);
    bool weak = false;
    if (status == STATUS_CAPTURED)
        weak = true;
    else if (status != STATUS_ESCAPED)
        weak = board.NumLiberties(p) < 4;
    (weak ? m_weakAnchors : m_strongAnchors).Append(anchor);
    return weak;
}

void LifeGenerator::LookAt(int q, PointSet& seen, std::vector<Candidate>& candidates, CellList& opponentBlocks)
{
    GoBoard& board = Board();
    if (!board.IsOnBoard(q) || !seen.AddIfAbsent(q))
        return;
    board.Touch(q);
    if (board.IsEmpty(q))
    {
        if (board.NumNeighbours(q, m_other) == 0)
            candidates.push_back({q, board.NumNeighbours(q, EMPTY)});
    }
    else if (board.GetColour(q) == m_other)
        opponentBlocks.AddIfAbsent(static_cast<uint32_t>(board.Anchor(q)));
}

void LifeGenerator::CollectCandidates(std::vector<Candidate>& candidates)
{
    GoBoard& board = Board();
    PointSet seen;
    CellList opponentBlocks;
    for (uint32_t b : m_blocks)
        for (StoneIterator it(board, static_cast<int>(b)); it.NotDone(); ++it)
        {
            const int s = *it;
            seen.Add(s);
            for (int d : DIRECT)
                LookAt(s + d, seen, candidates, opponentBlocks);
            for (int d : DIAGONAL)
                LookAt(s + d, seen, candidates, opponentBlocks);
            if (Line(board, s) != 3)
                continue;
            // From the third line the eye space reaches down to the edge.
            for (int d : DIRECT)
            {
                const int r = s + d;
                if (!board.IsOnBoard(r) || Line(board, r) != 2)
                    continue;
                const int beyond = r + d;
                if (!board.IsOnBoard(beyond) || Line(board, beyond) != 1)
                    continue;
                const int along = std::abs(d) == 1 ? 20 : 1;
                LookAt(beyond, seen, candidates, opponentBlocks);
                LookAt(beyond - along, seen, candidates, opponentBlocks);
                LookAt(beyond + along, seen, candidates, opponentBlocks);
            }
        }
    // Fewest empty neighbours first: a selection sort that swaps the first smallest in place.
    for (size_t i = 0; i + 1 < candidates.size(); ++i)
    {
        size_t smallest = i;
        for (size_t j = i + 1; j < candidates.size(); ++j)
            if (candidates[j].empties < candidates[smallest].empties)
                smallest = j;
        std::swap(candidates[i], candidates[smallest]);
    }
    for (uint32_t b : opponentBlocks)
        if (IsWeak(static_cast<int>(b)))
            for (StoneIterator it(board, static_cast<int>(b)); it.NotDone(); ++it)
                candidates.push_back({*it, 0});
}

bool LifeGenerator::IsPotentialEye(int p)
{
    GoBoard& board = Board();
    int allowance = Line(board, p) == 1 ? 1 : 2;
    for (int d : DIAGONAL)
    {
        const int q = p + d;
        if (!board.IsOnBoard(q))
            continue;
        board.Touch(q);
        if (board.GetColour(q) == m_other && !IsWeak(q))
            --allowance;
    }
    return allowance > 0;
}

int LifeGenerator::EyeCost(int p, CellList& fills, CellList& weakBlocks)
{
    GoBoard& board = Board();
    const int impossible = PNLifeSearch::IMPOSSIBLE;
    int cost = 0;
    board.Touch(p);
    if (board.IsOccupied(p))
    {
        if (board.GetColour(p) != m_other || !IsWeak(p))
            return impossible;
        weakBlocks.AddIfAbsent(static_cast<uint32_t>(board.Anchor(p)));
        cost = board.NumLiberties(p);
    }
    for (int d : DIRECT)
    {
        const int q = p + d;
        if (board.IsOnBoard(q) && board.IsEmpty(q))
        {
            fills.AddIfAbsent(static_cast<uint32_t>(q));
            ++cost;
        }
    }
    const bool firstLine = Line(board, p) == 1;
    int largest = 0;
    int strong = 0;
    for (int d : DIAGONAL)
    {
        const int q = p + d;
        if (!board.IsOnBoard(q))
            continue;
        board.Touch(q);
        int contribution = 0;
        if (board.IsEmpty(q))
        {
            fills.AddIfAbsent(static_cast<uint32_t>(q));
            contribution = 1;
        }
        else if (board.GetColour(q) == m_other)
        {
            if (!IsWeak(q))
            {
                // Off the first line one diagonal may be lost; this one is.
                if (firstLine || ++strong >= 2)
                    return impossible;
                continue;
            }
            weakBlocks.AddIfAbsent(static_cast<uint32_t>(board.Anchor(q)));
            contribution = board.NumLiberties(q);
        }
        cost += contribution;
        largest = std::max(largest, contribution);
    }
    if (!firstLine && strong == 0)
        cost -= largest;
    return std::min(cost, impossible);
}

void LifeGenerator::AddFightingMoves(const CellList& weakBlocks)
{
    // Captures of the weak stones around the eyes and escapes of the targets.
    GoBoard& board = Board();
    CellList fighting;
    fighting.CopyFrom(weakBlocks);
    for (uint32_t b : m_blocks)
        if (board.IsOccupied(static_cast<int>(b)))
            fighting.AddIfAbsent(b);
    for (uint32_t bw : fighting)
    {
        const int b = static_cast<int>(bw);
        if (!board.IsOccupied(b))
            continue;
        CaptureGenerator capture(board, b, m_depth, 3, Out());
        if (board.GetColour(b) == ToPlay())
            capture.GenerateDefence(b, GetParam(LifeWeights::LifeEscMoveFactor));
        else
            capture.GenerateAttack(b, GetParam(LifeWeights::LifeCaptMoveFactor));
    }
}

void LifeGenerator::AddMovesAt(const PointSet& points)
{
    const double value = GetParam(LifeWeights::LifeMinGenValue);
    const int reason = ToPlay() == m_colour ? motive::MakeEye : motive::RemoveEye;
    for (PointSetIterator it(points); it.NotDone(); ++it)
        if (Board().IsEmpty(*it))
            AddMoveIfLegal(MakeMove(*it, ToPlay()), value, MoveReason(reason, *it));
}

bool LifeGenerator::RunsOrJoins(PointSet& inside)
{
    GoBoard& board = Board();
    PointSet stones;
    for (uint32_t b : m_blocks)
        board.AddStonesToSet(static_cast<int>(b), stones);
    inside.Clear();
    int area = 0;
    CellList joined;
    const auto accept = [&](int q, int from) {
        if (area > ENCLOSED_AREA_BOUND)
            return false;
        if (board.IsOccupied(q))
            return !board.IsEmpty(from) && stones.Contains(q);
        if (board.IsEmpty(from) && board.NumNeighbours(from, m_other) > 0)
            return false;
        if (inside.AddIfAbsent(q))
            ++area;
        for (int d : DIRECT)
        {
            const int r = q + d;
            if (board.IsOnBoard(r) && board.GetColour(r) == m_colour && !stones.Contains(r))
                joined.AddIfAbsent(static_cast<uint32_t>(board.Anchor(r)));
        }
        return true;
    };
    PointSet reached;
    for (uint32_t b : m_blocks)
        if (!reached.Contains(static_cast<int>(b)))
            reached = PointSet::Union(reached, BoardRegion(board, static_cast<int>(b), accept));
    if (area > ENCLOSED_AREA_BOUND)
        return true;
    for (uint32_t j : joined)
        if (!IsWeak(static_cast<int>(j)))
            return true;
    return false;
}

bool LifeGenerator::AddLargeEnclosedArea()
{
    // The area is walked from the targets' liberties over empty points and opponent stones;
    // an area that runs past the bound is open, not enclosed.
    GoBoard& board = Board();
    PointSet area;
    std::vector<int> open;
    for (uint32_t b : m_blocks)
        board.ForEachLiberty(static_cast<int>(b), [&](int lib) {
            if (area.AddIfAbsent(lib))
                open.push_back(lib);
        });
    while (!open.empty() && area.Count() <= ENCLOSED_AREA_BOUND)
    {
        const int p = open.back();
        open.pop_back();
        for (int d : DIRECT)
        {
            const int q = p + d;
            if (board.IsOnBoard(q) && board.GetColour(q) != m_colour && area.AddIfAbsent(q))
                open.push_back(q);
        }
    }
    if (area.Count() < LARGE_EYE_AREA || area.Count() > ENCLOSED_AREA_BOUND)
        return false;
    AddMovesAt(area);
    return true;
}

void LifeGenerator::ShortNeighbours(CellList& out)
{
    GoBoard& board = Board();
    out.Clear();
    for (uint32_t b : m_blocks)
    {
        NeighbourBlockList near;
        board.AdjacentBlocks(static_cast<int>(b), near);
        for (int i = 0; i < near.count; ++i)
        {
            const int block = near.anchors[i];
            if (board.HaveCommonLiberty(block, static_cast<int>(b)) && board.NumLiberties(block) < 4
                && !m_safe[m_other].Contains(block))
                out.AddIfAbsent(static_cast<uint32_t>(block));
        }
    }
}

void LifeGenerator::AddAtariDefences()
{
    GoBoard& board = Board();
    if (ToPlay() != m_other)
        return;
    CellList inAtari;
    for (uint32_t b : m_blocks)
    {
        NeighbourBlockList near;
        board.AdjacentBlocks(static_cast<int>(b), near);
        for (int i = 0; i < near.count; ++i)
            if (board.InAtari(near.anchors[i]))
                inAtari.AddIfAbsent(static_cast<uint32_t>(near.anchors[i]));
    }
    for (uint32_t b : inAtari)
    {
        CaptureGenerator capture(board, static_cast<int>(b), m_depth, 3, Out());
        capture.GenerateDefence(static_cast<int>(b), GetParam(LifeWeights::LifeEscMoveFactor));
    }
}

int LifeGenerator::EyeCostOfPosition()
{
    GoBoard& board = Board();
    const int impossible = PNLifeSearch::IMPOSSIBLE;
    std::vector<Candidate> candidates;
    CollectCandidates(candidates);
    PointSet eyes;
    std::vector<int> potential;
    for (const Candidate& c : candidates)
        if (IsPotentialEye(c.point))
        {
            potential.push_back(c.point);
            eyes.Add(c.point);
        }
    if (potential.size() < 2)
    {
        AddFightingMoves(CellList());
        return impossible;
    }
    const bool making = ToPlay() == m_colour;
    const double atEye = GetParam(making ? LifeWeights::LifeMakeEyeAtEye : LifeWeights::LifeRemoveEyeAtEye);
    const int reason = making ? motive::MakeEye : motive::RemoveEye;
    int best[2] = {impossible, impossible};
    int bestPoint[2] = {NO_MOVE, NO_MOVE};
    int finite = 0;
    CellList weakBlocks;
    for (int p : potential)
    {
        CellList fills;
        const int cost = EyeCost(p, fills, weakBlocks);
        if (cost >= impossible)
            continue;
        ++finite;
        if (cost < best[0])
        {
            best[1] = best[0];
            bestPoint[1] = bestPoint[0];
            best[0] = cost;
            bestPoint[0] = p;
        }
        else if (cost < best[1])
        {
            best[1] = cost;
            bestPoint[1] = p;
        }
        for (uint32_t qw : fills)
        {
            const int q = static_cast<int>(qw);
            double value = std::max(board.NumNeighbours(q, EMPTY) - 16 * cost + 500, 1) / 500.0;
            if (eyes.Contains(q))
                value -= atEye;
            AddMoveIfLegal(MakeMove(q, ToPlay()), std::max(value, 0.0), MoveReason(reason, p));
        }
    }
    bool adjacentPair = false;
    if (finite == 2)
        for (int d : DIRECT)
            adjacentPair |= bestPoint[0] + d == bestPoint[1];
    AddFightingMoves(weakBlocks);
    if (finite < 2 || adjacentPair)
        return impossible;
    return std::min(best[0] + best[1], impossible);
}

} // namespace

int LifeEyeCost(GoBoard& board, const CellList& blocks, const PointSetPair& safe, int depth, MoveList& list)
{
    if (blocks.IsEmpty())
        return PNLifeSearch::IMPOSSIBLE;
    LifeGenerator generator(board, blocks, safe, depth, list);
    return generator.EyeCostOfPosition();
}

PNLifeSearch::PNLifeSearch(MivoBoard& board, SearchDisplay* display, int displayFlags)
    : PNBoardSearch(board, LIFE_SEARCH, NODE_COUNT, TABLE_SIZE, display, displayFlags)
{
}

PNLifeSearch::~PNLifeSearch() = default;

SearchValue PNLifeSearch::SearchLife(const CellList& points, const PointSetPair& safe, CellList* moves,
                                     PositionPattern* region, Node record)
{
    MivoBoard& board = Board();
    SearchTimer timer(*this);
    m_targets.Clear();
    for (uint32_t p : points)
        if (board.IsOnBoard(static_cast<int>(p)) && board.IsOccupied(static_cast<int>(p)))
            m_targets.AddIfAbsent(static_cast<uint32_t>(board.Anchor(static_cast<int>(p))));
    if (moves)
        moves->Clear();
    if (m_targets.IsEmpty())
    {
        if (region)
            *region = PositionPattern();
        return 0;
    }
    m_safe = safe;
    m_targetColour = board.GetColour(static_cast<int>(m_targets.First()));
    m_opponent = Opponent(m_targetColour);
    m_decidedHash = HashCode();
    board.ClearTouched();
    CellList line;
    const SearchValue result = RunWithKoCheck(line, record);
    if (region)
        *region = PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), board.CollectTouchedArea());
    if (moves)
        moves->CopyFrom(line);
    return board.GetToPlay() == WHITE ? -result : result;
}

SearchValue PNLifeSearch::RunWithKoCheck(CellList& line, Node record)
{
    MivoBoard& board = Board();
    StrictRulesGuard strict(board);
    const int toPlay = board.GetToPlay();
    SearchValue result = 0;
    {
        // The side to play may retake kos as counted threats, its opponent may not.
        KoRestrictionGuard ko(board, Opponent(toPlay));
        Reset(false);
        m_koFreeSide = 0;
        m_decidedHash = HashCode();
        result = Tree().Run(ACCEPT_ANY_PROOF, &line, record);
    }
    const int magnitude = std::abs(result);
    if (IsAborted() || magnitude < ACCEPT_ANY_PROOF || magnitude >= LADDER_BASE)
        return result;
    // The answer rests on a ko, or only seems to: one ko threat or counted retake anywhere on
    // a line lowers the value at its end, whoever played it and whether or not it was needed.
    // Forbidding every retake to both sides would not settle it either: whoever took a ko
    // first would win it. So ask, for the first run's winner and then for the other side,
    // whether that side wins with no ko at all (no retake, no ko threat) while its opponent
    // retakes kos freely, until that opponent waits: a side whose opponent has nothing better
    // to do than pass may wait too, take away every ko threat and only then start the ko, as
    // in the bent four in the corner. A side that wins so wins outright; when both
    // questions are read out and neither side wins so, the ko stands; a question the budget
    // leaves open leaves the answer open too, since the ko is then not shown to be one.
    // The attacker may wait as well: a pass of its own that the defender answers with a pass
    // goes on (JudgeLife). Reading on after that pass costs nodes; where the budget then runs
    // out, the question is asked again with those two passes ending the line.
    const int winner = result > 0 ? toPlay : Opponent(toPlay);
    bool readOut = true;
    for (const int side : {winner, Opponent(winner)})
    {
        CellList strictLine;
        SearchValue second = 0;
        bool aborted = false;
        for (const bool attackerMayWait : {side != m_targetColour, false})
        {
            {
                KoRestrictionGuard ko(board, side);
                SearchModeGuard mode(board, false, true, false);
                Reset(false);
                m_koFreeSide = side;
                m_attackerMayWait = attackerMayWait;
                m_lineDepth = 0;
                m_firstWaitDepth = 0;
                m_decidedHash = HashCode();
                strictLine.Clear();
                second = Tree().Run(ACCEPT_ANY_PROOF, &strictLine, record);
                m_koFreeSide = 0;
                m_attackerMayWait = false;
                m_lineDepth = 0;
                m_firstWaitDepth = 0;
            }
            aborted = IsAborted();
            SetAborted(false);
            if (!aborted || !attackerMayWait)
                break;
        }
        const int sideWins = second > 0 ? toPlay : Opponent(toPlay);
        if (!aborted && std::abs(second) >= REFUSE_KO_PROOF && sideWins == side)
        {
            line.CopyFrom(strictLine);
            return second;
        }
        if (aborted || std::abs(second) < ACCEPT_ANY_PROOF)
            readOut = false;
    }
    if (!readOut)
    {
        line.Clear();
        return 0;
    }
    return result;
}

bool PNLifeSearch::Execute(uint32_t move)
{
    const int mover = MoveColour(move);
    if (m_koFreeSide == 0)
        return PNBoardSearch::Execute(move);
    MivoBoard& board = Board();
    const int point = MovePoint(move);
    bool played = false;
    if (mover == m_koFreeSide)
        // The rules refuse its retakes; it plays no ko threat either.
        played = point != KO_THREAT_MOVE && PNBoardSearch::Execute(move);
    else if (m_firstWaitDepth > 0)
    {
        // It waited where it could have played: the side asked may wait until no ko threat
        // is left, so a ko it starts now can no longer be retaken.
        const int barred = board.BarredColour();
        board.BarredColour() = mover;
        played = board.Play(point, mover);
        board.BarredColour() = barred;
    }
    else
        // Its opponent's retakes are no threats that must be answered: it may pass after one.
        played = board.Play(point, mover);
    if (played)
    {
        ++m_lineDepth;
        if (m_firstWaitDepth == 0 && mover != m_koFreeSide && IsWait(point, mover))
            m_firstWaitDepth = m_lineDepth;
    }
    return played;
}

bool PNLifeSearch::IsWait(int point, int mover) const
{
    if (point == PASS_MOVE)
        return true;
    // Filling an own liberty on the attacker's wall takes nothing and threatens nothing: the
    // defender passes in all but name.
    MivoBoard& board = Board();
    if (mover != m_targetColour || m_koFreeSide == m_targetColour || !board.IsOnBoard(point)
        || !board.Captured().IsEmpty())
        return false;
    for (int d : DIRECT)
        if (board.IsOnBoard(point + d) && board.GetColour(point + d) == m_koFreeSide
            && board.NumLiberties(point + d) >= WALL_LIBERTIES)
            return true;
    return false;
}

bool PNLifeSearch::WaitAnswersAttackersPass() const
{
    return m_attackerMayWait && m_lineDepth > 0 && m_firstWaitDepth == m_lineDepth;
}

void PNLifeSearch::Undo()
{
    if (m_koFreeSide != 0 && m_lineDepth > 0)
    {
        if (m_firstWaitDepth == m_lineDepth)
            m_firstWaitDepth = 0;
        --m_lineDepth;
    }
    PNBoardSearch::Undo();
}

HashCode PNLifeSearch::PositionHash()
{
    HashCode key = PNBoardSearch::PositionHash();
    if (m_firstWaitDepth > 0)
        key.XorEntry(OPPONENT_WAITED_ENTRY);
    return key;
}

SearchValue PNLifeSearch::DecidedValue(int depth) const
{
    SearchValue w = OUTRIGHT_BASE - depth;
    // While a side is asked to win without a ko, the retakes on the line are its opponent's,
    // free, and lower nothing.
    const int k = m_koFreeSide == 0 ? Board().ThreatCount() : 0;
    if (k != 0)
        w -= (k + 2) * 256;
    return w;
}

int PNLifeSearch::StatusOf(SearchValue v) const
{
    if (v > -ACCEPT_ANY_PROOF && v < ACCEPT_ANY_PROOF)
        return STATUS_UNKNOWN;
    const bool lives = m_targetColour == WHITE ? v < 0 : v >= 0;
    if (lives)
        return IsKoValue(v) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
    return IsKoValue(v) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
}

bool PNLifeSearch::JudgeLife(int depth, MoveList& list, int& cost)
{
    MivoBoard& board = Board();
    cost = IMPOSSIBLE;
    const HashCode hash = PositionHash();
    if (!(m_decidedHash == HashCode()) && hash == m_decidedHash)
    {
        m_value = m_decidedValue;
        return true;
    }
    const SearchValue w = DecidedValue(depth);
    CellList blocks;
    if (depth >= 3 && LastTwoMovesPassed(board) && !WaitAnswersAttackersPass())
        m_value = w;
    else
    {
        for (uint32_t t : m_targets)
        {
            const int p = static_cast<int>(t);
            board.Touch(p);
            if (board.GetColour(p) == m_targetColour)
                blocks.AddIfAbsent(static_cast<uint32_t>(board.Anchor(p)));
        }
        if (blocks.IsEmpty())
            m_value = -w;
        else if (FindSafeBlocks(board, blocks))
            m_value = w;
        else
        {
            LifeGenerator generator(board, blocks, m_safe, depth, list);
            cost = generator.EyeCostOfPosition();
            // Eyes too dear mean death only where no fight with a short neighbour remains:
            // a race or a seki is read out. In a seki the side that fills a shared liberty
            // loses, so there a pass is a candidate like any other.
            CellList race;
            generator.ShortNeighbours(race);
            if (cost >= OPEN_COST_LIMIT && !race.IsEmpty())
            {
                generator.AddFightingMoves(race);
                cost = OPEN_COST_LIMIT - 1;
            }
            if (cost >= OPEN_COST_LIMIT && generator.AddLargeEnclosedArea())
                cost = OPEN_COST_LIMIT - 1;
            // The eye count prices neither a run nor a join nor a move it has no shape for (a
            // capture, a throw-in), so it calls a group dead only where the group can neither
            // run nor join, and only once the owner has had its move: with the owner to move,
            // its moves inside its area (and its fights) are read first; with the attacker to
            // move at the root, the attacker's moves there and its pass, so that the owner's
            // answers are read too. A group that can run or join is read at its liberties.
            if (cost >= OPEN_COST_LIMIT)
            {
                const bool ownersTurn = board.GetToPlay() == m_targetColour;
                PointSet readAt;
                const bool runs = generator.RunsOrJoins(readAt);
                if (runs || ownersTurn || depth == ROOT_DEPTH)
                {
                    if (runs)
                        readAt.Clear();
                    for (uint32_t b : blocks)
                        board.ForEachLiberty(static_cast<int>(b), [&](int lib) { readAt.Add(lib); });
                    generator.AddMovesAt(readAt);
                    // An owner with no move left is dead; the attacker may always pass.
                    if (list.Count() > 0 || !ownersTurn)
                        cost = OPEN_COST_LIMIT - 1;
                }
            }
            if (cost >= OPEN_COST_LIMIT)
                m_value = -w;
            else
            {
                // The attacker saves its stones in atari next to the group: left there, their
                // capture starts a ko that the attacker, asked to kill without one, cannot
                // retake, and the group lives by a ko it should never have been given.
                generator.AddAtariDefences();
                const double pass = GetParam(LifeWeights::LifeGenPassMove);
                generator.AddKoThreatMove(GetParam(LifeWeights::LifeGenKoThreat));
                generator.AddMoveUnlessExcluded(MakeMove(PASS_MOVE, board.GetToPlay()),
                                                !race.IsEmpty() ? std::max(pass, GetParam(LifeWeights::LifeMinGenValue)) : pass,
                                                MoveReason(motive::LifeAndDeath));
                m_decidedHash = HashCode();
                m_value = -cost;
                return false;
            }
        }
    }
    m_decidedHash = hash;
    m_decidedValue = m_value;
    return true;
}

void PNLifeSearch::GenerateMoves(CellList& moves, int depth)
{
    moves.Clear();
    MoveList list;
    int cost = 0;
    if (JudgeLife(depth, list, cost))
        return;
    list.GetBestMoves(moves, 1, MoveList::CAPACITY, GetParam(LifeWeights::LifeMinGenValue));
}

SearchValue PNLifeSearch::Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                                   uint32_t* bestMove)
{
    (void)index;
    CountEvaluation();
    if (bestMove)
        *bestMove = NO_MOVE;
    if (koColours)
        *koColours = 0;
    MoveList list;
    int cost = 0;
    if (!JudgeLife(depth, list, cost))
    {
        const int c = std::max(cost, 1);
        const int q = depth / 4 + 1;
        if (proof)
            *proof = flag ? c : q;
        if (disproof)
            *disproof = flag ? q : c;
    }
    return Board().GetToPlay() == m_targetColour ? m_value : -m_value;
}

int PNLifeSearch::SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour,
                              int effort, CellList* moves, PositionPattern* region, SearchValue* value)
{
    (void)board; // the search plays on its own board
    (void)effort; // the caller's stop control holds the node budget
    ToPlayGuard toPlay(Board(), colour);
    const SearchValue v = SearchLife(targets, limits ? *limits : PointSetPair(), moves, region);
    if (value)
        *value = v;
    return StatusOf(v);
}

int PNLifeSearch::NodeLimit(int effort) const
{
    switch (effort)
    {
    case 2:
        return 300;
    case 3:
        return 600;
    case 4:
    case 5:
        return 1200;
    default:
        return 100;
    }
}

bool PNLifeSearch::StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status)
{
    (void)board;
    blocks.CopyFrom(targets);
    status = STATUS_UNKNOWN;
    return false;
}

int PNLifeSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    return targets.IsEmpty() ? 0 : board.GetColour(static_cast<int>(targets.First()));
}
