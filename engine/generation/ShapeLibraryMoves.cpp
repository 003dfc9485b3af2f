// ShapeGenerator: the opening-library moves. Whole-board (fuseki) moves that library games
// played in exactly this position settle the move; otherwise corner (joseki) searches around
// the last move and the corners leave a few candidates and keep later steps out of the
// searched corner areas. The searches share a bounded part of the move's time and stop when
// the player's search control asks.
#include <chrono>
#include <climits>

#include "board/GoBoardConst.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Options.h"
#include "library/FusekiAnnotator.h"
#include "library/LibraryMatcher.h"
#include "library/LibrarySearch.h"
#include "records/GamesArray.h"

using namespace gen;

namespace {

// The integer part of count x 100 / total; 0 without a total.
int Percentage(int count, int total)
{
    // Truncates, so 2 of 41 (4.87) gives 4 and misses a 5 percent test. The double keeps count x
    // 100 from overflowing.
    return total > 0 ? static_cast<int>(count * 100.0 / total) : 0;
}

// The weighted fuseki pick knows the first and last pairs; the joseki operations all three.
bool IsFrequent(int count, int total, bool joseki)
{
    const int percentage = Percentage(count, total);
    return (count >= 2 && percentage >= 5) || (joseki && count >= 20 && percentage >= 3)
           || (count >= 100 && percentage >= 1);
}

// The points with a positive count, sorted by count, and the sum of the counts.
int SortedByCount(const int counts[], LibraryMoveList& list)
{
    // Index 0 is left out, as it is no board point. Both callers rely on the highest count coming
    // first.
    int total = 0;
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (counts[p] > 0)
        {
            list.Append(p, counts[p]);
            total += counts[p];
        }
    SortLibraryMoves(list);
    return total;
}

PointSetPair StonesOf(const GoBoard& board)
{
    PointSetPair stones;
    stones[BLACK] = board.Stones(BLACK);
    stones[WHITE] = board.Stones(WHITE);
    return stones;
}

} // namespace

// Gives 0 both for a stop request and for a spent share, and also for less than one millisecond
// left, because the cast truncates. GenLibraryMoves has to set the deadline before the first call.
int ShapeGenerator::LibraryTimeLeft() const
{
    if (m_owner.LibraryStopRequested())
        return 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_libraryDeadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Tries the whole position first, then the corner around the last move, then the corners not yet
// covered. Each of these can settle the move and return true; otherwise the picks gathered on the
// way become ordinary candidates, and the searched areas are closed to later steps.
bool ShapeGenerator::GenLibraryMoves()
{
    if (!GetOption(Opt::PlayerUsesLibrary))
        return false;
    GamesArray* games = m_owner.CanUseLibrary();
    if (!games)
        return false;
    // Set once for all searches, so a long fuseki search leaves less for the corners.
    m_libraryDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_owner.LibraryTimeLimitMs());
    int counts[POINT_ARRAY_SIZE] = {};
    int total = 0;
    if (const int limit = LibraryTimeLeft())
    {
        LibrarySearch search(*games, true, PositionPattern::FromBoard(m_board.ColourSets()), StonesOf(m_board),
                             m_toPlay, false, false, false, limit);
        for (; search.HasMore() && LibraryTimeLeft() > 0; search.Step())
        {
            const int p = MovePoint(search.continuation);
            if (!IsSpecialMove(p) && m_board.IsOnBoard(p))
            {
                ++counts[p];
                ++total;
            }
        }
    }
    if (total > 0 && PlayWeightedLibraryMove(motive::LibraryFuseki, counts))
        return true;

    CellList chosen;
    PointSet searched;
    const int last = MovePoint(m_board.GetLastMove(1));
    if (!IsSpecialMove(last) && m_board.IsOnBoard(last) && LibraryTimeLeft() > 0
        && SearchJosekiAt(last, chosen, searched))
        return true;
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    bool settled = false;
    // The search starts three steps in from the corner, so a diagonal step leads from (1, 1) to
    // (4, 4). The call is on the left of ||, so the remaining corners are still searched after one
    // has settled the move.
    for (const uint16_t* c = geometry.corners; *c; ++c)
        if (!searched.Contains(*c) && LibraryTimeLeft() > 0)
            settled = SearchJosekiAt(*c + 3 * geometry.TowardsCentre(*c), chosen, searched) || settled;
    if (settled)
        return true;
    const MoveReason reason(motive::LibraryJoseki);
    for (uint32_t p : chosen)
        AddMoveIfLegal(Own(static_cast<int>(p)), WeightValue(Own(static_cast<int>(p)), 20.0, reason), reason);
    m_excluded |= searched;
    return false;
}

// Puts each point into the list once per percent of its share, so 60, 39 and 1 games give 60 and
// 39 copies; the last is dropped as infrequent after frequent ones. If no move is frequent, the
// list is filled by share alone, and a move below 1 percent gets no copy.
bool ShapeGenerator::PlayWeightedLibraryMove(int motiveId, const int counts[])
{
    LibraryMoveList list;
    const int total = SortedByCount(counts, list);
    CellList candidates;
    bool seenFrequent = false;
    for (int i = 0; i < list.count; ++i)
    {
        const bool frequent = IsFrequent(list.keys[i], total, false);
        if (seenFrequent && !frequent)
            break;
        seenFrequent = seenFrequent || frequent;
        for (int k = Percentage(list.keys[i], total); k > 0; --k)
            candidates.Append(static_cast<uint32_t>(list.points[i]));
    }
    const MoveReason reason(motiveId);
    while (!candidates.IsEmpty())
    {
        const uint32_t p = PickFromList(candidates);
        const uint32_t move = Own(static_cast<int>(p));
        if (AddMoveIfLegal(move, WeightValue(move, 100.0, reason), reason))
            return true;
        candidates.Remove(p);
    }
    return false;
}

bool ShapeGenerator::PlayLibraryMoveByContext(int motiveId, const int counts[], const int contextScores[])
{
    LibraryMoveList byCount;
    const int total = SortedByCount(counts, byCount);
    LibraryMoveList byContext;
    bool seenFrequent = false;
    for (int i = 0; i < byCount.count; ++i)
    {
        const bool frequent = IsFrequent(byCount.keys[i], total, true);
        if (seenFrequent && !frequent)
            break;
        seenFrequent = seenFrequent || frequent;
        const int p = byCount.points[i];
        // The average context score per game, times 100: 7 over 2 games gives 350. The list holds
        // only points with a positive count, so the division is defined.
        byContext.Append(p, contextScores[p] * 100 / counts[p]);
    }
    if (byContext.count == 0)
        return false;
    SortLibraryMoves(byContext);
    CellList candidates;
    candidates.Append(static_cast<uint32_t>(byContext.points[0]));
    const int top = byContext.keys[0];
    // With a top of 350 the bound is 262, so a 262 joins the choice and a 261 does not. At 0 or
    // below the bound would no longer be under the top, so just the first point is tried.
    if (top > 0 && byContext.count >= 2)
        for (int i = 1; i < byContext.count; ++i)
            if (byContext.keys[i] >= 3 * top / 4)
                candidates.Append(static_cast<uint32_t>(byContext.points[i]));
    const MoveReason reason(motiveId);
    while (!candidates.IsEmpty())
    {
        const uint32_t p = PickFromList(candidates);
        const uint32_t move = Own(static_cast<int>(p));
        if (AddMoveIfLegal(move, WeightValue(move, 100.0, reason), reason))
            return true;
        candidates.Remove(p);
    }
    return false;
}

// Returns true only when a move was settled; otherwise up to three picks go to chosen and the
// result is false. Without a library, time or a joseki area the counts stay zero, and the code
// below finds nothing.
bool ShapeGenerator::SearchJosekiAt(int p, CellList& chosen, PointSet& searched)
{
    int counts[POINT_ARRAY_SIZE] = {};
    int scores[POINT_ARRAY_SIZE] = {};
    int total = 0;
    int withoutFollowUp = 0;
    PointSet area;
    GamesArray* games = m_owner.CanUseLibrary();
    const int limit = LibraryTimeLeft();
    if (games && limit > 0 && FindJosekiArea(m_board, p, area))
    {
        const int n = m_board.Size();
        const GoBoardConst& geometry = GoBoardConst::Get(n);
        const int corner = geometry.RegionPoint(geometry.Region(p));
        const PointSetPair stones = StonesOf(m_board);
        int approach[2];
        int approachKind[2] = {0, 0};
        for (int i = 0; i < 2; ++i)
            approach[i] = FindEdgeContextStone(corner, i, n, area, stones, approachKind[i]);
        LibrarySearch search(*games, true, PositionPattern::FromBoardWithin(m_board.ColourSets(), area), stones,
                             m_toPlay, true, true, true, limit);
        for (; search.HasMore() && !m_owner.LibraryStopRequested(); search.Step())
        {
            // Counts each hit, also one without a usable continuation, so such hits lower the
            // percentages in the picks below.
            ++total;
            if (search.tenuki)
                ++withoutFollowUp;
            const int m = MovePoint(search.continuation);
            if (IsSpecialMove(m) || !m_board.IsOnBoard(m))
                continue;
            ++counts[m];
            for (int i = 0; i < 2; ++i)
            {
                int kind = 0;
                const int found = FindEdgeContextStone(corner, i, n, area, search.contextSets, kind);
                scores[m] += ContextScore(approach[i], found, approachKind[i] == kind);
            }
        }
    }
    // Truncation lets 10.9 percent pass as 10: 5 of 46 hits without a follow-up still allow
    // settling, 5 of 45 (11) do not.
    if (!(total > 0 && Percentage(withoutFollowUp, total) > 10)
        && PlayLibraryMoveByContext(motive::LibraryJoseki, counts, scores))
        return true;

    bool picked = false;
    for (int pass = 0; pass < 3; ++pass)
    {
        // The first pass takes the best score even when it is negative, later ones need more than
        // 0; failing that, the most played point is taken. Equal values keep the lower point,
        // because the comparisons are strict.
        int threshold = pass == 0 ? -INT_MAX : 0;
        int byCount = NO_MOVE;
        int bestCount = 0;
        int byScore = NO_MOVE;
        for (int q = 1; q < POINT_ARRAY_SIZE; ++q)
        {
            if (!m_board.IsOnBoard(q) || counts[q] == 0 || !IsFrequent(counts[q], total, true)
                || chosen.Includes(static_cast<uint32_t>(q)))
                continue;
            if (counts[q] > bestCount)
            {
                bestCount = counts[q];
                byCount = q;
            }
            if (scores[q] > threshold)
            {
                threshold = scores[q];
                byScore = q;
            }
        }
        if (byCount == NO_MOVE && byScore == NO_MOVE)
            break;
        const int pick = byScore != NO_MOVE ? byScore : byCount;
        chosen.AddIfAbsent(static_cast<uint32_t>(pick));
        picked = true;
        // The pick stays out of the area handed to searched, so excluding that area does not
        // exclude the pick itself.
        area.Remove(pick);
    }
    // A corner without a pick is not marked, so it stays open to a further search and to the later
    // steps.
    if (picked)
        searched |= area;
    return false;
}
