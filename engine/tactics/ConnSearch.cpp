// The connection search: the question entry, the static decision and the node protocol.
#include "engine/tactics/ConnSearch.h"

#include <cstdlib>

#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/ConnGenerator.h"
#include "engine/tactics/ConnPath.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"

namespace {

using W = ConnWeights;

constexpr int TREE_NODES = 10000;
constexpr int TREE_TABLE = 16384;
constexpr int NODE_LIMIT = 5;
// Magnitude for a capture found before the tree runs. SearchConnection gives it the sign of the
// cutter: negative when the target is Black, positive otherwise.
constexpr SearchValue IMMEDIATE_CAPTURE_VALUE = 31999;

// A value that rests on ko threats is lowered by 256 for each threat plus a fixed 512, so one
// threat turns v into v - 768, while a count of 0 leaves v as it is. The subtraction suits a
// positive v, so callers negate afterwards, as DecidedValue's do.
SearchValue KoAdjusted(SearchValue v, int koCount)
{
    return koCount != 0 ? v - (koCount + 2) * 256 : v;
}

bool HoldsColour(MivoBoard& board, int p, int c)
{
    // The point is touched before the tests, so that a "no" also enters the area on which the
    // answer depends.
    board.Touch(p);
    return board.IsOnBoard(p) && board.GetColour(p) == c;
}

enum class Taken
{
    NO,
    YES,
    ONLY_BY_KO
};

// Whether the cutter, moving first, takes the block at p; proof gets the line. A block in atari
// whose capture retakes a ko (a threat first, or barred outright) is left to the reading.
Taken TakenByCutter(MivoBoard& board, int p, int cutter, CellList& proof)
{
    if (board.NumLiberties(p) > 1)
        return BlockCanBeCaptured(board, p, cutter, proof) ? Taken::YES : Taken::NO;
    const int liberty = board.TheLiberty(p);
    // The count is taken before the capture and compared after it: a capture that changes it has
    // involved a ko threat and does not count as an outright one.
    const int threats = board.ThreatCount();
    BoardMoveGuard capture(board, MakeMove(liberty, cutter));
    if (!capture.IsLegal() || board.ThreatCount() != threats)
        return Taken::ONLY_BY_KO;
    proof.SetSingle(static_cast<uint32_t>(liberty));
    return Taken::YES;
}

} // namespace

bool AlreadyConnected(MivoBoard& board, int first, const CellList& others)
{
    if (!board.IsOccupied(first))
        return false;
    const int c = board.GetColour(first);
    // Built once for the first target, so each of the others costs a single lookup by its anchor
    // below.
    const ChainInfo chain(board, first);
    for (uint32_t word : others)
    {
        const int t = static_cast<int>(word);
        if (!HoldsColour(board, t, c))
            continue;
        // Sharing a block that has one liberty left is not enough here, but it is no refusal
        // either: control falls through to the chain test.
        if (board.InSameBlock(t, first))
        {
            if (board.NumLiberties(first) >= 2)
                return true;
        }
        else if (board.HaveTwoCommonLiberties(t, first))
            return true;
        if (chain.blocks.Includes(static_cast<uint32_t>(board.Anchor(t))))
            return true;
    }
    return false;
}

// The order of the tests carries the meaning. Captures by the cutter come first, because a link
// between stones about to be taken is worth nothing; then existing connections, a missing partner,
// captures of cutting blocks by the target side, and last the paths of length two. STATUS_UNKNOWN
// leaves the position to the search.
int StaticConnResult(MivoBoard& board, int first, const CellList& others, CellList& proof)
{
    proof.Clear();
    board.Touch(first);
    if (!board.IsOccupied(first))
        return STATUS_CAPTURED;
    const int c = board.GetColour(first);
    const int o = Opponent(c);
    const bool cutterMoves = board.GetToPlay() == o;
    if (cutterMoves)
    {
        Taken taken = TakenByCutter(board, first, o, proof);
        // Taking one of several partners still leaves the others to join, so a partner's capture
        // decides the question only when there is just one.
        if (taken == Taken::NO && others.IsSingle() && HoldsColour(board, static_cast<int>(others.First()), c))
            taken = TakenByCutter(board, static_cast<int>(others.First()), o, proof);
        if (taken != Taken::NO)
            return taken == Taken::YES ? STATUS_CAPTURED : STATUS_UNKNOWN;
        // Later steps append to proof, so anything the failed capture readings put there has to go
        // first.
        proof.Clear();
    }
    if (AlreadyConnected(board, first, others))
        return STATUS_ESCAPED;
    int partner = NO_MOVE;
    // Keeps the first target that still has stones of colour c. When none is left there is nothing
    // to join, and the position counts as cut.
    for (uint32_t word : others)
        if (partner == NO_MOVE && HoldsColour(board, static_cast<int>(word), c))
            partner = static_cast<int>(word);
    if (partner == NO_MOVE)
        return STATUS_CAPTURED;
    if (others.IsSingle() && cutterMoves && board.InAtari(partner))
    {
        proof.Append(static_cast<uint32_t>(board.TheLiberty(partner)));
        return STATUS_CAPTURED;
    }
    if (!cutterMoves)
    {
        ObserverSilenceGuard quiet(board);
        NeighbourBlockList cutters;
        board.AdjacentBlocksMaxLib(first, 3, cutters);
        for (int i = 0; i < cutters.count; ++i)
        {
            const int block = cutters.anchors[i];
            for (uint32_t word : others)
            {
                const int t = static_cast<int>(word);
                // The block is a neighbour of the first target already; touching t as well makes
                // it one that stands between the two, so its capture joins them. Occupancy is
                // tested again for each target.
                if (!board.IsOccupied(block) || !HoldsColour(board, t, c) || !board.AreAdjacentBlocks(block, t))
                    continue;
                const int r = board.CaptureResult(CellList(static_cast<uint32_t>(block)), c, 2, &proof);
                if (r == STATUS_CAPTURED)
                    return STATUS_ESCAPED;
                // A capture that needs a ko is no outright connection, and the liberty test below
                // is skipped for it too.
                if (r == STATUS_CAPTURED_KO)
                    continue;
                // Every liberty of the cutting block is a self-atari for both sides next to
                // the targets: the cutter can never make use of it.
                bool useless = true;
                board.ForEachLiberty(block, [&](int lib) {
                    board.Touch(lib);
                    bool nextToTarget = board.IsAdjacentToBlock(lib, first);
                    for (uint32_t other : others)
                        nextToTarget = nextToTarget
                                       || (HoldsColour(board, static_cast<int>(other), c)
                                           && board.IsAdjacentToBlock(lib, static_cast<int>(other)));
                    // One liberty that either side can fill without self-atari, or that lies away
                    // from the targets, clears the flag for the whole block.
                    useless = useless && nextToTarget && !board.IsNotSelfAtari(lib, o) && !board.IsNotSelfAtari(lib, c);
                    return true;
                });
                if (useless)
                    return STATUS_ESCAPED;
            }
        }
        // The capture readings wrote into proof but settled nothing, so their moves must not pass
        // for a proof of the path tests.
        proof.Clear();
    }
    ConnPath path(board, first, others, ConnPath::MAX_LENGTH);
    if (!path.Exists())
        return STATUS_CAPTURED;
    // Just the paths of length two are judged here; with any other length the position stays open.
    if (path.Distance() != 2)
        return STATUS_UNKNOWN;
    bool connectingPoint = false;
    bool capturingConnection = false;
    // Each member of this layer is tried as a link: an empty point by playing on it, a block in
    // atari by taking its last liberty, and any other block by reading its capture.
    const PointSet layer = path.Meeting(2);
    for (PointSetIterator it(layer); it.NotDone(); ++it)
    {
        const int q = *it;
        board.Touch(q);
        if (board.IsEmpty(q))
        {
            MoveGuard play(board, MakeMove(q, c));
            if (play.IsLegal() && AlreadyConnected(board, first, others))
            {
                // With the target side to move, one working link is enough. With the cutter to
                // move it is merely noted, since the cutter can spoil it first.
                if (!cutterMoves)
                {
                    proof.Append(static_cast<uint32_t>(q));
                    return STATUS_ESCAPED;
                }
                connectingPoint = true;
            }
        }
        else if (board.InAtari(q))
        {
            const int lib = board.TheLiberty(q);
            MoveGuard play(board, MakeMove(lib, c));
            if (play.IsLegal() && AlreadyConnected(board, first, others))
            {
                if (!cutterMoves)
                {
                    proof.Append(static_cast<uint32_t>(lib));
                    return STATUS_ESCAPED;
                }
                // The capture must be a second way, independent of the connecting points. If the
                // block's last liberty is itself in the layer, that same point may already count
                // as the connecting point, and one cutter move there would answer both.
                capturingConnection = capturingConnection || !layer.Contains(lib);
            }
        }
        else
        {
            CellList moves;
            if (BlockCanBeCaptured(board, q, c, moves))
            {
                if (!cutterMoves)
                    return STATUS_ESCAPED;
                capturingConnection = true;
            }
        }
    }
    // The cutter has one move, so it takes two different kinds of link to survive it. Two
    // connecting points without a capture leave the position open.
    return connectingPoint && capturingConnection ? STATUS_ESCAPED : STATUS_UNKNOWN;
}

ConnSearch::ConnSearch(MivoBoard& board, SearchDisplay* display, int displayFlags)
    : BoardSearch(board, CONNECTION_SEARCH, display, displayFlags), m_tree(*this, TREE_NODES, TREE_TABLE)
{
}

ConnSearch::~ConnSearch() = default;

void ConnSearch::SetTargets(const CellList& targets)
{
    // The list is copied whole and its front then popped, so m_others holds just the blocks that
    // may be joined. The colour is read once here and kept for the whole question, even if the
    // first target is captured during the search.
    m_others.CopyFrom(targets);
    m_first = NO_MOVE;
    m_targetColour = 0;
    if (!m_others.IsEmpty())
    {
        m_first = static_cast<int>(m_others.PopFront());
        Board().Touch(m_first);
        m_targetColour = Board().GetColour(m_first);
    }
    // A default HashCode marks the cache as empty; StaticDecision refuses to treat it as a hit.
    m_cachedHash = HashCode();
}

SearchValue ConnSearch::DecidedValue(int m) const
{
    // Shallower decisions and shorter proofs score higher. At depth 3 with 2 proof moves the value
    // is OUTRIGHT_BASE - 5, and with one ko threat OUTRIGHT_BASE - 5 - 768.
    return KoAdjusted(OUTRIGHT_BASE - Depth() - m, Board().KoThreatCount());
}

// On true, m_cachedValue and m_proofMoves belong to the current position, and callers read them
// straight away. The value is seen from the target side, positive when it connects, whoever is to
// move.
bool ConnSearch::StaticDecision()
{
    MivoBoard& board = Board();
    const HashCode hash = PositionHash();
    if (hash == m_cachedHash && !(hash == HashCode()))
        return true;
    // When both sides have passed without a connection, the blocks count as cut, with no proof
    // moves.
    if (IsDoublePass())
    {
        m_cachedValue = -DecidedValue(0);
        m_proofMoves.Clear();
        m_cachedHash = hash;
        return true;
    }
    CellList proof;
    const int r = StaticConnResult(board, m_first, m_others, proof);
    if (r != STATUS_CAPTURED && r != STATUS_ESCAPED)
    {
        // Undecided positions are not remembered: the cache is emptied, and asking again computes
        // the verdict anew.
        m_cachedHash = HashCode();
        return false;
    }
    const SearchValue decided = DecidedValue(proof.Length());
    m_cachedValue = r == STATUS_ESCAPED ? decided : -decided;
    m_proofMoves.CopyFrom(proof);
    m_cachedHash = hash;
    return true;
}

bool ConnSearch::ImmediateCapture(CellList* moves)
{
    MivoBoard& board = Board();
    ObserverSilenceGuard quiet(board);
    const int cutter = Opponent(m_targetColour);
    // The first target's fall alone is a cut. Failing that, one other target that cannot be
    // captured ends the test with false.
    if (board.CanCapture(m_first, cutter, 1, moves))
        return true;
    for (uint32_t t : m_others)
        if (!board.CanCapture(static_cast<int>(t), cutter, 1, moves))
            return false;
    return true;
}

// Goes from cheap to costly: the static decision, a direct capture by the cutter, then the tree,
// with a second run if the first proof leans on a ko or ladder. Each stage that answers sets the
// area and brings its value to Black's side before returning.
void ConnSearch::SearchConnection(SearchValue& value, const CellList& targets, int effort, CellList* moves,
                                  PositionPattern* area)
{
    (void)effort;
    MivoBoard& board = Board();
    SetAborted(false);
    SearchTimer timer(*this);
    SetTargets(targets);
    // A question settled before the tree runs has searched no nodes: the tree of the former
    // question must not count for it.
    m_tree.Clear();
    // Collects the points touched since the last ClearTouched. Each stage clears them before it
    // starts, so the area describes the stage that gave the answer.
    const auto writeArea = [&] {
        if (area)
            *area = PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), board.CollectTouchedArea());
    };
    if (m_first == NO_MOVE)
    {
        // Zero reads as STATUS_UNKNOWN in StatusFromValue. Moves and area are left as the caller
        // passed them.
        value = 0;
        return;
    }
    {
        StrictRulesGuard strict(board);
        board.ClearTouched();
        Reset(false);
        if (StaticDecision())
        {
            if (moves)
                moves->CopyFrom(m_proofMoves);
            writeArea();
            // The cached value is from the target side, unlike the tree's result below, which is
            // from the side to move; hence the two different conversions.
            value = ValueForColour(m_cachedValue, m_targetColour);
            return;
        }
    }
    if (board.GetToPlay() != m_targetColour)
    {
        board.ClearTouched();
        if (ImmediateCapture(moves))
        {
            writeArea();
            value = m_targetColour == BLACK ? -IMMEDIATE_CAPTURE_VALUE : IMMEDIATE_CAPTURE_VALUE;
            return;
        }
    }
    const bool usePN = GetParam(W::ConnUsePNSearch) != 0;
    board.ClearTouched();
    SearchValue result = 0;
    {
        StrictRulesGuard strict(board);
        // The side to move at the root may win by ko: its ko retakes are counted.
        KoRestrictionGuard ko(board, Opponent(board.GetToPlay()));
        // The node budget is the caller's stop control (the tactics runner sets it from
        // NodeLimit); the tree asks it between expansions.
        Reset(false);
        result = m_tree.Run(ACCEPT_ANY_PROOF, moves);
        // The first run accepts any proof. If that proof rests on a ko or ladder, the same tree is
        // resumed with a stricter bound.
        if (!IsAborted() && (IsKoValue(result) || IsLadderValue(result)))
        {
            // Look for a result that needs no ko at all.
            const int barred = board.BarredColour();
            board.BarredColour() = 4;
            {
                SearchModeGuard mode(board, false, false, false);
                // A separate list, so that the first run's moves survive if the stricter run
                // brings nothing better.
                CellList second;
                const SearchValue strict2 = m_tree.Resume(REFUSE_LADDER_PROOF, &second);
                // The stricter result replaces the first when it is complete, reaches the bound
                // and names the same winner. Otherwise the abort flag is cleared, because an abort
                // of this extra run would make the check further down throw away a valid first
                // result.
                if (!IsAborted() && std::abs(strict2) >= REFUSE_LADDER_PROOF && (strict2 > 0) == (result > 0))
                {
                    result = strict2;
                    if (moves)
                        moves->CopyFrom(second);
                }
                else
                    SetAborted(false);
            }
            // The board outlives this search, so its former setting must come back on both
            // outcomes.
            board.BarredColour() = barred;
        }
    }
    writeArea();
    // Without the proof-number setting, an aborted search reports 0, undecided; with it, the
    // result reached so far is kept.
    if (IsAborted() && !usePN)
        result = 0;
    value = board.GetToPlay() == WHITE ? -result : result;
}

int ConnSearch::StatusFromValue(SearchValue v) const
{
    // The bounds themselves count as decided. For a White target, v = -ACCEPT_ANY_PROOF favours
    // White, so it connects; the same v for a Black target means a cut.
    if (v > -ACCEPT_ANY_PROOF && v < ACCEPT_ANY_PROOF)
        return STATUS_UNKNOWN;
    // A target without stones is cut whatever the value says.
    const bool connects = m_targetColour == BLACK ? v > 0 : m_targetColour == WHITE && v < 0;
    if (connects)
        return IsKoValue(v) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
    return IsKoValue(v) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
}

int ConnSearch::SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour,
                            int effort, CellList* moves, PositionPattern* region, SearchValue* value)
{
    (void)limits;
    (void)board; // the search plays on its own board
    if (targets.IsEmpty())
        return STATUS_UNKNOWN;
    // The guard must last through the search, which reads the colour to play again at its end to
    // fix the sign of the value.
    ToPlayGuard toPlay(Board(), colour);
    SearchValue v = 0;
    SearchConnection(v, targets, effort, moves, region);
    if (value)
        *value = v;
    // Must follow the search: it relies on the target colour that SetTargets stored there.
    return StatusFromValue(v);
}

uint32_t ConnSearch::NumNodes() const
{
    if (GetParam(W::ConnUsePNSearch) == 0)
        return BoardSearch::NumNodes();
    const uint32_t n = m_tree.NumNodes();
    // One less than the tree's own count; the test keeps the unsigned result from wrapping when
    // the tree is empty. Counts of 0 and 1 both give 0, and 5 gives 4.
    return n > 0 ? n - 1 : 0;
}

void ConnSearch::GetStatistics(SearchStatistics& out) const
{
    BoardSearch::GetStatistics(out);
    if (GetParam(W::ConnUsePNSearch) != 0)
        out.nodes = NumNodes();
}

int ConnSearch::NodeLimit(int effort) const
{
    (void)effort;
    return NODE_LIMIT;
}

int ConnSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    return targets.IsEmpty() ? 0 : board.GetColour(static_cast<int>(targets.First()));
}

void ConnSearch::GenerateMoveList(CellList& moves)
{
    moves.Clear();
    // A decided position yields an empty list, as there is nothing left to try.
    if (StaticDecision())
        return;
    MoveList list;
    ConnGenerator generator(Board(), list, Depth());
    generator.Generate(m_first, m_others);
    generator.AddKoThreatMove(GetParam(W::ConnKoThreatMove));
    // Comes after the generator and the ko threat, since whether a pass is added depends on the
    // moves already listed.
    generator.AddPassIfNoMove(m_first, 1.0);
    list.GetBestMoves(moves, 1, MoveList::CAPACITY, GetParam(W::ConnMinGenValue));
}

// Rates the position for the target side first and turns the sign at the end if the cutter is to
// move. Decided positions use the cached value and its proof moves.
SearchValue ConnSearch::EvaluatePosition(CellList& bestMoves)
{
    MivoBoard& board = Board();
    SearchValue v = 0;
    if (StaticDecision())
    {
        bestMoves.CopyFrom(m_proofMoves);
        v = m_cachedValue;
    }
    else
    {
        bool touching = false;
        for (uint32_t t : m_others)
            touching = touching
                       || (HoldsColour(board, static_cast<int>(t), m_targetColour)
                           && board.HaveCommonLiberty(static_cast<int>(t), m_first));
        // A liberty shared with another target rates 1, above any path. Otherwise a longer path is
        // worse: distance 3 gives -3, or 3 when the cutter is to move. With no path at all, the
        // value is that of a cut.
        if (touching)
            v = 1;
        else
        {
            ConnPath path(board, m_first, m_others, ConnPath::MAX_LENGTH);
            v = path.Exists() ? -path.Distance() : -DecidedValue(0);
        }
    }
    return board.GetToPlay() == m_targetColour ? v : -v;
}

bool ConnSearch::ExecuteMove(uint32_t move, int* cost)
{
    // Counted before the base class tries the move, so a refused move counts too.
    CountNode();
    return BoardSearch::ExecuteMove(move, cost);
}

void ConnSearch::InitialProofNumbers(int depth, int index, SearchValue value, bool flag, int* proof, int* disproof,
                                     int* koColours)
{
    (void)value;
    const int width = static_cast<int>(20 * GetParam(W::ConnPNWidth));
    const double p = GetParam(W::ConnPNDepth) * depth;
    const double d = GetParam(W::ConnDNDepth) * depth;
    // Moves from the ninth on share the last weight.
    const int rank = index < 8 ? index : 8;
    // The weight is centred on 0.5 and the cast truncates toward zero: 0.75 gives 2, 0.25 gives
    // -2.
    const int g = static_cast<int>(10 * (GetParam(W::ConnPNGen0 + rank) - 0.5));
    // The flag decides which of the two numbers carries the width; the other gets 1 in its place.
    // With zero depth terms, width 10 and g = 2, a set flag gives pn 12 and dn 3, a clear one pn 3
    // and dn 12.
    const int pn = flag ? static_cast<int>(p + width + g) : static_cast<int>(p + 1 + g);
    const int dn = flag ? static_cast<int>(d + 1 + g) : static_cast<int>(d + width + g);
    *proof = pn < 1 ? 1 : pn;
    *disproof = dn < 1 ? 1 : dn;
    if (koColours)
        *koColours = 0;
}
