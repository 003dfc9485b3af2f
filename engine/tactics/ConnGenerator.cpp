// The connection search's move generator.
#include "engine/tactics/ConnGenerator.h"

#include <algorithm>

#include "board/GoBoardConst.h"
#include "engine/tactics/CaptureGenerator.h"
#include "engine/tactics/CaptureMode.h"
#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/ConnPath.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/StaticCapture.h"

namespace {

using W = ConnWeights;

// The other targets that still hold a stone of colour c.
CellList TargetsOfColour(MivoBoard& board, const CellList& others, int c)
{
    CellList out;
    for (uint32_t t : others)
    {
        const int p = static_cast<int>(t);
        board.Touch(p);
        // A target whose stones were captured no longer has colour c and drops out here.
        if (board.IsOnBoard(p) && board.GetColour(p) == c)
            out.Append(t);
    }
    return out;
}

} // namespace

ConnGenerator::ConnGenerator(MivoBoard& board, MoveList& out, int depth)
    : Generator(board, board.GetToPlay(), out), m_mivo(board), m_depth(depth)
{
}

// Works from the most urgent moves to the most general, for either side: a cutting block in atari
// or a shared liberty ends the generation early; otherwise come shortest-path moves, fights over
// the targets themselves, and fights over weak cutting blocks beside them. The colour of first is
// the connector's, and comparing it with the side to play selects connecting or cutting weights.
// When no other target holds a stone of that colour, the steps over friends add nothing and the
// path carries the search.
void ConnGenerator::Generate(int first, const CellList& others)
{
    const int c = m_board.GetColour(first);
    const int o = Opponent(c);
    m_connector = c;
    const CellList friends = TargetsOfColour(m_mivo, others, c);
    // A cutting block in atari that could run away must be dealt with before anything else.
    NeighbourBlockList shortBlocks;
    m_board.Touch(first);
    m_board.AdjacentBlocksMaxLib(first, 2, shortBlocks);
    int twoLiberties = 0;
    for (int i = 0; i < shortBlocks.count; ++i)
    {
        const int block = shortBlocks.anchors[i];
        for (uint32_t t : friends)
        {
            if (!m_board.AreAdjacentBlocks(block, static_cast<int>(t)))
                continue;
            if (m_board.NumLiberties(block) == 2)
                ++twoLiberties;
            else if (m_board.IsNotSelfAtari(m_board.TheLiberty(block), o))
            {
                AddBlockFightMoves(block, 1.0);
                return;
            }
        }
    }
    bool allStrong = true;
    for (uint32_t t : friends)
        allStrong = allStrong && m_board.NumLiberties(static_cast<int>(t)) >= 3;
    // The count is of pairs of short block and friend. Fights over the targets are skipped only
    // when exactly one such pair exists and every friend has 3 or more liberties; with counts of 0
    // or 2 they go ahead.
    const bool fightTargets = !(twoLiberties == 1 && allStrong);
    // The first friend that yields a shared-liberty move ends the generation; later friends are
    // not tried.
    for (uint32_t t : friends)
        if (AddSharedLibertyMoves(first, static_cast<int>(t), GetParam(W::ConnSharedLib)))
            return;
    const double f = GetParam(m_toPlay == c ? W::ConnEscShortestPath : W::ConnCutShortestPath);
    AddShortestPathMoves(first, others, GetParam(W::ConnShortestPath) * f);
    if (fightTargets)
    {
        CellList targets(static_cast<uint32_t>(first));
        targets.AppendAll(friends);
        for (uint32_t t : targets)
        {
            const int p = static_cast<int>(t);
            if (m_board.IsOccupied(p) && StaticCaptureStatus(m_board, p, c, 2, false) != 13)
                AddBlockFightMoves(p, f);
        }
    }
    NeighbourBlockList weak;
    if (!m_board.IsOccupied(first))
        return;
    // The break keeps a cutting block that touches several friends from being fought over more
    // than once.
    m_board.AdjacentBlocksMaxLib(first, 3, weak);
    for (int i = 0; i < weak.count; ++i)
    {
        const int block = weak.anchors[i];
        for (uint32_t t : friends)
            if (m_board.IsOccupied(block) && m_board.AreAdjacentBlocks(block, static_cast<int>(t))
                && StaticCaptureStatus(m_board, block, o, 2, false) != 13)
            {
                AddBlockFightMoves(block, 2 * GetParam(W::ConnCaptAdjFactor));
                break;
            }
    }
}

// Returns true when a shared liberty gave a candidate, which makes Generate stop. The connector
// gets each common liberty; the cutter only those that pass the trial below, so with none of them
// vital the generation goes on to the path moves.
bool ConnGenerator::AddSharedLibertyMoves(int a, int b, double value)
{
    const int c = m_board.GetColour(a);
    const int o = Opponent(c);
    CellList common;
    m_board.CommonLiberties(a, b, common);
    bool added = false;
    for (uint32_t word : common)
    {
        const int lib = static_cast<int>(word);
        m_board.Touch(lib);
        const MoveReason reason(motive::ConnSharedLiberty, a, b);
        if (m_toPlay == c)
        {
            AddMoveUnlessExcluded(MakeMove(lib, c), value, reason);
            added = true;
            continue;
        }
        // The cutter takes the point only where the connector's stone there would live.
        bool vital = false;
        {
            // The trial stone stands only within this inner scope, so the cutter's move is added
            // on the restored position.
            BoardMoveGuard trial(m_board, MakeMove(lib, c));
            vital = trial.IsLegal() && !m_mivo.CanCapture(lib, o, 2);
        }
        if (vital)
        {
            AddMoveIfLegal(MakeMove(lib, o), value, reason);
            added = true;
        }
    }
    return added;
}

// Walks outwards from the shortest distance, one layer of meeting points at a time. Empty points
// become direct moves; stones on the way become fights over their block.
void ConnGenerator::AddShortestPathMoves(int first, const CellList& others, double factor)
{
    if (!m_board.IsOccupied(first))
        return;
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    const int c = m_board.GetColour(first);
    ConnPath path(m_mivo, first, others, ConnPath::MAX_LENGTH);
    const double divisor = GetParam(W::ConnShortestDiv);
    PointSet handled;
    bool emptyAdded = false;
    int visited = 0;
    for (int d = path.Distance(); d <= ConnPath::MAX_LENGTH; d = path.NextLayer())
    {
        ++visited;
        // The first five layers have weights of their own; from the sixth on the divisor cancels
        // and the weight is just factor. With factor 2 and divisor 3, a layer parameter of 6 gives
        // 4, and the sixth layer gives 2.
        const double layerWeight
            = (visited <= 5 ? GetParam(W::ConnShortest1 + visited - 1) : divisor) * factor / divisor;
        // The motive follows the number of layers visited, not the distance, so the first layer
        // gets the first motive even on a long path.
        const MoveReason reason(motive::ConnShortestPath1 + visited - 1, first);
        const PointSet layer = path.Meeting(d);
        for (PointSetIterator it(layer); it.NotDone(); ++it)
        {
            const int p = *it;
            m_board.Touch(p);
            if (m_board.IsEmpty(p))
            {
                const int line = std::min(geometry.MinLine(p), 4);
                // Here the layer weight is one term of a sum with the neighbour and line bonuses,
                // whereas for blocks below it is a factor. Lines beyond the fourth count as the
                // fourth.
                const double v = GetParam(W::ConnEmptyBonus0 + m_board.NumNeighbours(p, EMPTY)) + layerWeight
                                 + GetParam(W::ConnOwnBonus0 + m_board.NumNeighbours(p, c))
                                 + GetParam(W::ConnOppBonus0 + m_board.NumNeighbours(p, Opponent(c)))
                                 + GetParam(W::ConnLineBonus1 + line - 1);
                AddMoveUnlessExcluded(MakeMove(p, m_toPlay), v, reason);
                emptyAdded = true;
                continue;
            }
            const int anchor = m_board.Anchor(p);
            const int owner = m_board.GetColour(anchor);
            // A block can lie across several points and layers; it is fought over once, with the
            // weight of the first layer that reaches it.
            if (handled.Contains(anchor) || StaticCaptureStatus(m_board, anchor, owner, 2, false) == 13)
                continue;
            handled.Add(anchor);
            double v = GetParam(owner == m_toPlay ? W::ConnEscMoveFactor : W::ConnCaptMoveFactor) * layerWeight;
            if (!TouchesTargets(anchor, first, others))
                v *= GetParam(W::ConnCaptEscNotAdj);
            // The floor of 0.1 keeps a zero parameter from dividing by zero; a value of 2 then
            // becomes 20.
            v /= std::max(GetParam(W::ConnCaptDivFactor), 0.1);
            AddBlockFightMoves(anchor, v);
        }
        // Layers nearer than 4 do not end the walk. A path starting at distance 5 with an empty
        // meeting point stops after that layer; one that has met only stones continues to the
        // maximum length.
        if (emptyAdded && d >= 4)
            break;
    }
}

// True when p's block is itself a target or is an enemy block next to one. Requires a stone at p;
// targets off the board or now empty are passed over.
bool ConnGenerator::TouchesTargets(int p, int first, const CellList& others) const
{
    const int owner = m_board.GetColour(p);
    CellList targets(static_cast<uint32_t>(first));
    targets.AppendAll(others);
    for (uint32_t t : targets)
    {
        const int q = static_cast<int>(t);
        if (!m_board.IsOnBoard(q) || !m_board.IsOccupied(q))
            continue;
        if (m_board.InSameBlock(p, q))
            return true;
        if (m_board.GetColour(q) == Opponent(owner) && m_board.AreAdjacentBlocks(p, q))
            return true;
    }
    return false;
}

void ConnGenerator::AddBlockFightMoves(int block, double value)
{
    // Both scopes last to the end of the method, so the extra escapes tried below are judged under
    // them too.
    ObserverSilenceGuard quiet(m_board);
    CaptureModeScope mode(m_depth);
    CaptureGenerator fight(m_board, block, m_depth, 4, m_out);
    if (m_board.GetColour(block) != m_toPlay)
    {
        fight.GenerateAttack(block, value);
        return;
    }
    // Remembers where this fight's moves begin, so that an escape found earlier for another block
    // is not taken for this one's.
    const int before = m_out.Count();
    fight.GenerateDefence(block, value);
    if (m_toPlay == m_connector)
        return;
    // The capture generator stops at the first liberty that gets the block out of danger, the
    // first in liberty order. Where a cutting block runs out decides the cut: running one way
    // may leave the connector's other way open, so every liberty that gets it out is a
    // candidate for the cutter.
    for (int i = before; i < m_out.Count(); ++i)
    {
        if (m_out.Reason(i).Motive() != motive::CaptCertainEscape)
            continue;
        // Move, value and reason are read out before the list grows, and the extra moves reuse
        // them.
        const uint32_t escape = m_out.Move(i);
        const double escapeValue = m_out.Value(i);
        const MoveReason reason = m_out.Reason(i);
        const int limit = CaptureLibertyLimit();
        CellList liberties;
        m_board.GetLiberties(block, liberties);
        for (uint32_t word : liberties)
        {
            const int lib = static_cast<int>(word);
            m_board.Touch(lib);
            // The count is capped just above the limit, which is enough to decide: with a limit of
            // 4, a move must reach 5 liberties.
            if (lib != MovePoint(escape) && m_board.LibertiesAfterMove(lib, m_toPlay, limit + 1) >= limit + 1)
                AddMoveUnlessExcluded(MakeMove(lib, m_toPlay), escapeValue, reason);
        }
        // The moves just added carry the same motive, so going on would treat them as new escapes
        // and repeat the work.
        break;
    }
}

// Must come after the other generating calls: the pass is added only while the list is still
// empty.
void ConnGenerator::AddPassIfNoMove(int first, double value)
{
    if (m_out.Count() == 0)
        m_out.Add(MakeMove(PASS_MOVE, m_toPlay), value, MoveReason(motive::ConnPassIfNoMove, first));
}
