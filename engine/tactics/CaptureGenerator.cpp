// The capture move generator: block rating, the attack and defence sequences and the
// individual generators.
#include "engine/tactics/CaptureGenerator.h"

#include <algorithm>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/CaptureMode.h"
#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/EyeSpace.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/StaticCapture.h"

namespace {

using W = CaptureWeights;

double P(int index)
{
    return GetParam(index);
}

int Line(int p)
{
    return CurrentBoardConst()->MinLine(p);
}

// Clears the list first, so a caller may pass one that still holds other points.
void LibertiesOf(GoBoard& board, int block, CellList& out)
{
    out.Clear();
    board.GetLiberties(block, out);
}

} // namespace

// m_mover keeps the colour to play at construction, so it does not follow the board when trial
// moves are made later. The list overload serves several targets at once; MultiTargets and
// IsSingle later choose between the two ways of working.
CaptureGenerator::CaptureGenerator(GoBoard& board, const CellList& targets, int depth, int effort, MoveList& out)
    : Generator(board, board.GetToPlay(), out), m_mover(board.GetToPlay()), m_depth(depth), m_effort(effort)
{
    m_targets.CopyFrom(targets);
}

CaptureGenerator::CaptureGenerator(GoBoard& board, int target, int depth, int effort, MoveList& out)
    : Generator(board, board.GetToPlay(), out), m_mover(board.GetToPlay()), m_depth(depth),
      m_targets(static_cast<uint32_t>(target)), m_effort(effort)
{
}

// Targets are held as points, and a point stands for the whole block on it, so any stone of that
// block matches. The occupancy tests come first because a target's point is empty once its stones
// have been taken, and InSameBlock is asked about stones only.
bool CaptureGenerator::IsTarget(int block) const
{
    if (!m_board.IsOccupied(block))
        return false;
    for (uint32_t t : m_targets)
        if (m_board.IsOccupied(static_cast<int>(t)) && m_board.InSameBlock(static_cast<int>(t), block))
            return true;
    return false;
}

// The common exit of the generators. They may pass NO_MOVE, an occupied point or a self-atari:
// AddCaptureMove drops such a point or looks for another move in its place, so a generator tests
// only what its own shape needs.
void CaptureGenerator::Add(int p, double value, int motiveId, int a, int b)
{
    AddCaptureMove(p, value, MoveReason(motiveId, a, b));
}

// ---- block rating

uint32_t CaptureGenerator::Urgency(int block, double& factor)
{
    // Compares the block's liberty count n with those of its neighbours. The result keeps the
    // comparisons as bits, while factor gets one base weight plus corrections. With n = 3 and
    // neighbours of 2, 3 and 4 liberties, oneFewer, same and oneMore all hold, so
    // UrgencyLessSameMore is the base, and near = 3 then adds UrgencyThreeBlocks.
    const int n = m_board.NumLiberties(block);
    bool same = false, more = false, oneMore = false, fewer = false, oneFewer = false;
    int near = 0;
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocks(block, adjacent);
    for (int i = 0; i < adjacent.count; ++i)
    {
        const int m = m_board.NumLiberties(adjacent.anchors[i]);
        same |= m == n;
        more |= m > n;
        oneMore |= m == n + 1;
        fewer |= m < n;
        oneFewer |= m == n - 1;
        near += std::abs(m - n) <= 1 ? 1 : 0;
    }
    uint32_t bits = 0;
    bits |= fewer ? URGENCY_FEWER : 0;
    bits |= oneFewer ? URGENCY_ONE_FEWER : 0;
    bits |= same ? URGENCY_SAME : 0;
    bits |= oneMore ? URGENCY_ONE_MORE : 0;
    bits |= more ? URGENCY_MORE : 0;
    // The tests run from the tightest mix to the loosest and their order matters: a block that
    // meets the first condition meets the next two as well and would get the wrong weight if they
    // stood earlier.
    if (oneMore && same && oneFewer)
        factor = P(W::UrgencyLessSameMore);
    else if (oneMore && (same || oneFewer))
        factor = P(W::UrgencyLessSameOrMore);
    else if (oneMore || same || oneFewer)
        factor = P(W::UrgencyLessOrSameOrMore);
    else
        factor = more ? P(W::UrgencyNotLess) : P(W::UrgencyDefault);
    if (n >= 4)
        factor -= P(W::UrgencyFourLibs);
    else if (n == 2)
        factor += P(W::UrgencyTwoLibs);
    else if (n == 1)
        factor += P(W::UrgencyOneLib);
    if (near >= 4)
        factor += P(W::UrgencyFourBlocks);
    else if (near == 3)
        factor += P(W::UrgencyThreeBlocks);
    // The additions above can carry the weight past 1.0, so it is capped here.
    factor = std::min(factor, 1.0);
    return bits;
}

bool CaptureGenerator::AddBlock(ScoredMoveArray& blocks, int block, double value, uint32_t flags, bool checkSafety,
                                bool multi)
{
    // A block is stored once, under its anchor. Values below MinBlockFactor are refused, which
    // cuts the spread off where the link to the targets has become weak. The result tells
    // RateTargets whether another pass is needed.
    if (blocks.IsFull() || value < P(W::MinBlockFactor) || !m_board.IsOccupied(block))
        return false;
    const int anchor = m_board.Anchor(block);
    // A block already listed only has its flags joined and its value raised if the new one is
    // better; neither the safety test nor the urgency is worked out again.
    for (ScoredMove& record : blocks)
        if (static_cast<int>(record.move) == anchor)
        {
            record.AddFlags(flags);
            return record.RaiseValue(value);
        }
    if (checkSafety && IsBlockSafe(m_board, anchor, multi))
        return false;
    double factor = 0;
    const uint32_t urgency = Urgency(anchor, factor);
    return blocks.Add(static_cast<uint32_t>(anchor), value, factor, flags | urgency) != nullptr;
}

// Fills blocks in stages: first a shortcut for a single target, then a target that can be taken at
// once, and otherwise the targets themselves followed by a spread to linked and neighbouring
// blocks. The first two stages can end the method early with a single entry.
void CaptureGenerator::RateTargets(const CellList& targets, ScoredMoveArray& blocks)
{
    blocks.Clear();
    if (targets.IsSingle())
    {
        const int t = static_cast<int>(targets.First());
        m_board.Touch(t);
        // Looks for a block a of the mover that is next to the target, in atari and shares no
        // liberty with it. If a is still in atari after extending, and its capture leaves the
        // target safe, a becomes the sole entry. Its colour is the mover's, so GenerateForBlocks
        // sends it to GenerateDefence.
        if (m_board.IsOccupied(t) && m_board.NumLiberties(t) >= 2 && !m_board.OnlyRecaptureTraps(t))
        {
            NeighbourBlockList inAtari;
            m_board.AdjacentBlocksMaxLib(t, 1, inAtari);
            for (int i = 0; i < inAtari.count; ++i)
            {
                const int a = inAtari.anchors[i];
                if (m_board.GetColour(a) != m_mover || m_board.HaveCommonLiberty(a, t))
                    continue;
                ObserverSilenceGuard quiet(m_board);
                BoardMoveGuard extend(m_board, MakeMove(LastLiberty(m_board, a), m_board.GetColour(a)));
                if (!extend.IsLegal() || !m_board.InAtari(a))
                    continue;
                // Played on top of the extension, so the liberty of a has to be read again: the
                // one used for the extension is now filled.
                BoardMoveGuard take(m_board, MakeMove(LastLiberty(m_board, a), m_board.GetColour(t)));
                if (take.IsLegal() && m_board.IsOccupied(t) && IsBlockSafe(m_board, t, false))
                {
                    blocks.Clear();
                    blocks.Add(static_cast<uint32_t>(a), 1.0, 1.0, 0);
                    return;
                }
            }
        }
    }
    bool targetInAtari = false;
    // With several targets, one that stands in atari and is neither a snapback nor a ko shape can
    // simply be taken. It is then listed alone, which keeps the generators from spending moves on
    // the other targets.
    if (targets.HasAtLeast(2))
        for (uint32_t word : targets)
        {
            const int t = static_cast<int>(word);
            if (!m_board.IsOccupied(t) || !m_board.InAtari(t))
                continue;
            targetInAtari = true;
            if (!FindSnapback(m_board, t) && !m_board.IsKoShape(t, m_board.TheLiberty(t)))
            {
                AddBlock(blocks, t, 1.0, 0, false, true);
                return;
            }
        }
    for (uint32_t word : targets)
        AddBlock(blocks, static_cast<int>(word), 1.0, 0, false, targets.HasAtLeast(2));
    // A target in atari that failed the test above still stops the spread: the targets are rated,
    // but not the blocks around them.
    if (targetInAtari)
        return;
    const bool multi = targets.HasAtLeast(2);
    // Repeats until a pass changes nothing. The calls below can append to blocks, so records are
    // reached by index and the block and value are copied out beforehand. Each flag is set before
    // its spread, so a marked record is skipped in later passes.
    for (bool added = true; added;)
    {
        added = false;
        for (int i = 0; i < blocks.Count(); ++i)
        {
            const int block = static_cast<int>(blocks[i].move);
            const double value = blocks[i].value;
            if (!(blocks[i].flags & CHAIN_RATED))
            {
                blocks[i].flags |= CHAIN_RATED;
                added |= RateChain(block, value, multi, blocks);
            }
            if (!(blocks[i].flags & ADJACENT_RATED))
            {
                blocks[i].flags |= ADJACENT_RATED;
                added |= RateAdjacentBlocks(block, value, multi, blocks);
            }
        }
    }
}

// Carries the rating over to blocks of the same colour that can join this one through a liberty.
// Each link multiplies the value by ChainFactor, so with a factor of 0.9 a block two links from a
// target of value 1.0 gets 0.81, until the product falls under MinBlockFactor.
bool CaptureGenerator::RateChain(int block, double value, bool multi, ScoredMoveArray& blocks)
{
    const double w = P(W::ChainFactor) * value;
    if (w < P(W::MinBlockFactor) || !m_board.IsOccupied(block))
        return false;
    const int c = m_board.GetColour(block);
    bool added = false;
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    const bool atariKo = m_board.InAtari(block) && m_board.IsKoShape(block, m_board.TheLiberty(block));
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // At a firm liberty the join is taken for granted, so any block of colour c on the far
        // side counts. Otherwise the two blocks need a second common liberty or a shape that
        // IsSharedLibertyLink accepts.
        const bool firm = IsProtectedLiberty(m_board, c, x) || atariKo;
        int others[5];
        const int count = m_board.NeighbourBlocks(x, c, others);
        for (int i = 0; i < count; ++i)
        {
            const int other = others[i];
            if (m_board.InSameBlock(other, block))
                continue;
            if (firm || m_board.HaveTwoCommonLiberties(other, block) || IsSharedLibertyLink(m_board, block, other, x))
                added |= AddBlock(blocks, other, w, 0, m_board.IsNotSelfAtari(x, c), multi);
        }
    }
    return added;
}

// Decides whether taking this block really helps the taker. A block of two or more stones passes
// at once, and so does a single stone that touches two targets. For any other single stone the
// capture is tried out, and the taker must then reach five liberties by playing on the point the
// stone left.
bool CaptureGenerator::IsRelievingCapture(int block)
{
    if (!m_board.IsOccupied(block) || !m_board.InAtari(block))
        return false;
    if (!m_board.IsSingleStone(block))
        return true;
    if (MultiTargets())
    {
        int touching = 0;
        for (uint32_t t : m_targets)
            if (m_board.IsOccupied(static_cast<int>(t)) && m_board.AreAdjacentBlocks(block, static_cast<int>(t)))
                ++touching;
        if (touching >= 2)
            return true;
    }
    const int taker = Opponent(m_board.GetColour(block));
    ObserverSilenceGuard quiet(m_board);
    BoardMoveGuard take(m_board, MakeMove(m_board.TheLiberty(block), taker));
    if (!take.IsLegal())
        return false;
    return m_board.LibertiesAfterMove(block, taker, 4) >= 5;
}

// Rates the blocks around this one from several sides: blocks next to its liberties, neighbours
// close to it in liberty count, weak neighbours when it is in atari itself, and neighbours the
// opponent may want to save. AddBlock merges the results, so a block found twice keeps one record.
bool CaptureGenerator::RateAdjacentBlocks(int block, double value, bool multi, ScoredMoveArray& blocks)
{
    if (!m_board.IsOccupied(block))
        return false;
    const int c = m_board.GetColour(block);
    const int opp = Opponent(c);
    const int n = m_board.NumLiberties(block);
    const int toPlay = m_board.GetToPlay();
    // The threshold is the liberty count up to which a neighbour still matters in the race. With n
    // = 3 it is 3 when the block's own side is to play and 2 when the opponent is, since the move
    // is worth one liberty. It does not start below 2.
    int threshold = std::max(toPlay == c ? n : n - 1, 2);
    if (toPlay == c && FindSnapback(m_board, block))
        ++threshold;
    bool added = false;
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    int selfAtariForOpponent = 0;
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // A liberty the opponent can't fill without putting itself in atari protects the block.
        // Blocks beside such a point count with up to n liberties, while beside an ordinary
        // liberty only blocks in atari are taken.
        const bool protectedLiberty = !m_board.IsNotSelfAtari(x, opp);
        selfAtariForOpponent += protectedLiberty ? 1 : 0;
        const double factor = protectedLiberty ? P(W::AdjBlockProtectedLib) : P(W::AdjBlockNextToLib);
        const int maxLib = protectedLiberty ? n : 1;
        for (int colour : {BLACK, WHITE})
        {
            int near[5];
            const int count = m_board.NeighbourBlocksMaxLib(x, colour, maxLib, near);
            for (int i = 0; i < count; ++i)
                if (!m_board.InSameBlock(near[i], block))
                    added |= AddBlock(blocks, near[i], factor * value, 0, true, multi);
        }
    }
    // Two protected liberties slow the opponent down, so neighbours with one liberty more become
    // relevant too.
    if (selfAtariForOpponent >= 2)
        ++threshold;
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocksMaxLib(block, 2 * n, adjacent);
    NeighbourBlockList inAtari;
    m_board.AdjacentBlocksMaxLib(block, 1, inAtari);
    for (int i = 0; i < adjacent.count; ++i)
    {
        const int a = adjacent.anchors[i];
        int shared = m_board.NumCommonLiberties(a, block);
        CellList aLiberties;
        LibertiesOf(m_board, a, aLiberties);
        // A liberty with three or more empty neighbours gives the neighbour room to run, so the
        // liberties it shares with the block no longer count in its favour below.
        for (uint32_t y : aLiberties)
            if (m_board.NumNeighbours(static_cast<int>(y), EMPTY) >= 3)
                shared = 0;
        // Each shared liberty raises the limit by one: a threshold of 3 with one shared liberty
        // admits neighbours of up to 4. Without any, the limit still rises by one when the
        // neighbour shares a liberty with another neighbour that is in atari.
        int m = threshold + shared;
        if (shared == 0)
            for (int k = 0; k < inAtari.count; ++k)
                if (inAtari.anchors[k] != a && m_board.HaveCommonLiberty(inAtari.anchors[k], a))
                    m = threshold + 1;
        const int aLibs = m_board.NumLiberties(a);
        // Taking this neighbour would join two or more blocks of colour c at its last liberty, so
        // it gets the full value and skips the threshold test.
        if (aLibs == 1 && m_board.NumNeighbourBlocks(m_board.TheLiberty(a), c) >= 2)
        {
            added |= AddBlock(blocks, a, value, 0, false, multi);
            continue;
        }
        if (aLibs > m)
            continue;
        double factor = P(W::AdjBlockLessCritical);
        if (aLibs == m)
            factor = P(W::AdjBlockHasSameLibs);
        else
        {
            // The neighbour is already behind in the race. Its factor changes if it has another
            // opponent with exactly its own liberty count, because then that second race is open
            // as well.
            NeighbourBlockList aNear;
            m_board.AdjacentBlocksMaxLib(a, m, aNear);
            for (int k = 0; k < aNear.count; ++k)
                if (!m_board.InSameBlock(aNear.anchors[k], block) && m_board.NumLiberties(aNear.anchors[k]) == aLibs)
                    factor = P(W::AdjBlockAdjSameLibs);
        }
        added |= AddBlock(blocks, a, factor * value, 0, shared == 0, multi);
    }
    // A helper block in atari hands its full value on to its neighbours of one or two liberties,
    // since they may settle its fate. Targets are left out of this step.
    if (n == 1 && !IsTarget(block))
    {
        NeighbourBlockList weak;
        m_board.AdjacentBlocksMaxLib(block, 2, weak);
        for (int i = 0; i < weak.count; ++i)
            added |= AddBlock(blocks, weak.anchors[i], value, 0, true, multi);
    }
    // The opponent of the block is to play, so the blocks it would like to relieve are looked at.
    // If a neighbour of two or more stones is in atari, the search narrows to neighbours in atari;
    // otherwise it takes those with up to three liberties. Those that IsRelievingCapture rejects,
    // including all that are not in atari, are marked down.
    if (toPlay == opp && n <= 4)
    {
        bool bigInAtari = false;
        for (int i = 0; i < inAtari.count; ++i)
            bigInAtari = bigInAtari || !m_board.IsSingleStone(inAtari.anchors[i]);
        NeighbourBlockList looked;
        m_board.AdjacentBlocksMaxLib(block, bigInAtari ? 1 : 3, looked);
        for (int i = 0; i < looked.count; ++i)
        {
            const int d = looked.anchors[i];
            double factor = value * P(W::AdjBlockFactor);
            if (!IsRelievingCapture(d))
                factor *= P(W::AdjBlockNotProtect);
            added |= AddBlock(blocks, d, factor, 0, true, multi);
        }
    }
    return added;
}

// ---- the sequences

void CaptureGenerator::GenerateForBlocks(ScoredMoveArray& blocks, double factor)
{
    // Runs before the block loop, so points that hurt two targets at once are offered even if the
    // first block ends that loop.
    if (MultiTargets() && blocks.Count() >= 2)
        GenerateSharedLiberty();
    for (int i = 0; i < blocks.Count(); ++i)
    {
        const int block = static_cast<int>(blocks[i].move);
        if (!m_board.IsOccupied(block))
            continue;
        // The product of value and urgency is capped at 1.0 before the outer factor applies, so
        // that factor stays the upper bound for what the generators receive.
        const double f = std::min(blocks[i].value * blocks[i].factor, 1.0) * factor;
        // The block's colour decides the side: the player's own blocks are defended, the others
        // attacked. A true result means that a deciding move was found, and the remaining blocks
        // are skipped.
        const bool done = m_board.GetColour(block) == m_board.GetToPlay() ? GenerateDefence(block, f)
                                                                          : GenerateAttack(block, f);
        if (done)
            break;
    }
}

// Returns true when nothing else needs to be generated. That is so when a target can be captured
// on the spot or when RemoveLiberty finds the one point that must be taken. Capturing a block that
// is not a target returns false, so the loop goes on to the next block.
bool CaptureGenerator::GenerateAttack(int block, double f)
{
    if (m_board.InAtari(block))
    {
        Add(m_board.TheLiberty(block), f, motive::CaptCapture, block);
        return IsTarget(block);
    }
    if (RemoveLiberty(block, f * P(W::GenRemoveLiberty)))
        return true;
    LooseLadderTesuji(block, f * P(W::GenLooseLadderTesuji));
    SlappingTesuji(block, f * P(W::GenSlappingTesuji));
    ClampingTesuji(block, f * P(W::GenClampingTesuji));
    ProtectHunter(block, f * P(W::GenProtectHunterBlocks));
    const bool single = m_targets.IsSingle();
    // These shapes are tried for a single target only. NextToLiberty asks in addition that the
    // block being attacked is the target itself and not one of the blocks rated around it.
    if (single)
    {
        PlacementTesuji(block, f * P(W::GenPlacementTesuji));
        KnightsMoveTesuji(block, f * P(W::GenKnightsMoveTesuji));
    }
    StrengthenAdjBlocks(block, f * P(W::GenStrengthenAdjBlocks));
    if (single && IsTarget(block))
        NextToLiberty(block, f * P(W::GenNextToLibertyCapture));
    if (single)
        Line2BlockingJump(block, f * P(W::Line2BlockingJump));
    CaptureLastMove(f * P(W::CaptureLastMove));
    return false;
}

bool CaptureGenerator::GenerateDefence(int block, double f)
{
    // Captures come first, so they are on the list even when ExtendLiberty finds a certain escape
    // and ends the method.
    CaptureAdjacent(block, f);
    const bool target = IsTarget(block);
    if (ExtendLiberty(block, f * P(W::GenExtendLiberty), target))
        return true;
    if (!target)
    {
        for (int i = 0; i < m_out.Count(); ++i)
        {
            const uint32_t move = m_out.Move(i);
            if (IsSpecialMoveWord(move))
                continue;
            BoardMoveGuard trial(m_board, move);
            if (trial.IsLegal() && m_board.IsOccupied(block) && IsBlockSafe(m_board, block, MultiTargets()))
            {
                const int p = MovePoint(move);
                Add(p, P(W::NonPreyCertainEscape) * f, motive::CaptCertainEscape, block);
                return false;
            }
        }
    }
    // In atari the slower shapes below come too late, so beyond captures and extensions only a
    // sacrifice and a snapback are tried.
    if (m_board.InAtari(block))
    {
        Squeeze(block, f * P(W::GenSqueeze));
        CreateSnapback(block, f * P(W::GenCreateSnapback));
        return false;
    }
    DoubleAtariBreakout(block, f * P(W::GenDoubleAtariBreakout));
    ThreatenAdjacent(block, f * P(W::GenThreatenAdjBlocks));
    ProtectedHane(block, f * P(W::GenProtectedHane));
    JumpToEscape(block, f * P(W::GenJumpToEscape));
    HaneOrJump(block, f * P(W::GenJumpToEscape));
    ClampToEscape(block, f * P(W::GenClampToEscape));
    ForceApproachMove(block, f * P(W::GenForceApproachMove));
    if (target)
    {
        if (m_targets.IsSingle())
            NextToLiberty(block, f * P(W::GenNextToLibertyEscape));
        CaptureLastMove(f * P(W::CaptureLastMove));
    }
    return false;
}

// Sorts a candidate by n, the liberties its stone would have. Two or more: it is added. One: it is
// a self-atari, added as it stands only for a sacrifice shape, while better preparing moves are
// looked for. None: the point can't be played yet, and an approach from the other side is tried.
void CaptureGenerator::AddCaptureMove(int p, double value, const MoveReason& reason)
{
    value = std::max(value, 0.0);
    // Pass and the ko threat request are not points on the board, so they must leave before the
    // board tests below.
    if (p == PASS_MOVE || p == KO_THREAT_MOVE)
    {
        AddMoveUnlessExcluded(MakeMove(p, m_toPlay), value, reason);
        if (p == PASS_MOVE)
            m_passPending = false;
        return;
    }
    if (p == NO_MOVE || !m_board.IsOnBoard(p))
        return;
    m_board.Touch(p);
    if (!m_board.IsEmpty(p))
        return;
    bool captures = false;
    const int n = m_board.LibertiesAfterMove(p, m_toPlay, 1, &captures);
    const int a = reason.PointA();
    if (n >= 2)
    {
        AddMoveUnlessExcluded(MakeMove(p, m_toPlay), value, reason);
        // A solid move settles the question of passing: three liberties are enough, and two are
        // enough if the point also has an empty or an opposing neighbour. Otherwise the pass stays
        // pending.
        if (n >= 3 || (n == 2 && (m_board.NumNeighbours(p, EMPTY) > 0 || m_board.NumNeighbours(p, m_opponent) > 0)))
            m_passPending = false;
        int answer = NO_MOVE;
        // For certain first-line shapes a second move is offered with a bonus on top of the value,
        // beside the first one and not in its place.
        if (TestFirstLineShape(p, answer))
            AddMoveIfLegal(MakeMove(answer, m_toPlay), P(W::CaptAvoidKoBonus) + value,
                           MoveReason(motive::AvoidKoOnLine1, p));
        return;
    }
    if (n == 1)
    {
        int trap = NO_MOVE;
        if (captures)
        {
            int weak[5];
            // The move would take a single weak block that IsRecaptureTrap marks as bait, and p is
            // that block's last liberty, so the move is dropped altogether.
            if (m_board.NeighbourBlocksMaxLib(p, m_opponent, 1, weak) == 1 && m_board.IsRecaptureTrap(weak[0])
                && m_board.TheLiberty(weak[0]) == p)
                return;
            trap = weak[0];
        }
        if (IsSacrificeShape(m_board, m_toPlay, p))
        {
            AddMoveUnlessExcluded(MakeMove(p, m_toPlay), value, reason);
            return;
        }
        // The move at p would leave one liberty. If playing on that remaining point first gives at
        // least three liberties, it serves as the approach move and p can follow later. This is
        // skipped when block a is in atari, because there is no time for preparation then.
        if (a != NO_MOVE && m_board.IsOnBoard(a) && m_board.IsOccupied(a) && !m_board.InAtari(a))
        {
            const int left = m_board.FindLibertyAfterMove(p, m_toPlay);
            if (left != NO_MOVE && m_board.IsOnBoard(left) && m_board.IsEmpty(left)
                && m_board.HasLibertiesAfterMove(left, m_toPlay, 3))
                AddMoveUnlessExcluded(MakeMove(left, m_toPlay), P(W::ApproachFactor) * value,
                                      MoveReason(motive::CaptApproachAtari, a, reason.PointB()));
        }
        // The approach search must not answer with points that belong to the fight itself: the
        // liberties of a, the stones of the bait block and p. What it finds has to prepare the
        // move from outside.
        PointSet excluded;
        if (a != NO_MOVE && m_board.IsOnBoard(a) && m_board.IsOccupied(a))
            m_board.AddLibertiesToSet(a, excluded);
        if (trap != NO_MOVE && m_board.IsOccupied(trap))
            m_board.AddStonesToSet(trap, excluded);
        excluded.Add(p);
        CellList path;
        if (LadderApproachMove(m_board, m_toPlay, p, excluded, path))
        {
            const int first = static_cast<int>(path.First());
            if (m_board.IsNotSelfAtari(first, m_toPlay))
                AddMoveUnlessExcluded(MakeMove(first, m_toPlay), 1.0,
                                      MoveReason(motive::CaptApproachCapt, a, reason.PointB()));
        }
        // The forbidden-retake test compares the ko-restriction colour with the colour to
        // play: a retake barred for that colour is offered through the legality check, which
        // turns it into a ko-threat request.
        if (m_board.BarredColour() == m_toPlay && m_board.IsKoIllegal(p))
            AddMoveIfLegal(MakeMove(p, m_toPlay), value, reason);
        return;
    }
    // No liberty would be left at p. For each opposing block beside p that has exactly two
    // liberties, filling the other one first puts it in atari and makes p a capture. Block a
    // itself is skipped, and the other liberty must leave the new stone more than one liberty.
    int near[5];
    const int count = m_board.NeighbourBlocksMaxLib(p, m_opponent, 2, near);
    for (int i = 0; i < count; ++i)
    {
        const int nb = near[i];
        if (a != NO_MOVE && m_board.IsOnBoard(a) && m_board.IsOccupied(a) && m_board.InSameBlock(nb, a))
            continue;
        if (m_board.NumLiberties(nb) != 2)
            continue;
        const int q = m_board.OtherLiberty(nb, p);
        if (q != NO_MOVE && m_board.LibertiesAfterMove(q, m_toPlay, 1) > 1)
            AddMoveUnlessExcluded(MakeMove(q, m_toPlay), value, MoveReason(motive::CaptApproachCapt, a, reason.PointB()));
    }
}

// ---- the generators

void CaptureGenerator::GenerateSharedLiberty()
{
    const double f = 1.0;
    if (m_targets.Length() == 2)
    {
        const int a = static_cast<int>(m_targets.Nth(1));
        const int b = static_cast<int>(m_targets.Nth(2));
        if (!m_board.IsOccupied(a) || !m_board.IsOccupied(b))
            return;
        CellList common;
        m_board.CommonLiberties(a, b, common);
        for (uint32_t x : common)
            Add(static_cast<int>(x), f, motive::CaptSharedLiberty, a, b);
        return;
    }
    // With three or more targets, earlier gathers the liberties seen so far. If the targets have
    // the liberties {1, 2}, {2, 3} and {3}, the second offers 2 and the third offers 3. The union
    // has to follow the intersection, or each target would match itself.
    PointSet earlier;
    for (uint32_t word : m_targets)
    {
        const int t = static_cast<int>(word);
        if (!m_board.IsOccupied(t))
            continue;
        PointSet liberties;
        m_board.AddLibertiesToSet(t, liberties);
        for (PointSetIterator it(PointSet::Intersection(liberties, earlier)); it.NotDone(); ++it)
            Add(*it, f, motive::CaptSharedLiberty, t);
        earlier |= liberties;
    }
}

bool CaptureGenerator::RemoveLiberty(int block, double f)
{
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    const int owner = m_board.GetColour(block);
    const int limit = CaptureLibertyLimit();
    // If the owner could play on a liberty and reach limit + 2 without capturing, the block would
    // get away there. The attacker has to take that point now, so it is the only liberty offered
    // and the sequence ends. With a limit of 4, this means six liberties.
    if (IsTarget(block) && m_targets.IsSingle())
        for (uint32_t x : liberties)
        {
            bool captures = false;
            if (m_board.LibertiesAfterMove(static_cast<int>(x), owner, limit + 2, &captures) >= limit + 2 && !captures)
            {
                Add(static_cast<int>(x), f, motive::CaptCertainEscape, block);
                return true;
            }
        }
    for (uint32_t x : liberties)
        Add(static_cast<int>(x), P(W::ExtendLib1) * f, motive::CaptRemoveLiberty, block);
    return false;
}

bool CaptureGenerator::ExtendLiberty(int block, double f, bool isTarget)
{
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    const int limit = CaptureLibertyLimit();
    const int owner = m_board.GetColour(block);
    // The defender moves first here, so one liberty above the limit is enough: with a limit of 4,
    // an extension to five. That is one less than RemoveLiberty asks for. The first such liberty
    // is taken, without comparing it with the others.
    if (isTarget && m_targets.IsSingle())
        for (uint32_t x : liberties)
            if (m_board.LibertiesAfterMove(static_cast<int>(x), owner, limit + 1) >= limit + 1)
            {
                Add(static_cast<int>(x), f, motive::CaptCertainEscape, block);
                return true;
            }
    for (uint32_t x : liberties)
        Add(static_cast<int>(x), P(W::ExtendLib1) * f, motive::CaptExtendLiberty1, block);
    return false;
}

void CaptureGenerator::CaptureAdjacent(int block, double f)
{
    NeighbourBlockList inAtari;
    m_board.AdjacentBlocksMaxLib(block, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
    {
        const int a = inAtari.anchors[i];
        const int lib = m_board.TheLiberty(a);
        double value = f;
        bool great = false;
        int near[5];
        const int count = m_board.NeighbourBlocksMaxLib(lib, m_board.GetColour(a), 2, near);
        // A capture is great when the liberty also touches a second block of the same colour, with
        // at most two liberties, that borders on the block being saved: filling the point takes
        // one block and presses the other. Such a capture is weighed twice; a lone stone without
        // this bonus gets its own weight.
        for (int k = 0; k < count && !great; ++k)
            great = !m_board.InSameBlock(near[k], a) && m_board.AreAdjacentBlocks(near[k], block);
        if (great)
            value = 2 * f * P(W::CaptureAdjGreat);
        else if (m_board.IsSingleStone(a))
            value = P(W::CaptureAdjSingleStone) * f;
        Add(lib, value, motive::CaptCaptureAdjacent, block);
    }
}

// Plays the point diagonal to a stone s of the block, across two of its empty neighbours a and b,
// to hem it in from a distance. With s = 210, a = 211 and b = 230 (rows are 20 apart), x is 231.
// The first pair that passes all tests ends the method.
void CaptureGenerator::LooseLadderTesuji(int block, double f)
{
    if (m_board.NumLiberties(block) >= 4 || m_board.StonesWithEmptyNeighbours(block, 2) == 0)
        return;
    const int c = m_board.GetColour(block);
    const int s = m_board.FirstStoneWithEmptyNeighbour(block);
    int empties[4];
    int k = 0;
    for (NibbleIterator it(s, m_board.Masks().DirectNibble(s, EMPTY)); it.NotDone(); ++it)
        empties[k++] = *it;
    // Checks whether the way out past one empty neighbour is narrow. For x = 231 and through = 211
    // it looks at 191 and 171: the path counts as closed if 191 is not empty or has fewer than
    // three empty neighbours, or if 171 lacks four.
    auto closed = [&](int x, int through) {
        const int d = through - x;
        const int two = x + 2 * d;
        const int three = x + 3 * d;
        if (!m_board.IsOnBoard(two) || !m_board.IsEmpty(two) || m_board.NumNeighbours(two, EMPTY) < 3)
            return true;
        return !m_board.IsOnBoard(three) || m_board.NumNeighbours(three, EMPTY) < 4;
    };
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
        {
            const int a = empties[i];
            const int b = empties[j];
            if (!IsDiagonal(a, b))
                continue;
            const int x = a + b - s;
            if (!m_board.IsOnBoard(x) || !m_board.IsEmpty(x) || m_board.NumNeighbours(x, m_toPlay) > 0)
                continue;
            if (CurrentBoardConst()->neighbours4[x][1] == 0)
                continue;
            bool refused = false;
            // Help from the block's own side spoils the net. In the example, friendly stones of
            // another block at 191 or 229 with three liberties refuse it, as do friendly stones at
            // 212 or 250 with four.
            for (int q : {2 * a - x, 2 * b - x})
                refused |= m_board.IsOnBoard(q) && m_board.GetColour(q) == c && !m_board.InSameBlock(q, block)
                           && m_board.NumLiberties(q) >= 3;
            for (int q : {2 * a - s, 2 * b - s})
                refused |= m_board.IsOnBoard(q) && m_board.GetColour(q) == c && m_board.NumLiberties(q) >= 4;
            if (refused || !closed(x, a) || !closed(x, b))
                continue;
            const int weak = m_board.NumAdjacentBlocksMaxLib(block, 2);
            const double factor = weak >= 2 ? P(W::LooseLadderTesujiF2) : (weak == 1 ? P(W::LooseLadderTesujiF1) : 1.0);
            Add(x, f * factor, motive::CaptLooseLadderTesuji, block);
            return;
        }
}

void CaptureGenerator::SlappingTesuji(int block, double f)
{
    if (m_board.NumLiberties(block) != 2)
        return;
    const int c = m_board.GetColour(block);
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    int x = static_cast<int>(liberties.Nth(1));
    int y = static_cast<int>(liberties.Nth(2));
    if (!IsAdjacent(x, y))
        return;
    // After the swap, x is the narrow liberty whose one empty neighbour is y, and y is the open
    // one. The test below confirms this, since the swap alone may not bring it about.
    if (m_board.NumNeighbours(x, EMPTY) != 1)
        std::swap(x, y);
    if (m_board.NumNeighbours(x, EMPTY) != 1 || m_board.NumNeighbours(y, EMPTY) != 3 || m_board.NumNeighbours(x, c) != 2)
        return;
    const int beyondX = 2 * x - y;
    if (!m_board.IsOnBoard(beyondX) || m_board.GetColour(beyondX) != Opponent(c))
        return;
    // With three empty neighbours and a place next to the block, y has exactly one neighbour of
    // colour c. The move goes on the opposite side of y: for y = 210 and a stone at 190 it is 230.
    for (NibbleIterator it(y, m_board.Masks().DirectNibble(y, c)); it.NotDone(); ++it)
    {
        const int target = 2 * y - *it;
        if (m_board.IsOnBoard(target))
            Add(target, f, motive::CaptSlappingTesuji, block);
        return;
    }
}

void CaptureGenerator::ClampingTesuji(int block, double f)
{
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // Away from the edge all four neighbours of x are on the board, so their colours can be
        // read below without a test.
        if (Line(x) == 1)
            continue;
        const bool vertical = m_board.GetColour(x - 20) == c && m_board.GetColour(x + 20) == c;
        const bool horizontal = m_board.GetColour(x - 1) == c && m_board.GetColour(x + 1) == c;
        if (!vertical && !horizontal)
            continue;
        for (NibbleIterator it(x, m_board.Masks().DirectNibble(x, c)); it.NotDone(); ++it)
        {
            // The stone to clamp is a lone one that forms half of the link across x. If the mover
            // would be in self-atari at any of its liberties, the stone is left alone.
            const int stone = *it;
            if (m_board.InSameBlock(stone, block) || !m_board.IsSingleStone(stone) || m_board.NumLiberties(stone) > 3)
                continue;
            CellList stoneLibs;
            LibertiesOf(m_board, stone, stoneLibs);
            bool selfAtari = false;
            for (uint32_t z : stoneLibs)
                selfAtari |= !m_board.IsNotSelfAtari(static_cast<int>(z), m_mover);
            if (selfAtari)
                continue;
            for (uint32_t zw : stoneLibs)
            {
                const int z = static_cast<int>(zw);
                if (!IsDiagonal(z, x))
                    continue;
                // The clamp needs a strong partner on the other side of the stone. For x = 210,
                // stone = 211 and z = 191, that is 231, which must belong to the attacker and have
                // at least three liberties.
                const int beyond = 2 * stone - z;
                if (m_board.IsOnBoard(beyond) && m_board.GetColour(beyond) == a && m_board.NumLiberties(beyond) >= 3)
                    Add(z, f, motive::CaptClampingTesuji, block);
            }
        }
    }
}

// Saves the attacker's own blocks in atari around the block. Extending is worth offering only if
// every neighbour of the block then has more liberties than the block itself, so that none of them
// loses the race.
void CaptureGenerator::ProtectHunter(int block, double f)
{
    if (m_board.NumLiberties(block) > 4)
        return;
    NeighbourBlockList inAtari;
    m_board.AdjacentBlocksMaxLib(block, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
    {
        const int hunter = inAtari.anchors[i];
        const int lib = m_board.TheLiberty(hunter);
        bool good = false;
        {
            ObserverSilenceGuard quiet(m_board);
            BoardMoveGuard extend(m_board, MakeMove(lib, m_board.GetToPlay()));
            if (extend.IsLegal() && m_board.IsOccupied(block))
            {
                good = true;
                const int n = m_board.NumLiberties(block);
                NeighbourBlockList hunters;
                m_board.AdjacentBlocks(block, hunters);
                for (int k = 0; k < hunters.count; ++k)
                    good = good && m_board.NumLiberties(hunters.anchors[k]) > n;
            }
        }
        // Stands outside the trial's scope on purpose: while the trial stone is on the point,
        // AddCaptureMove sees it as occupied and drops it.
        if (good)
            Add(lib, f, motive::CaptProtectAdjInAtari, block, hunter);
    }
}

void CaptureGenerator::PlacementTesuji(int block, double f)
{
    const int n = m_board.NumLiberties(block);
    if (n != 3 && n != 4)
        return;
    const int c = m_board.GetColour(block);
    for (StoneIterator it(m_board, block); it.NotDone(); ++it)
    {
        const int s = *it;
        if (Line(s) != 2)
            continue;
        for (NibbleIterator e(s, m_board.Masks().DirectNibble(s, EMPTY)); e.NotDone(); ++e)
        {
            const int x = *e;
            const int along = x - s;
            if (Line(x) != 2 || CurrentBoardConst()->MaxLine(x) < 3)
                continue;
            // The steps along and across are at right angles: moving by 1 along a row makes 20 the
            // step across, and moving by 20 makes it 1. Both points beside x must be empty, so the
            // shape has room on the edge side and on the inner side.
            const int across = (along == 1 || along == -1) ? 20 : 1;
            if (!m_board.IsEmpty(x + across) || !m_board.IsEmpty(x - across))
                continue;
            const int t = x + along;
            if (!m_board.IsOnBoard(t) || m_board.NumNeighbours(t, EMPTY) != 4)
                continue;
            // The placement goes two steps from s along the second line, under a friendly stone
            // further in. With along = 1 and inward = 20, x is s + 1, the move t is s + 2 and the
            // stone looked for is s + 23.
            const int inward = Line(x + across) > Line(x) ? across : -across;
            const int far = x + 2 * along + inward;
            if (m_board.IsOnBoard(far) && m_board.GetColour(far) == c)
                Add(t, f, motive::CaptPlacementTesuji, block);
        }
    }
}

void CaptureGenerator::KnightsMoveTesuji(int block, double f)
{
    if (m_board.NumLiberties(block) >= 5 || m_board.StonesWithEmptyNeighbours(block, 2) == 0)
        return;
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    const int s = m_board.FirstStoneWithEmptyNeighbour(block);
    int empties[4];
    int k = 0;
    for (NibbleIterator it(s, m_board.Masks().DirectNibble(s, EMPTY)); it.NotDone(); ++it)
        empties[k++] = *it;
    // Goes through ordered pairs, because swapping the two empty points gives a different move.
    // With s = 210, the pair 211 and 230 leads to 232, the reverse pair to 251.
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
        {
            if (i == j || !IsDiagonal(empties[i], empties[j]))
                continue;
            const int pa = empties[i];
            const int pb = empties[j];
            const int x = pa + pb - s;
            if (!m_board.IsOnBoard(x) || !m_board.IsEmpty(x) || CurrentBoardConst()->neighbours4[x][2] == 0)
                continue;
            // Both ways out must already be guarded by the attacker: in the example by stones at
            // 191 and 229, just beyond the two empty points as seen from the diagonal point 231.
            const int qa = 2 * pa - x;
            const int qb = 2 * pb - x;
            if (!m_board.IsOnBoard(qa) || !m_board.IsOnBoard(qb) || m_board.GetColour(qa) != a || m_board.GetColour(qb) != a)
                continue;
            bool refused = false;
            for (int q : {2 * pa - s, 2 * pb - s})
                refused |= m_board.IsOnBoard(q) && m_board.GetColour(q) == c && m_board.NumLiberties(q) >= 4;
            // A friendly stone with four liberties straight ahead would connect with the block, so
            // the shape is refused. A guard at qa with four or more is strong enough already, and
            // the knight's move is not offered then either.
            if (refused || m_board.NumLiberties(qa) >= 4)
                continue;
            const int move = 2 * pa + pb - 2 * s;
            if (!m_board.IsOnBoard(move) || !m_board.IsEmpty(move))
                continue;
            const double factor = m_board.NumAdjacentBlocksMaxLib(block, 2) >= 2 ? P(W::KnightsMoveTesujiF1) : 1.0;
            Add(move, f * factor, motive::CaptKnightsMoveTesuji, block);
        }
}

// Looks for attacking neighbours with exactly three liberties and extends them, but only at points
// next to a liberty of the block. That way the extension also closes in on the block and doesn't
// drift away from it.
void CaptureGenerator::StrengthenAdjBlocks(int block, double f)
{
    if (m_board.NumLiberties(block) >= 5)
        return;
    PointSet blockLiberties;
    m_board.AddLibertiesToSet(block, blockLiberties);
    NeighbourBlockList hunters;
    m_board.AdjacentBlocksMaxLib(block, 3, hunters);
    for (int i = 0; i < hunters.count; ++i)
    {
        const int h = hunters.anchors[i];
        if (m_board.NumLiberties(h) != 3)
            continue;
        CellList liberties;
        LibertiesOf(m_board, h, liberties);
        for (uint32_t x : liberties)
            if (blockLiberties.ContainsNeighbourOf(static_cast<int>(x)))
                Add(static_cast<int>(x), f, motive::CaptExtendAdjacent, block, h);
    }
}

void CaptureGenerator::NextToLiberty(int block, double f)
{
    PointSet liberties;
    m_board.AddLibertiesToSet(block, liberties);
    for (PointSetIterator it(liberties); it.NotDone(); ++it)
    {
        const int x = *it;
        for (NibbleIterator e(x, m_board.Masks().DirectNibble(x, EMPTY)); e.NotDone(); ++e)
        {
            const int y = *e;
            if (m_board.IsAdjacentToBlock(y, block))
                continue;
            // x has to leave the set first: y is its neighbour, so the test would hold for every
            // y. What counts is a second liberty of the block within the eight points around y.
            PointSet others = liberties;
            others.Remove(x);
            bool near = others.ContainsNeighbour8Of(y);
            if (near)
                Add(y, f, motive::CaptNextToLiberty, block);
        }
    }
}

// Stops a crawl along the first line from one step ahead on the second. For a block stone s with
// along = 1 and inward = 20, the liberty x is s + 1, the attacker's guard stands at s + 20 and the
// move is s + 22. A friendly stone at s + 41 would let the block out, so that case is skipped.
void CaptureGenerator::Line2BlockingJump(int block, double f)
{
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        if (Line(x) != 1 || m_board.NumNeighbours(x, EMPTY) != 2)
            continue;
        for (NibbleIterator it(x, m_board.Masks().DirectNibble(x, c)); it.NotDone(); ++it)
        {
            const int s = *it;
            if (Line(s) != 1 || !m_board.InSameBlock(s, block))
                continue;
            const int along = x - s;
            const int inward = CurrentBoardConst()->TowardsCentre(x);
            // Needs a straight step away from the edge; where the way to the centre is diagonal,
            // second line and guard can't be worked out like this.
            if (!IsDirectDirection(inward))
                continue;
            const int move = x + along + inward;
            const int guard = s + inward;
            if (!m_board.IsOnBoard(move) || !m_board.IsEmpty(move))
                continue;
            if (m_board.GetColour(guard) != a || m_board.NumLiberties(guard) < 3)
                continue;
            if (m_board.GetColour(x + 2 * inward) == c)
                continue;
            Add(move, f, motive::CaptLine2BlockingJump, block, x);
        }
    }
}

void CaptureGenerator::CaptureLastMove(double f)
{
    // Leaves the method at depth 1 or less, before the last move is looked at.
    if (m_depth <= 1)
        return;
    const int last = MovePoint(m_board.GetLastMove(1));
    if (IsSpecialMove(last) || !m_board.IsOnBoard(last) || !m_board.IsOccupied(last) || !m_board.InAtari(last))
        return;
    Add(m_board.TheLiberty(last), f, motive::CaptCaptureLastMove, last);
}

// Gives up a lone stone in atari that is not a target to gain on a bigger neighbour. That
// neighbour has two or more stones and at most two liberties, and the move takes one of its
// liberties next to the lone stone's last one.
void CaptureGenerator::Squeeze(int block, double f)
{
    if (IsTarget(block) || !m_board.IsSingleStone(block) || !m_board.InAtari(block))
        return;
    const int lib = m_board.TheLiberty(block);
    NeighbourBlockList weak;
    m_board.AdjacentBlocksMaxLib(block, 2, weak);
    for (int i = 0; i < weak.count; ++i)
    {
        const int other = weak.anchors[i];
        if (m_board.IsSingleStone(other))
            continue;
        CellList liberties;
        LibertiesOf(m_board, other, liberties);
        for (uint32_t x : liberties)
            if (IsAdjacent(static_cast<int>(x), lib))
                Add(static_cast<int>(x), f, motive::CaptSacrificeStone, block, other);
    }
}

void CaptureGenerator::CreateSnapback(int block, double f)
{
    int move = NO_MOVE;
    if (m_board.InAtari(block) && FindSnapback(m_board, block, &move))
        Add(move, f, motive::CaptCreateSnapback, block);
}

void CaptureGenerator::DoubleAtariBreakout(int block, double f)
{
    NeighbourBlockList weak;
    m_board.AdjacentBlocksMaxLib(block, 2, weak);
    // A breakout by double atari needs two weak neighbours to threaten, so with fewer there is
    // nothing to look for.
    if (weak.count < 2)
        return;
    PointSet seen;
    for (int i = 0; i < weak.count; ++i)
    {
        CellList liberties;
        LibertiesOf(m_board, weak.anchors[i], liberties);
        for (uint32_t x : liberties)
            if (!seen.AddIfAbsent(static_cast<int>(x)) && m_board.IsNotSelfAtari(static_cast<int>(x), m_mover))
                Add(static_cast<int>(x), f, motive::CaptDoubleAtariBreakout, block);
    }
}

// Tries each liberty of neighbours with two or three liberties and values the threat by the
// answers left to their owner. Neighbours with more liberties than the block itself are not
// fetched, because the threat would be too slow. Those in atari are left to CaptureAdjacent.
void CaptureGenerator::ThreatenAdjacent(int block, double f)
{
    const int n = m_board.NumLiberties(block);
    const int limit = CaptureLibertyLimit();
    const bool touchedWeak = m_board.HasAdjacentBlockMaxLib(block, 2);
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocksMaxLib(block, std::min(n, 3), adjacent);
    for (int i = 0; i < adjacent.count; ++i)
    {
        const int a = adjacent.anchors[i];
        const int aLibs = m_board.NumLiberties(a);
        if (aLibs < 2 || aLibs > 3)
            continue;
        const int stones = m_board.NumStones(a);
        const double size = stones == 1 ? P(W::ThreatenAdjSingleStone)
                                        : (stones == 2 ? P(W::ThreatenAdjTwoStones) : P(W::ThreatenAdjThreeStones));
        const double r = aLibs == 3 ? P(W::ThreatenAdjThreeLibs) : 1.0;
        CellList liberties;
        LibertiesOf(m_board, a, liberties);
        const int owner = m_board.GetColour(a);
        for (uint32_t yw : liberties)
        {
            const int y = static_cast<int>(yw);
            double value = -1;
            {
                ObserverSilenceGuard quiet(m_board);
                BoardMoveGuard trial(m_board, MakeMove(y, m_board.GetToPlay()));
                if (!trial.IsLegal() || !m_board.IsOccupied(a))
                    continue;
                // An atari that IsSafeAtari accepts needs no look at the answers. Otherwise a
                // threatening stone that is itself in atari is dropped.
                if (IsSafeAtari(m_board, a))
                    value = 2 * size * r * f;
                else if (m_board.InAtari(y))
                    continue;
                else
                {
                    // The threat is marked down if it costs the block one of its own liberties,
                    // and its weight changes if the new stone faces two weak blocks while the
                    // block had no weak neighbour before.
                    const double o = m_board.IsOccupied(block) && m_board.NumLiberties(block) < n
                                         ? P(W::ThreatenAdjReduceOwnLibs) : 1.0;
                    const double t = (m_board.NumAdjacentBlocksMaxLib(y, 2) >= 2 && !touchedWeak)
                                         ? 2 * P(W::ThreatenAdjThreatenTwo) : 1.0;
                    double k = 1.0;
                    CellList after;
                    LibertiesOf(m_board, a, after);
                    const int h0 = m_board.NumLiberties(y);
                    // Goes through the owner's answers and keeps the lowest factor, since the
                    // owner will choose the best one. e is what the answer z gives the threatened
                    // block, h what it leaves the new stone. With h0 = 3 and z next to the new
                    // stone, h is 2, so an e above the limit selects ThreatenAdjOppLib2.
                    for (uint32_t zw : after)
                    {
                        const int z = static_cast<int>(zw);
                        const int e = m_board.LibertiesAfterMove(z, owner, limit + 1);
                        const int h = h0 - (m_board.IsAdjacentToBlock(z, y) ? 1 : 0);
                        double zf = 1.0;
                        if (e >= limit + 1)
                            zf = h >= 3 ? P(W::ThreatenAdjOppLib3) : (h == 2 ? P(W::ThreatenAdjOppLib2) : P(W::ThreatenAdjOppLib1));
                        else if (h <= 1 && e >= 2)
                            zf = P(W::ThreatenAdjOppLib1);
                        else if (h < e)
                            zf = P(W::ThreatenAdjOppLessLib);
                        k = std::min(k, zf);
                    }
                    value = 2 * size * r * o * t * k * f;
                }
            }
            // The trial has been undone by now, so the point is empty again when AddCaptureMove
            // looks at it.
            if (value >= 0)
                Add(y, value, motive::CaptThreatenAdjacent, block, a);
        }
    }
}

void CaptureGenerator::JumpToEscape(int block, double f)
{
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    const int toPlay = m_board.GetToPlay();
    PointSet liberties;
    m_board.AddLibertiesToSet(block, liberties);
    for (PointSetIterator it(liberties); it.NotDone(); ++it)
    {
        const int x = *it;
        // Only the two downward diagonals are tried, so a pair of diagonal liberties is met once.
        // For x = 210 and y = 229, the points between them are 209 and 230; if one holds a stone
        // of the block, the other is the move, provided it gets at least three liberties.
        for (int d : {19, 21})
        {
            const int y = x + d;
            if (!liberties.Contains(y))
                continue;
            const int m1 = x + (d == 19 ? -1 : 1);
            const int m2 = x + 20;
            int z = NO_MOVE;
            if (m_board.IsOccupied(m1) && m_board.InSameBlock(m1, block))
                z = m2;
            else if (m_board.IsOccupied(m2) && m_board.InSameBlock(m2, block))
                z = m1;
            if (z == NO_MOVE || !m_board.IsOnBoard(z) || !m_board.IsEmpty(z) || m_board.LibertiesAfterMove(z, toPlay, 2) < 3)
                continue;
            Add(z, f * (Line(z) == 1 ? P(W::JumpToEscapeF1) : 1.0), motive::CaptDiagonalEscape, block);
        }
    }
    for (PointSetIterator it(liberties); it.NotDone(); ++it)
    {
        const int x = *it;
        for (int step : {1, 20})
        {
            const int y = x + step;
            if (!liberties.Contains(y))
                continue;
            int d = 0;
            const int across[2] = {step == 1 ? -20 : -1, step == 1 ? 20 : 1};
            // Finds the side on which both liberties rest against the block. With x = 210, y = 211
            // and block stones at 190 and 191, d is -20, and the open side lies at +20.
            for (int candidate : across)
                if (d == 0 && m_board.IsOnBoard(x + candidate) && m_board.IsOnBoard(y + candidate)
                    && m_board.IsOccupied(x + candidate) && m_board.InSameBlock(x + candidate, block)
                    && m_board.IsOccupied(y + candidate) && m_board.InSameBlock(y + candidate, block))
                    d = candidate;
            if (d == 0)
                continue;
            // Bends around the end of the pair. In the example, the end at 210 gives the hane 209,
            // which needs an enemy stone at 189 to turn around. An enemy stone at 230 with more
            // than three liberties would be too strong, so that end is skipped.
            for (auto [from, hane] : {std::pair{x, 2 * x - y}, std::pair{y, 2 * y - x}})
            {
                const int out = from - d;
                if (!m_board.IsOnBoard(out) || !m_board.IsOnBoard(hane) || !m_board.IsEmpty(hane))
                    continue;
                if (m_board.GetColour(out) == a && m_board.NumLiberties(out) > 3)
                    continue;
                if (m_board.GetColour(hane + d) == a && m_board.IsNotSelfAtari(hane, toPlay))
                    Add(hane, f * P(W::JumpToEscapeF2), motive::CaptHaneToEscape, block);
            }
            // Jumps straight out from either liberty, to 230 or 231 in the example. Points on the
            // first line are left out, as there is nowhere to go from them.
            for (int from : {x, y})
            {
                const int jump = from - d;
                if (m_board.IsOnBoard(jump) && m_board.IsEmpty(jump) && Line(jump) > 1 && m_board.IsNotSelfAtari(jump, toPlay))
                    Add(jump, f * P(W::JumpToEscapeF3), motive::CaptJumpToEscape, block);
            }
        }
    }
}

// The broad fallback among the escapes: any empty point one step behind a liberty that does not
// touch the block, without a look at the surroundings.
void CaptureGenerator::HaneOrJump(int block, double f)
{
    PointSet liberties;
    m_board.AddLibertiesToSet(block, liberties);
    for (PointSetIterator it(liberties); it.NotDone(); ++it)
        for (NibbleIterator e(*it, m_board.Masks().DirectNibble(*it, EMPTY)); e.NotDone(); ++e)
            if (!m_board.IsAdjacentToBlock(*e, block))
                Add(*e, f * P(W::HaneOrJump), motive::CaptHaneOrJump, block);
}

void CaptureGenerator::ProtectedHane(int block, double f)
{
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    const bool adjInAtariBefore = m_board.HasAdjacentBlockMaxLib(block, 1);
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // x has to be a quiet liberty: no attacker beside it and exactly two friendly neighbours,
        // or one on the first line, where a side is missing.
        if (m_board.NumNeighbours(x, a) > 0 || m_board.NumNeighbours(x, c) != (Line(x) == 1 ? 1 : 2))
            continue;
        for (NibbleIterator e(x, m_board.Masks().DirectNibble(x, EMPTY)); e.NotDone(); ++e)
        {
            const int y = *e;
            if (m_board.NumNeighbours(y, a) == 0 || m_board.NumNeighbours(y, c) > 0)
                continue;
            double value = -1;
            {
                ObserverSilenceGuard quiet(m_board);
                BoardMoveGuard trial(m_board, MakeMove(y, m_board.GetToPlay()));
                // The hane is protected if the attacker can't cut at x afterwards without putting
                // itself in atari. It gets the full value when it also gives the block its first
                // neighbour in atari, and a reduced one otherwise.
                if (trial.IsLegal() && !m_board.IsNotSelfAtari(x, a))
                    value = (!adjInAtariBefore && m_board.IsOccupied(block) && m_board.HasAdjacentBlockMaxLib(block, 1))
                                ? f : f * P(W::GenProtectedHaneF1);
            }
            if (value >= 0)
                Add(y, value, motive::CaptProtectedHane, block);
        }
    }
}

void CaptureGenerator::ClampToEscape(int block, double f)
{
    const int c = m_board.GetColour(block);
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocksMaxLib(block, 3, adjacent);
    for (int i = 0; i < adjacent.count; ++i)
    {
        const int s = adjacent.anchors[i];
        if (!m_board.IsSingleStone(s) || Line(s) != 2)
            continue;
        // The stone to clamp stands alone on the second line with the point below it empty, so the
        // block can still connect or slip through underneath.
        const int inward = CurrentBoardConst()->TowardsCentre(s);
        if (!IsDirectDirection(inward) || !m_board.IsEmpty(s - inward))
            continue;
        CellList liberties;
        LibertiesOf(m_board, s, liberties);
        for (uint32_t zw : liberties)
        {
            const int z = static_cast<int>(zw);
            if (Line(z) != 2)
                continue;
            // Closes the stone in from both sides along the line: with a friendly stone at s - 1,
            // the move is s + 1. It must not be a self-atari for the mover.
            const int beyond = 2 * s - z;
            if (m_board.IsOnBoard(beyond) && m_board.GetColour(beyond) == c && m_board.IsNotSelfAtari(z, m_mover))
                Add(z, f, motive::CaptClampToEscape, block);
        }
    }
}

// Looks for a move that makes filling liberty x a self-atari for the attacker, who then has to
// spend a move on preparation. Candidates are the liberties of hunters beside x that have at most
// three, leaving out points that touch the block.
void CaptureGenerator::ForceApproachMove(int block, double f)
{
    const int c = m_board.GetColour(block);
    const int a = Opponent(c);
    CellList liberties;
    LibertiesOf(m_board, block, liberties);
    for (uint32_t xw : liberties)
    {
        const int x = static_cast<int>(xw);
        int hunters[5];
        const int count = m_board.NeighbourBlocksMaxLib(x, a, 3, hunters);
        for (int i = 0; i < count; ++i)
        {
            CellList hunterLibs;
            LibertiesOf(m_board, hunters[i], hunterLibs);
            for (uint32_t zw : hunterLibs)
            {
                const int z = static_cast<int>(zw);
                if (m_board.IsAdjacentToBlock(z, block))
                    continue;
                bool good = false;
                {
                    ObserverSilenceGuard quiet(m_board);
                    BoardMoveGuard trial(m_board, MakeMove(z, c));
                    // The new stone must not be in atari itself, or the attacker could take it and
                    // undo the protection at x with the same move.
                    good = trial.IsLegal() && !m_board.InAtari(z) && !m_board.IsNotSelfAtari(x, a);
                }
                if (good)
                    Add(z, f, motive::CaptForceApproachMove, block);
            }
        }
    }
}
