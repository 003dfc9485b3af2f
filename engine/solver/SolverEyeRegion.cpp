// Eye-region evaluation: the two sides take captures next to the region or points of it in
// turn until one captures, both pass, or the shape classifier settles the region.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverEyes.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <memory>

namespace {

// Candidate, weak-point and move lists count from 1, so plain arrays sized by these limits have
// one extra slot and slot 0 stays unused.
constexpr int kMaxCandidates = 10;
constexpr int kMaxWeakPoints = 4;
// The play-out itself may run longer than this; moves past the tenth are played but no longer
// recorded in the answer.
constexpr int kMaxMoves = 10;

inline int ClassOf(SolverPoint p) { return SolverSymClass[SolverCellOf(p)]; }

// Cell offsets are applied without a bounds check, which relies on the border cells around the
// playing area. A cell added to or removed from the board layout must keep that frame.
constexpr int kOrtho[4] = {-kSolverWidth, kSolverWidth, -1, 1};

// A capture is described by the last liberty of a defender chain in atari. Stones is the size of
// what falls when that point is filled, and recapture is set when IsSameBigChain finds such a
// chain unchanged from the base position.
struct CaptureCandidate
{
    SolverPoint point;
    int stones = 0;
    bool recapture = false;
};

// The scan of the region, kept current during the play-out.
struct EyeRegion
{
    // Colours are 1 and -1, and attacker must equal -defender, because turns are switched by
    // negating the side.
    int defender = 0;
    int attacker = 0;
    SolverPosition* position = nullptr;
    // The reference position for the play-out: it tells chains that already stood there from
    // chains built since, and gives a second opinion on the liberties of a weak point.
    SolverPosition* base = nullptr;
    SolverPoint chainPoint;
    // For a region point, the number of orthogonal neighbours that are empty or hold an attacker
    // stone, so 0 to 4. Cells outside the region stay 0, which lets NotePointFilledOn leave them
    // alone.
    uint8_t d0[kSolverCells] = {};
    // For an attacker stone in the region, the number of attacker stones orthogonally beside it.
    // ClassifyStones reads these counts together with attackerStones, so the two must change
    // together.
    uint8_t d1[kSolverCells] = {};
    // Region points still open to the attacker, attacker stones included. Entries are removed by
    // moving the last one into the gap, so the order is not stable.
    SolverPointList<> points;
    SolverPointList<> attackerStones;
    CaptureCandidate candidates[kMaxCandidates + 1];
    int candidateCount = 0;
    SolverPointList<kMaxWeakPoints> weak;
    int weakEstimate[kMaxWeakPoints + 1] = {};
    // Set by ScanEyeRegion when it meets a point with too little defender contact. The scan stops
    // there, leaving lists and counts half built, so nothing but this flag may be used afterwards.
    bool inner = false;
    bool koMet[2] = {};  // [0] White to move, [1] Black to move
    SolverEyeShape s0;   // the attacker's stones
    SolverEyeShape s1;   // the region's points

    // s may play at p; a refusal by ko is remembered for s.
    bool MayPlay(int s, SolverPoint p)
    {
        // The ko note stays set for the rest of the evaluation and later decides koFirst and
        // koSecond. Even a probe that leads to no move leaves its trace, so asking through this
        // method is not free of effect.
        char reason;
        if (IsLegalSolverMoveWithKo(s, p.x, p.y, *position, reason))
            return true;
        if (reason == 'k')
            koMet[s == 1 ? 1 : 0] = true;
        return false;
    }
    bool MayPlayQuiet(int s, SolverPoint p) const
    {
        // For questions about a move that is not being chosen, such as whether the defender could
        // answer at a point, where a ko refusal must not count towards the result.
        char reason;
        return IsLegalSolverMoveWithKo(s, p.x, p.y, *position, reason);
    }
};

// Answers whether a chain of at least 4 stones stood in base with the same origin and stone count,
// and has no capturing moves around it now. Stones are not compared one by one. A chain of 5 that
// had 4 stones in base fails, as does a chain of 3.
bool IsSameBigChain(int chain, const SolverPosition& position, const SolverPosition& base)
{
    if (chain == 0 || position.chainStones[chain] < 4)
        return false;
    SolverPoint origin = position.chainOrigin[chain];
    int baseChain = base.chainOf[SolverCellOf(origin)];
    if (baseChain == 0 || !SamePoint(base.chainOrigin[baseChain], origin) ||
        base.chainStones[baseChain] != position.chainStones[chain])
        return false;
    SolverMoveList moves;
    CaptureMovesAround(chain, position, position.cells[SolverCellOf(origin)], moves);
    return moves.count == 0;
}

// Does nothing unless the chain at stone has exactly one liberty. Entries are unique by their
// point: when a point is already listed, the earlier entry keeps its stone count and flag.
void NoteCaptureCandidate(EyeRegion& r, SolverPoint stone, const SolverPosition& base)
{
    const SolverPosition& position = *r.position;
    int chain = position.chainOf[SolverCellOf(stone)];
    if (chain == 0 || position.chainLiberties[chain] != 1)
        return;
    SolverLibertyList lib;
    ChainLibertiesUpTo(1, stone.x, stone.y, position, lib);
    if (lib.count == 0 || r.candidateCount >= kMaxCandidates)
        return;
    for (int i = 1; i <= r.candidateCount; ++i)
        if (SamePoint(r.candidates[i].point, lib.points[1]))
            return;
    r.candidates[++r.candidateCount] =
        CaptureCandidate{lib.points[1], position.chainStones[chain], IsSameBigChain(chain, position, base)};
}

// A weak point is an empty point whose neighbour ring, seen from the defender, has at least two
// closed entries. When four are listed, further ones are dropped. The estimate starts at 0 and is
// filled in when the main loop analyses the point.
void NoteWeakPoint(EyeRegion& r, SolverPoint p)
{
    if (r.position->cells[SolverCellOf(p)] != kSolverEmpty || ListContainsPoint(r.weak, p) ||
        r.weak.count >= kMaxWeakPoints)
        return;
    SolverPointList<8> open, closed;
    ScanNeighbourRing(p.x, p.y, r.defender, r.position->cells, open, closed);
    if (closed.count >= 2)
    {
        AppendPoint(r.weak, p);
        r.weakEstimate[r.weak.count] = 0;
    }
}

// Asking for empty neighbours also counts attacker stones, since both are room the defender has
// not filled. Asking for attacker stones counts just those.
int CountOpenNeighbours(const EyeRegion& r, SolverPoint p, int value)
{
    int count = 0;
    for (int d : kOrtho)
    {
        int v = r.position->cells[SolverCellOf(p) + d];
        if (v == value || (value == kSolverEmpty && v == r.attacker))
            ++count;
    }
    return count;
}

// Rebuilds counts, candidates and weak points from r.points alone. It is needed at the start and
// after a capture by a region move, because a capture can change several cells and chains at once;
// other moves update the data step by step.
void ScanEyeRegion(EyeRegion& r)
{
    const SolverPosition& position = *r.position;
    r.candidateCount = 0;
    r.weak.Clear();
    r.attackerStones.Clear();
    r.inner = false;
    std::memset(r.d0, 0, sizeof r.d0);
    std::memset(r.d1, 0, sizeof r.d1);
    for (int i = 1; i <= r.points.count; ++i)
    {
        SolverPoint p = r.points[i];
        int cell = SolverCellOf(p);
        int v = position.cells[cell];
        if (v == kSolverEmpty)
        {
            bool orthogonal = false;
            int diagonal = 0;
            for (int d : kOrtho)
                if (position.cells[cell + d] == r.defender)
                    orthogonal = true;
            for (int d : {-kSolverWidth - 1, -kSolverWidth + 1, kSolverWidth - 1, kSolverWidth + 1})
                if (position.cells[cell + d] == r.defender)
                    ++diagonal;
            // With no defender stone orthogonally beside it, a point needs two defender stones on
            // its diagonals, or one if it is of class 1. For example, one diagonal stone at a
            // class 2 point makes the region inner.
            if (!orthogonal && (diagonal == 0 || (diagonal == 1 && ClassOf(p) != 1)))
            {
                r.inner = true;
                return;
            }
            // Filling p captures the neighbouring defender chains that have p as their last
            // liberty, so their sizes are added: chains of 2 and 3 stones give one candidate worth
            // 5.
            int stones = 0;
            bool recapture = false;
            for (int d : kOrtho)
            {
                int n = cell + d;
                int chain = position.chainOf[n];
                if (position.cells[n] == r.defender && position.chainLiberties[chain] == 1)
                {
                    stones += position.chainStones[chain];
                    if (IsSameBigChain(chain, position, *r.base))
                        recapture = true;
                }
            }
            if (stones > 0 && r.candidateCount < kMaxCandidates)
                r.candidates[++r.candidateCount] = CaptureCandidate{p, stones, recapture};
            NoteWeakPoint(r, p);
        }
        // Attacker stones get this count as well, because they remain region points and their
        // neighbours still count them as open.
        r.d0[cell] = static_cast<uint8_t>(CountOpenNeighbours(r, p, kSolverEmpty));
        if (v == r.attacker)
        {
            r.d1[cell] = static_cast<uint8_t>(CountOpenNeighbours(r, p, r.attacker));
            AppendPoint(r.attackerStones, p);
        }
    }
}

// Updates counts and lists after a stone of colour at p. Works on the given copies so that
// trials can use it.
void NoteStonePlacedOn(EyeRegion& r, SolverPoint p, int colour, uint8_t d1[kSolverCells], SolverPointList<>& stones,
                       SolverPointList<>& points, bool candidates)
{
    // The stone must already be on the board for the defender branch, which finds the points to
    // drop by reading the cells. Trials pass candidates as false so that the region's capture list
    // is not altered by a stone that will be taken back.
    const SolverPosition& position = *r.position;
    int cell = SolverCellOf(p);
    if (colour == r.attacker)
    {
        int own = 0;
        for (int d : kOrtho)
        {
            // The new attacker stone may have taken the second-last liberty of a defender chain
            // next to it, which makes that chain a capture candidate.
            int n = cell + d;
            if (candidates && position.cells[n] == r.defender)
                NoteCaptureCandidate(r, SolverPoint{static_cast<int16_t>(n / kSolverWidth),
                                                    static_cast<int16_t>(n % kSolverWidth)},
                                     *r.base);
            if (position.cells[n] == r.attacker && n != cell)
            {
                // Adjacency is mutual: the neighbour gains one and the new stone starts with the
                // total. A stone placed between two others gets 2, and each of those two goes up
                // by 1.
                ++d1[n];
                ++own;
            }
        }
        d1[cell] = static_cast<uint8_t>(own);
        if (!ListContainsPoint(stones, p) && stones.count < 361)
            AppendPoint(stones, p);
    }
    else
    {
        // The defender's stone may itself stand in atari, and its chain then becomes something to
        // capture.
        if (candidates)
            NoteCaptureCandidate(r, p, *r.base);
        // The index stays put after a removal, because the entry moved in from the end has not
        // been tested yet.
        for (int i = 1; i <= points.count;)
            if (position.cells[SolverCellOf(points[i])] != kSolverEmpty &&
                position.cells[SolverCellOf(points[i])] != r.attacker)
                points[i] = points[points.count--];
            else
                ++i;
    }
}

// Used when the defender fills p. Neighbours lose one open side, while zero counts are left alone
// to avoid wrapping below 0. With r null only the given copies change; with r set, new weak points
// are added to the region, and p must then already be on the board.
void NotePointFilledOn(EyeRegion* r, SolverPoint p, uint8_t d0[kSolverCells], SolverPointList<>& points)
{
    int cell = SolverCellOf(p);
    d0[cell] = 0;
    RemoveFirstPoint(points, p);
    for (int d : kOrtho)
        if (d0[cell + d] > 0)
            --d0[cell + d];
    if (r == nullptr)
        return;
    constexpr int kAround[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    for (const auto& a : kAround)
    {
        SolverPoint q = MakeSolverPoint(p.x + a[0], p.y + a[1]);
        // Filling p can split the ring of any of the eight points around it. Points with fewer
        // than two open sides are not tested: a neighbour going from 3 to 2 is, one going from 2
        // to 1 is not.
        if (IsOnSolverBoard(q.x, q.y) && d0[SolverCellOf(q)] > 1)
            NoteWeakPoint(*r, q);
    }
}

SolverEyeShape ClassifyStones(EyeRegion& r, const SolverPointList<>& stones, const uint8_t d1[kSolverCells])
{
    return ClassifyEyeShape(stones, d1, 0, *r.position, r.chainPoint, r.attacker);
}

SolverEyeShape ClassifyPoints(EyeRegion& r, const SolverPointList<>& points, const uint8_t d0[kSolverCells])
{
    return ClassifyEyeShape(points, d0, 1, *r.position, r.chainPoint, r.attacker);
}

// A trial stone of colour at p on copies of the shape and its counts; writes the L and C
// flags of the classification into the region's shape and answers its S flag.
bool TryRegionStone(EyeRegion& r, SolverPoint p, int colour, int mode)
{
    SolverPosition& position = *r.position;
    int cell = SolverCellOf(p);
    int16_t oldCell = position.cells[cell];
    int8_t oldBalance = position.koBalance;
    // A move on the active ko point spends one step of the balance if the balance is in this
    // colour's favour: 2 becomes 1 for colour 1, while 0 or a negative balance stays. The old
    // value is put back before returning.
    if (position.koActive && position.koX == p.x && position.koY == p.y && position.koBalance * colour > 0)
        position.koBalance = static_cast<int8_t>(position.koBalance - colour);
    position.cells[cell] = static_cast<int16_t>(colour);
    SolverEyeShape shape;
    bool answer;
    if (mode == 0)
    {
        // With fewer than three attacker stones in place the answer is true without classifying,
        // and the two flags in s1 keep their earlier values.
        if (r.attackerStones.count < 3)
            answer = true;
        else
        {
            uint8_t d1[kSolverCells];
            std::memcpy(d1, r.d1, sizeof d1);
            SolverPointList<> stones = r.attackerStones;
            SolverPointList<> points = r.points;
            NoteStonePlacedOn(r, p, colour, d1, stones, points, false);
            shape = ClassifyStones(r, stones, d1);
            answer = shape.settled;
            // These flags outlive the trial although the board is restored, and they go into s1
            // even when the attacker's stones were classified. The main loop ends the play-out if
            // libertyBound is set after SelectRegionMove returns, so the last trial made there
            // matters.
            r.s1.libertyBound = shape.libertyBound;
            r.s1.corner = shape.corner;
        }
    }
    else if (r.points.count > 9)
        answer = false;
    else
    {
        uint8_t d0[kSolverCells];
        std::memcpy(d0, r.d0, sizeof d0);
        SolverPointList<> points = r.points;
        NotePointFilledOn(nullptr, p, d0, points);
        shape = ClassifyPoints(r, points, d0);
        answer = shape.settled;
        r.s1.libertyBound = shape.libertyBound;
        r.s1.corner = shape.corner;
    }
    position.cells[cell] = oldCell;
    position.koBalance = oldBalance;
    return answer;
}

bool SafeFor(EyeRegion& r, int s, SolverPoint p)
{
    return CheckSelfAtari(s, p.x, p.y, *r.position).safe;
}

// The fallback choice of a play-out move when neither a capture nor a weak point decides.
SolverPoint SelectRegionMove(EyeRegion& r, int s)
{
    // The phases run in order and the first one to produce a point wins; a pass means no phase
    // found one. Cells are changed for trials and restored before returning, but s1 flags and
    // koMet may differ afterwards.
    SolverPosition& position = *r.position;
    const int d = r.defender;
    const int a = r.attacker;
    const int n = r.points.count;
    const int m = r.attackerStones.count;

    // Phase 1: the points in the middle of the region.
    SolverPoint choice = SolverPass();
    bool classTwoTaken = false;
    for (int i = 1; i <= r.points.count; ++i)
    {
        SolverPoint p = r.points[i];
        int cell = SolverCellOf(p);
        if (position.cells[cell] != kSolverEmpty)
            continue;
        // A point with four open sides is returned as soon as it passes the checks. Among points
        // with three, later ones replace earlier ones until one of class 2 is taken; after that
        // only a four can still displace it.
        if (!(r.d0[cell] == 4 || (r.d0[cell] == 3 && !classTwoTaken)))
            continue;
        if (!r.MayPlay(s, p))
            continue;
        bool take;
        // The defender must not end in self-atari and, at a point with three open sides, needs one
        // of the two shapes settled. The attacker may play freely while its stones are unsettled;
        // once they are settled, the added stone must leave them so.
        if (s == d)
            take = SafeFor(r, s, p) && (r.s1.settled || r.s0.settled || r.d0[cell] == 4);
        else
            take = !r.s0.settled || TryRegionStone(r, p, s, 0);
        if (!take)
            continue;
        choice = p;
        if (r.d0[cell] == 4)
            return p;
        if (ClassOf(p) == 2)
            classTwoTaken = true;
    }
    if (!IsSolverPass(choice))
        return choice;

    // Phase 2: the point whose filling makes the most new weak points.
    if (n >= 4)
    {
        SolverPoint remembered = SolverPass();
        int best = 0;
        for (int i = 1; i <= r.points.count; ++i)
        {
            SolverPoint p = r.points[i];
            int cell = SolverCellOf(p);
            if (position.cells[cell] != kSolverEmpty)
                continue;
            // In a settled region only points with exactly two open sides are examined; in an
            // unsettled one, those with three or four as well.
            if (!(r.d0[cell] == 2 || (r.d0[cell] >= 2 && !r.s1.settled)))
                continue;
            if (!r.MayPlayQuiet(s, p) || !SafeFor(r, s, p))
                continue;
            int8_t oldBalance = position.koBalance;
            if (position.koActive && position.koX == p.x && position.koY == p.y && position.koBalance * s > 0)
                position.koBalance = static_cast<int8_t>(position.koBalance - s);
            // The stone set here is the defender's even when the attacker is to move, since both
            // sides rate the point by what the defender would gain from filling it. Only the cell
            // changes; chain data still describes the board without this stone.
            position.cells[cell] = static_cast<int16_t>(d);
            uint8_t d0[kSolverCells];
            std::memcpy(d0, r.d0, sizeof d0);
            SolverPointList<> points = r.points;
            // The weak list is emptied for the trial so that its count afterwards is the number of
            // weak points this filling creates, then the real list is put back.
            SolverPointList<kMaxWeakPoints> weakBefore = r.weak;
            EyeRegion* self = &r;
            r.weak.Clear();
            NotePointFilledOn(self, p, d0, points);
            int k = r.weak.count;
            r.weak = weakBefore;
            bool returnNow = false;
            if (r.s1.settled)
            {
                // A filling that turns a settled region into an unsettled one outranks any count,
                // so the point is returned at once, after the cell and ko balance are restored.
                if (!ClassifyPoints(r, points, d0).settled)
                    returnNow = true;
            }
            // Two or more new weak points raise the bar; a single one leaves best at 0. With
            // counts 1, 1, 2, 2 the second point may replace the first, the third replaces both,
            // and the fourth does not exceed best.
            if (!returnNow && k > best)
            {
                if (k >= 2)
                {
                    remembered = p;
                    best = k;
                }
                else if (s == d)
                {
                    position.cells[cell] = kSolverEmpty;
                    // A single new weak point is not enough for the defender if its own stone
                    // would settle a region that is still unsettled.
                    bool trialSettles = !r.s1.settled && r.d0[cell] < 4 && TryRegionStone(r, p, d, 1);
                    position.cells[cell] = static_cast<int16_t>(d);
                    if (!trialSettles)
                        remembered = p;
                }
                else
                {
                    position.cells[cell] = kSolverEmpty;
                    if (!r.s0.settled || TryRegionStone(r, p, s, 0))
                        remembered = p;
                    position.cells[cell] = static_cast<int16_t>(d);
                }
            }
            // While the region is unsettled, contact with a defender chain of at least two stones
            // also makes the point remembered, whatever its weak-point count, and can override an
            // earlier choice. The defender is excepted where its stone would settle the region.
            if (!returnNow && !r.s1.settled)
            {
                bool settles = s == d && ClassifyPoints(r, points, d0).settled;
                if (!settles)
                    for (int dn : kOrtho)
                    {
                        int q = cell + dn;
                        if (position.cells[q] == d && position.chainStones[position.chainOf[q]] >= 2)
                            remembered = p;
                    }
            }
            position.cells[cell] = kSolverEmpty;
            position.koBalance = oldBalance;
            if (returnNow)
                return p;
        }
        if (!IsSolverPass(remembered))
            return remembered;

        // Phase 3: with a small settled region, a point where the attacker's stone keeps the
        // shape settled.
        int gLibs = 0;
        // Without a chain point on the board the liberty count stays 0, which closes the next
        // phase to the defender but not to the attacker.
        if (IsOnSolverBoard(r.chainPoint.x, r.chainPoint.y))
        {
            int g = position.chainOf[SolverCellOf(r.chainPoint)];
            gLibs = g != 0 ? position.chainLiberties[g] : 0;
        }
        if (r.s1.settled && !r.s0.settled && (s != d || gLibs > 1))
        {
            SolverPointList<8> listed;
            for (int i = 1; i <= r.points.count && listed.count < 8; ++i)
                if (position.cells[SolverCellOf(r.points[i])] == kSolverEmpty)
                    AppendPoint(listed, r.points[i]);
            int g = IsOnSolverBoard(r.chainPoint.x, r.chainPoint.y) ? position.chainOf[SolverCellOf(r.chainPoint)] : 0;
            for (int i = 1; i <= listed.count;)
            {
                bool drop = false;
                // When the defender's chain has exactly two liberties, points touching that chain
                // are left out, because playing there would use up one of the two.
                if (s == d && gLibs == 2)
                {
                    SolverChainSet8 around;
                    NeighbourChainsOfColour(position, listed[i], d, around);
                    drop = ByteSetContains(around, g);
                }
                if (!drop)
                    drop = !TryRegionStone(r, listed[i], a, 0);
                if (drop)
                    listed[i] = listed[listed.count--];
                else
                    ++i;
            }
            // After a refusal the last entry takes the first place. Two listed points leave one,
            // which is returned; with one or with three, the choice moves on to the next phase.
            if (listed.count > 0)
            {
                if (r.MayPlay(s, listed[1]))
                    return listed[1];
                // The first point is refused: a single remaining point is taken as it is.
                listed[1] = listed[listed.count--];
                if (listed.count == 1)
                    return listed[1];
            }
        }
    }

    // Phase 4: the point next to the most open room.
    bool phase4 = (s == a && r.s1.settled && r.s0.settled) ||
                  (s == d && ((!r.s0.settled && n - m == 1) || (r.weak.count > 0 && n - m == 2)));
    // Since n includes the attacker's stones, n - m is the room left: 5 points with 4 stones leave
    // 1. The defender comes here for its last point while those stones are unsettled, or with two
    // points left and a weak point listed; the attacker comes when both shapes are settled.
    if (phase4)
    {
        SolverPoint bestPoint = SolverPass();
        int bestScore = 0;
        for (int i = 1; i <= r.points.count; ++i)
        {
            SolverPoint p = r.points[i];
            if (!r.MayPlay(s, p))
                continue;
            if (s == d)
            {
                if (!SafeFor(r, s, p))
                    continue;
            }
            else
            {
                bool ok = TryRegionStone(r, p, s, 0);
                // A corner result rejects the point, and libertyBound is cleared with it;
                // otherwise the flag left by a rejected trial would make the main loop stop the
                // play-out.
                if (r.s1.corner)
                {
                    ok = false;
                    r.s1.libertyBound = false;
                }
                if (!ok)
                    continue;
            }
            // The score adds the open sides of neighbours that are neither border nor defender
            // stones, so neighbours with 2 and 1 score 3. A point scoring 0 is not chosen, and
            // ties keep the earlier point.
            int score = 0;
            for (int dn : kOrtho)
            {
                int q = SolverCellOf(p) + dn;
                if (position.cells[q] != kSolverBorder && position.cells[q] != d)
                    score += r.d0[q];
            }
            if (score > bestScore)
            {
                bestScore = score;
                bestPoint = p;
            }
        }
        if (!IsSolverPass(bestPoint))
            return bestPoint;
    }

    // Phase 5: the defender takes back a big chain of its own.
    if (s == d && !r.s0.settled)
        for (int i = 1; i <= r.candidateCount;)
        {
            // Entries whose point has been filled since they were noted are dropped on the way,
            // without advancing, so that the entry moved in is tested too.
            CaptureCandidate& c = r.candidates[i];
            if (position.cells[SolverCellOf(c.point)] != kSolverEmpty)
            {
                c = r.candidates[r.candidateCount--];
                continue;
            }
            if (c.recapture && r.MayPlay(s, c.point))
            {
                // The point is copied first because c refers to the slot that the next line
                // overwrites.
                SolverPoint p = c.point;
                c = r.candidates[r.candidateCount--];
                return p;
            }
            ++i;
        }
    return SolverPass();
}

// True when the point touches more than one chain of the defender.
bool TouchesSeveralDefenderChains(const EyeRegion& r, SolverPoint p)
{
    if (IsSolverPass(p))
        return false;
    SolverChainSet8 chains;
    NeighbourChainsOfColour(*r.position, p, r.defender, chains);
    return chains.count > 1;
}

} // namespace

// Sides alternate from colourToMove, and a turn tries in order a capture, a weak point, a region
// move and a pass. The stones are played on position itself and not taken back here, so the caller
// must expect it changed. The first recorded move belongs to colourToMove.
SolverEyeValue EvaluateEyeRegion(int colourToMove, int d, SolverPosition& position, SolverPosition& base,
                                 const SolverPointList<>& regionPoints, SolverPoint chainPoint, bool callerFlag)
{
    SolverEyeValue out;
    const int a = -d;
    const bool f = callerFlag;
    // The result for a region found open: 9 with the caller's flag, 1 without it. Several early
    // exits share it.
    const int open = f ? 9 : 1;
    auto region = std::make_unique<EyeRegion>();
    EyeRegion& r = *region;
    r.defender = d;
    r.attacker = a;
    r.position = &position;
    r.base = &base;
    r.chainPoint = chainPoint;
    r.points = regionPoints;

    int s = colourToMove;
    bool passed = false;
    bool koLifted = false;
    int value = 0;
    auto play = [&](SolverPoint p, int colour)
    {
        return f ? PlaySolverStoneLoggedCounted(colour, p.x, p.y, position)
                 : PlaySolverStoneCounted(colour, p.x, p.y, position);
    };
    auto append = [&](SolverPoint p)
    {
        if (out.moves.count < kMaxMoves)
            AppendPoint(out.moves, p);
    };

    ScanEyeRegion(r);
    bool ended = false;
    if (r.inner)
    {
        value = open;
        ended = true;
    }
    // Both shapes are classified together only after a scan. After other moves, just the shape
    // that the move calls for is classified again, which keeps the loop cheap.
    bool classify = true;
    while (!ended)
    {
        if (classify)
        {
            r.s0 = ClassifyStones(r, r.attackerStones, r.d1);
            r.s1 = ClassifyPoints(r, r.points, r.d0);
            if (r.s0.libertyBound)
                r.s1.libertyBound = true;
            classify = false;
        }

        // Captures next to the region.
        bool flaggedOnly = false;
        // One recapture candidate is enough to put all other candidates aside for this turn, even
        // if the recapture then proves unplayable.
        for (int i = 1; i <= r.candidateCount; ++i)
            if (r.candidates[i].recapture)
                flaggedOnly = true;
        int attackerCapture = 0;
        for (int i = 1; i <= r.candidateCount && attackerCapture == 0; ++i)
        {
            const CaptureCandidate& c = r.candidates[i];
            if (flaggedOnly && !c.recapture)
                continue;
            // Against a settled region small captures change nothing here: three stones are passed
            // over, four are considered.
            if (r.s1.settled && c.stones <= 3)
                continue;
            if (position.cells[SolverCellOf(c.point)] != kSolverEmpty || !r.MayPlay(s, c.point))
                continue;
            // Only the attacker ends the play-out by a capture. On the defender's turn the loop
            // still matters, because MayPlay records a ko refusal for the defender.
            if (s == a)
                attackerCapture = i;
        }
        if (attackerCapture != 0)
        {
            const CaptureCandidate k = r.candidates[attackerCapture];
            if (f)
                value = k.stones > 3 && k.recapture ? 10 : 9;
            else
            {
                int otherWeak = 0;
                for (int i = 1; i <= r.weak.count; ++i)
                    if (!SamePoint(r.weak[i], k.point) && position.cells[SolverCellOf(r.weak[i])] == kSolverEmpty)
                        ++otherWeak;
                // Without the flag, a capture gives 1 when two other weak points are still empty,
                // or when it is neither a recapture nor made with both shapes settled. Otherwise
                // it starts at 10, and may still drop to 1 below.
                if (otherWeak >= 2 || !((r.s1.settled && r.s0.settled) || k.recapture))
                    value = 1;
                else
                {
                    value = 10;
                    if (!(r.s1.settled && r.s0.settled && r.weak.count == 0))
                    {
                        // With no pass in the list, the capture point is tested first, then every
                        // second move back from the end: with 4 moves, numbers 4 and 2, which the
                        // side opposite s played. After a pass, the walk starts just before it
                        // instead. One point touching several defender chains turns 10 into 1.
                        int passAt = 0;
                        for (int i = s == colourToMove ? 2 : 1; i <= out.moves.count && passAt == 0; ++i)
                            if (IsSolverPass(out.moves[i]))
                                passAt = i;
                        bool several = passAt == 0 && TouchesSeveralDefenderChains(r, k.point);
                        for (int i = (passAt != 0 ? passAt : out.moves.count + 1) - 1; i >= 2 && !several; i -= 2)
                            several = TouchesSeveralDefenderChains(r, out.moves[i]);
                        if (several)
                            value = 1;
                    }
                }
            }
            append(k.point);
            break;
        }

        // Weak points.
        bool safePoint = false;
        int chosen = 0;
        int chosenEstimate = -1;
        SolverPoint alternative = SolverPass();
        for (int i = 1; i <= r.weak.count && !ended; ++i)
        {
            SolverPoint p = r.weak[i];
            if (position.cells[SolverCellOf(p)] != kSolverEmpty || !r.MayPlay(s, p))
                continue;
            // When the defender may not play the point, its liberties there say nothing, so the
            // attacker takes it on class alone: the first such point stands unless a later one is
            // of class 2 and the chosen one is not.
            if (s == a && !r.MayPlayQuiet(d, p))
            {
                if (chosen == 0 || (ClassOf(p) == 2 && ClassOf(r.weak[chosen]) != 2))
                {
                    chosen = i;
                    chosenEstimate = r.weakEstimate[i];
                }
                continue;
            }
            uint8_t e;
            SolverChainSet8 friends, enemies;
            CollectNeighbourChains(d, p, position, e, friends, enemies);
            // The analysis is for a defender stone even on the attacker's turn, because the
            // point's worth to either side lies in whether the defender could hold it.
            SolverMoveEstimate est = AnalyseMoveLiberties(p.x, p.y, d, position, e, friends, enemies);
            int est1 = est.liberties;
            r.weakEstimate[i] = est1;
            // A point that looks short of liberties now is judged again in base. If it has 1 now
            // and 3 there, it counts as playable with 3, while weakEstimate keeps the 1 found in
            // the current position.
            if (!f && est1 < 2)
                est1 = AnalyseMoveLibertiesAt(p.x, p.y, d, base).liberties;
            if (est1 > 1 || (s == d && est.captured > 2))
            {
                bool replace = chosen == 0;
                if (!replace)
                {
                    bool pTwo = ClassOf(p) == 2;
                    bool cTwo = ClassOf(r.weak[chosen]) == 2;
                    // Class 2 points come first; within the same standing more liberties win and a
                    // tie keeps the earlier point. A class 2 point with 2 liberties therefore
                    // holds against another class with 4.
                    replace = (pTwo && !cTwo) || (pTwo == cTwo && est1 > chosenEstimate);
                }
                if (replace)
                {
                    chosen = i;
                    chosenEstimate = est1;
                }
                continue;
            }
            if (s == d && friends.count == 1)
            {
                int g = friends.ids[1];
                if (position.chainStones[g] >= 4 && position.chainLiberties[g] == 2 &&
                    ClassOf(p) < SolverOrbitRowStart[2])
                {
                    // A first-line point beside a two-by-two block of the defender.
                    int ix = p.x == 1 ? 1 : p.x == SolverSize ? -1 : 0;
                    // The i pair steps inward from the edge and the a pair runs along it. For p at
                    // (1,5), (2,5) must be empty and, on one side, (1,6), (1,7), (2,6) and (2,7)
                    // must be the defender's.
                    int iy = p.y == 1 ? 1 : p.y == SolverSize ? -1 : 0;
                    int ax = iy != 0 ? 1 : 0, ay = ix != 0 ? 1 : 0;
                    auto holds = [&](int x, int y)
                    { return IsOnSolverBoard(x, y) && position.cells[SolverCell(x, y)] == d; };
                    if (position.cells[SolverCell(p.x + ix, p.y + iy)] == kSolverEmpty)
                        for (int side : {1, -1})
                        {
                            int sx = ax * side, sy = ay * side;
                            if (holds(p.x + sx, p.y + sy) && holds(p.x + 2 * sx, p.y + 2 * sy) &&
                                holds(p.x + sx + ix, p.y + sy + iy) && holds(p.x + 2 * sx + ix, p.y + 2 * sy + iy))
                            {
                                value = open;
                                ended = true;
                                break;
                            }
                        }
                    if (ended)
                        break;
                }
            }
            SolverMoveEstimate attackerAtR;
            bool haveAttackerAtR = false;
            // Without a defender chain beside it, the point counts as safe if the defender's stone
            // captures exactly one stone there, or captures none and the attacker would have fewer
            // than two liberties at the stone's liberty point.
            if (friends.count == 0)
            {
                if (est.captured == 1)
                    safePoint = true;
                else if (est.captured == 0 && !IsSolverPass(est.libertyPoint))
                {
                    attackerAtR = AnalyseMoveLibertiesAt(est.libertyPoint.x, est.libertyPoint.y, a, position);
                    haveAttackerAtR = true;
                    if (attackerAtR.liberties < 2)
                        safePoint = true;
                }
            }
            // The attacker's turn ends on such a point immediately. On the defender's turn the
            // flag is kept, since a later weak point may still be a better move.
            if (s == a && safePoint)
            {
                value = open;
                ended = true;
                break;
            }
            if (e >= 1 && !IsSolverPass(est.libertyPoint))
            {
                // The question is how the opponent of s would stand at the liberty point. For the
                // defender that is the attacker's analysis already made above, so it is reused.
                // With more than one liberty the point becomes the fallback for when no region
                // move is found.
                SolverMoveEstimate other = (s == d && haveAttackerAtR)
                                               ? attackerAtR
                                               : AnalyseMoveLibertiesAt(est.libertyPoint.x, est.libertyPoint.y, -s,
                                                                        position);
                if (other.liberties > 1)
                    alternative = est.libertyPoint;
            }
        }
        if (ended)
            break;

        if (chosen != 0)
        {
            SolverPoint p = r.weak[chosen];
            int captured = play(p, s);
            int here = position.chainOf[SolverCellOf(p)];
            // A stone left in atari while a safe point exists settles the result as open; the
            // stone stays on the board but is not recorded as a move.
            if (safePoint && here != 0 && position.chainLiberties[here] == 1)
            {
                value = open;
                break;
            }
            append(p);
            if (s == d)
            {
                // Without the flag, the defender's move on a weak point ends the play-out with 1.
                // With it, a stone with more than one liberty is needed, and an active ko then
                // gives 9 instead of 1; a stone in atari lets play go on.
                if (!f)
                {
                    value = 1;
                    break;
                }
                if (here != 0 && position.chainLiberties[here] > 1)
                {
                    value = position.koActive ? 9 : 1;
                    break;
                }
            }
            r.weak[chosen] = r.weak[r.weak.count--];
            NoteStonePlacedOn(r, p, s, r.d1, r.attackerStones, r.points, true);
            if (s == a || captured > 0)
                r.s0 = ClassifyStones(r, r.attackerStones, r.d1);
            s = -s;
            passed = false;
            continue;
        }
        if (safePoint)
        {
            value = open;
            break;
        }

        SolverPoint m = SelectRegionMove(r, s);
        if (IsSolverPass(m))
            m = alternative;
        // The flag may come from the classification or from a trial inside SelectRegionMove. Value
        // is left as it is, because the check after the loop replaces it.
        if (r.s1.libertyBound)
            break;
        if (!IsSolverPass(m) && position.cells[SolverCellOf(m)] == kSolverEmpty)
        {
            append(m);
            int captured = play(m, s);
            if (captured > 0)
            {
                RemoveFirstPoint(r.points, m);
                s = -s;
                // Captured stones leave cells and liberties that the step-by-step updates do not
                // cover, so the region is scanned and both shapes classified afresh.
                ScanEyeRegion(r);
                if (r.inner)
                {
                    value = open;
                    break;
                }
                classify = true;
                continue;
            }
            if (s == d)
            {
                int here = position.chainOf[SolverCellOf(m)];
                if (here != 0 && position.chainLiberties[here] == 1)
                    NoteCaptureCandidate(r, m, base);
                // The defender's stone shrinks the region, so only the points' shape is classified
                // again; the attacker's stone leaves the points open and changes the shape of its
                // stones.
                NotePointFilledOn(&r, m, r.d0, r.points);
                r.s1 = ClassifyPoints(r, r.points, r.d0);
            }
            else
            {
                NoteStonePlacedOn(r, m, s, r.d1, r.attackerStones, r.points, true);
                r.s0 = ClassifyStones(r, r.attackerStones, r.d1);
            }
            s = -s;
            passed = false;
            continue;
        }

        if (passed)
        {
            // Both sides passed: the shape decides.
            SolverEyeShape shape = ClassifyPoints(r, r.points, r.d0);
            r.s1.libertyBound = shape.libertyBound;
            r.s1.corner = shape.corner;
            // An unsettled region gives 3 or 2, depending on the attacker's stones. A settled one
            // gives 3 when it is no corner shape and has two points or more beyond the stones, as
            // with 6 points and 4 stones. With 5 and 4 it gives 4 if the stones are settled, else
            // 3.
            if (!shape.settled)
                value = r.s0.settled ? 3 : 2;
            else if (!shape.corner && r.points.count >= r.attackerStones.count + 2)
                value = 3;
            else
                value = r.s0.settled ? 4 : 3;
            break;
        }
        // A pass ends the ko ban, so the other side may retake on its next turn. The mark makes
        // the end of the method switch the ko on again for the caller.
        if (position.koActive)
        {
            position.koActive = 0;
            koLifted = !koLifted;
        }
        append(SolverPass());
        passed = true;
        s = -s;
    }

    if (koLifted)
        position.koActive = 1;
    // A liberty-bound region overrides whatever the play-out found, and then no ko flag is
    // reported.
    if (r.s1.libertyBound && !r.inner)
        value = open;
    else if ((f && value < 4) || (!f && value >= 4))
    {
        // A ko refusal is reported only for the side the result went against: the attacker with
        // the flag and a value below 4, the defender without it and a value of 4 or more. For a
        // defender of colour 1, value 4 and a refusal met by Black set koFirst.
        int counts = f ? a : d;
        if (r.koMet[1] && counts == 1)
            out.koFirst = true;
        else if (r.koMet[0] && counts == -1)
            out.koSecond = true;
    }
    // The recorded line is dropped where it offers the side to move nothing to play: the defender
    // with a value above 3, or the attacker with 1.
    if ((colourToMove == d && value > 3) || (colourToMove == a && value == 1))
        out.moves.Clear();
    out.value = value;
    return out;
}
