// The capture search: the question entry, the static evaluation and the node protocol.
#include "engine/tactics/CaptureSearch.h"

#include <algorithm>
#include <cstdlib>

#include "board/GoBoard.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureGenerator.h"
#include "engine/tactics/CaptureMode.h"
#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/EyeSpace.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/StaticCapture.h"

namespace {

constexpr int TREE_NODES = 10000;
constexpr int TREE_TABLE = 32768;
constexpr double PASS_VALUE = 0.05;
constexpr int MAX_KO_LEVEL = 3;

// The decided value of the target's owner at depth d: outright, or in the ko band for k ko
// threats on the line.
SearchValue LivesValue(int d, int k)
{
    return k != 0 ? OUTRIGHT_BASE - d - (k + 2) * 256 : OUTRIGHT_BASE - d;
}

} // namespace

CaptureSearch::CaptureSearch(MivoBoard& board, SearchDisplay* display, int displayFlags)
    : BoardSearch(board, CAPTURE_SEARCH, display, displayFlags), m_tree(*this, TREE_NODES, TREE_TABLE)
{
}

CaptureSearch::~CaptureSearch() = default;

void CaptureSearch::SetTargets(const CellList& targets, int effort)
{
    m_targets.CopyFrom(targets);
    m_targetColour = 0;
    if (!targets.IsEmpty())
    {
        const int first = static_cast<int>(targets.First());
        Board().Touch(first);
        m_targetColour = Board().GetColour(first);
    }
    m_effort = effort;
    m_cachedHash = HashCode();
}

void CaptureSearch::SearchBlocks(SearchValue& value, const CellList& targets, int effort, CellList* moves,
                                 PositionPattern* region, Node record)
{
    MivoBoard& board = Board();
    ObserverSilenceGuard quiet(board);
    SetTargets(targets, effort);
    SearchTimer timer(*this);
    board.ClearTouched();
    for (uint32_t t : targets)
        board.Touch(static_cast<int>(t));
    SearchValue result = 0;
    {
        StrictRulesGuard strict(board);
        SearchModeGuard mode(board, false, true, false);
        // The node budget is the caller's stop control (the tactics runner sets it from
        // NodeLimit); the tree asks it between expansions.
        Reset(false);
        // A question the static reader decides at the root needs no tree. The driver takes
        // a ko or ladder verdict of the side to move as provisional; at the root there is no
        // stricter run to confirm it, so the static verdict stands as it is.
        CellList best;
        result = EvaluatePosition(best);
        if (result != 1)
        {
            m_tree.Clear();
            if (moves)
                moves->CopyFrom(best);
        }
        else
            result = RunTree(moves, record);
    }
    if (region)
        *region = PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), board.CollectTouchedArea());
    value = board.GetToPlay() == WHITE ? -result : result;
}

SearchValue CaptureSearch::RunTree(CellList* moves, Node record)
{
    // A ko found at the root is taken at once; it is often proved in a few nodes.
    m_tree.SetOutrightFirst(false);
    const SearchValue ko = m_tree.Run(PROOF_THRESHOLD, moves, record);
    if (!IsKoValue(ko) || IsAborted())
        return ko;
    // But a capture or an escape by ko where an outright one exists costs ko threats or a
    // group: a second search, with a budget of its own, looks on past the ko while another
    // root move is open, and counts a line's retakes against the side that made them only.
    // The ko stands unless it proves an outright result: one of the ko's winner, or one of
    // its loser where the first search's ko rested on the loser's own retakes.
    CellList koLine;
    if (moves)
        koLine.CopyFrom(*moves);
    m_tree.SetOutrightFirst(true);
    m_outrightSearch = true;
    m_cachedHash = HashCode();
    const SearchValue outright = m_tree.Run(PROOF_THRESHOLD, moves, record);
    m_outrightSearch = false;
    m_cachedHash = HashCode();
    SetAborted(false);
    if (std::abs(outright) >= PROOF_THRESHOLD && !IsKoValue(outright))
        return outright;
    if (moves)
        moves->CopyFrom(koLine);
    return ko;
}

int CaptureSearch::StatusFromValue(SearchValue v) const
{
    if (v > -ACCEPT_ANY_PROOF && v < ACCEPT_ANY_PROOF)
        return STATUS_UNKNOWN;
    const bool lost = m_targetColour == BLACK ? v < 0 : v >= 0;
    if (lost)
        return IsKoValue(v) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
    return IsKoValue(v) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
}

int CaptureSearch::SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour,
                               int effort, CellList* moves, PositionPattern* region, SearchValue* value)
{
    (void)limits;
    (void)board; // the search plays on its own board
    if (targets.IsEmpty())
        return STATUS_UNKNOWN;
    ToPlayGuard toPlay(Board(), colour);
    SearchValue v = 0;
    SearchBlocks(v, targets, effort, moves, region);
    if (value)
        *value = v;
    return StatusFromValue(v);
}

uint32_t CaptureSearch::NumNodes() const
{
    const uint32_t n = m_tree.NumNodes();
    return n > 0 ? n - 1 : 0;
}

void CaptureSearch::GetStatistics(SearchStatistics& out) const
{
    SearchBase::GetStatistics(out);
    out.nodes = NumNodes();
}

int CaptureSearch::NodeLimit(int effort) const
{
    switch (effort)
    {
    case 2:
        return 150;
    case 3:
        return m_targets.HasAtLeast(2) ? TacticsNodeBudget() / 2 : TacticsNodeBudget();
    case 4:
        return TacticsNodeBudget() * 5;
    case 5:
        return 10000;
    default:
        return 50;
    }
}

bool CaptureSearch::StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status)
{
    blocks.Clear();
    board.BlocksOfPoints(targets, blocks);
    if (blocks.IsEmpty())
    {
        status = STATUS_UNKNOWN;
        return true;
    }
    if (blocks.IsSingle() && board.IsRecaptureTrap(static_cast<int>(blocks.First())))
    {
        status = STATUS_ESCAPED;
        return true;
    }
    const int owner = TargetColor(board, targets);
    const bool multi = blocks.HasAtLeast(2);
    bool allEscape = true;
    for (uint32_t b : blocks)
    {
        const int r = StaticCaptureStatus(board, static_cast<int>(b), owner, 3, multi);
        if (r == STATUS_CAPTURED || r == STATUS_CAPTURED_KO)
        {
            status = r;
            return true;
        }
        allEscape = allEscape && r == STATUS_ESCAPED;
    }
    if (allEscape)
        status = STATUS_ESCAPED;
    return allEscape;
}

int CaptureSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    return targets.IsEmpty() ? 0 : board.GetColour(static_cast<int>(targets.First()));
}

bool CaptureSearch::StaticEvaluate(int d)
{
    MivoBoard& board = Board();
    // The retakes on a line, each counted as a ko threat, are one side's: once a side has
    // retaken a ko, its opponent may not. A side that wins where only its opponent retook
    // needs no ko; the first search still counts them against either winner, so that a ko
    // anywhere on a line shows at once.
    const int k = board.KoThreatCount();
    const bool ownerRetook = board.LastThreatColour() == m_targetColour;
    const int ownerThreats = m_outrightSearch && !ownerRetook ? 0 : k;
    const int attackerThreats = m_outrightSearch && ownerRetook ? 0 : k;
    const HashCode hash = PositionHash();
    if (hash == m_cachedHash && !(hash == HashCode()))
        return true;
    if (IsDoublePass())
    {
        m_static = LivesValue(d, ownerThreats);
        m_bestMoves.Clear();
        m_cachedHash = hash;
        return true;
    }
    const bool multi = m_targets.HasAtLeast(2);
    int koLevel = attackerThreats;
    bool captured = false;
    bool allEscape = true;
    bool ladder = false;
    for (uint32_t t : m_targets)
    {
        const int r = StaticCaptureRead(board, static_cast<int>(t), m_targetColour, m_effort, multi, &m_bestMoves, &ladder);
        if (r == STATUS_CAPTURED)
        {
            captured = true;
            break;
        }
        if (r == STATUS_CAPTURED_KO)
        {
            koLevel = std::min(koLevel + 1, MAX_KO_LEVEL);
            captured = true;
            break;
        }
        if (r != STATUS_ESCAPED)
            allEscape = false;
    }
    if (!captured)
    {
        if (allEscape)
        {
            m_static = LivesValue(d, ownerThreats);
            if (ownerThreats == 0 && ladder && !multi && d == 1)
                m_static = LADDER_BASE - d;
        }
        else if (d >= 2 && IsPassWord(LastMove()) && board.GetToPlay() == m_targetColour)
        {
            // The attacker has given up.
            m_static = LivesValue(d, ownerThreats);
            m_bestMoves.Clear();
        }
        else
        {
            m_cachedHash = HashCode();
            return false;
        }
        m_cachedHash = hash;
        return true;
    }
    // Below the root a ladder verdict is given as an outright one: the driver would hold a
    // ladder-band win of the side to move back as a loss, waiting for a second run that the
    // capture search never makes.
    const int n = static_cast<int>(m_bestMoves.Length());
    if (koLevel != 0)
        m_static = -(OUTRIGHT_BASE - d - n - (koLevel + 2) * 256);
    else if (ladder && d == 1)
        m_static = -(LADDER_BASE - d - n);
    else
        m_static = -(OUTRIGHT_BASE - d - n);
    m_cachedHash = hash;
    return true;
}

SearchValue CaptureSearch::EvaluatePosition(CellList& bestMoves)
{
    const int d = Depth();
    CaptureModeScope mode(d);
    if (!StaticEvaluate(d))
        return 1;
    bestMoves.CopyFrom(m_bestMoves);
    return Board().GetToPlay() == m_targetColour ? m_static : -m_static;
}

bool CaptureSearch::GenerateCandidates(CellList& moves, MoveList& list, ScoredMoveArray& blocks)
{
    const int d = Depth();
    CaptureModeScope mode(d);
    moves.Clear();
    list.Clear();
    if (StaticEvaluate(d))
        return true;
    MivoBoard& board = Board();
    CaptureGenerator generator(board, m_targets, d, m_effort, list);
    generator.RateTargets(m_targets, blocks);
    generator.GenerateForBlocks(blocks, 1.0);
    generator.AddKoThreatMove(GetParam(CaptureWeights::GenCaptKoThreatMove));
    if (generator.PassPending())
        generator.AddCaptureMove(PASS_MOVE, PASS_VALUE,
                                 MoveReason(motive::CaptPassIfNoMove, static_cast<int>(m_targets.First())));
    list.GetBestMoves(moves, 1, MoveList::CAPACITY, GetParam(CaptureWeights::CaptMinGenValue));
    return false;
}

void CaptureSearch::GenerateMoveList(CellList& moves)
{
    MoveList list;
    ScoredMoveArray blocks(&Board());
    GenerateCandidates(moves, list, blocks);
}

bool CaptureSearch::ExecuteMove(uint32_t move, int* cost)
{
    (void)cost;
    CountNode();
    MivoBoard& board = Board();
    const int p = MovePoint(move);
    const int c = MoveColour(move);
    if (IsPass(p))
        return board.Play(p, c);
    board.Touch(p);
    if (board.NumEmptyNeighbours(p) >= 2)
        return board.Play(p, c);
    bool captures = false;
    const int n = board.LibertiesAfterMove(p, c, 2, &captures);
    if (n == 0)
        return false;
    if (n == 1 && !captures)
    {
        if (!IsSacrificeShape(board, c, p))
            return false;
        if (board.NumEmptyNeighbours(p) == 1 && board.NumEmptyNeighbours(board.Masks().FirstEmptyNeighbour(p)) == 4)
            return false;
        if (board.BlockSizeAfterMove(p, c, 1) == 1)
        {
            bool opponentEscapes = false;
            {
                CaptureModeScope mode(Depth());
                bool opponentCaptures = false;
                const int limit = CaptureLibertyLimit();
                opponentEscapes = board.LibertiesAfterMove(p, Opponent(c), limit, &opponentCaptures) >= limit + 1
                                  && !opponentCaptures;
            }
            if (opponentEscapes)
            {
                // A throw-in stands only as a snapback.
                if (!board.Play(p, c))
                    return false;
                if (board.IsRecaptureTrap(p))
                    return true;
                board.Undo();
                return false;
            }
        }
    }
    return board.Play(p, c);
}

void CaptureSearch::InitialProofNumbers(int depth, int index, SearchValue value, bool flag, int* proof, int* disproof,
                                        int* koColours)
{
    (void)depth, (void)index, (void)value, (void)koColours;
    *proof = flag ? 10 : 1;
    *disproof = flag ? 1 : 10;
}

bool CanCaptureChainBlock(MivoBoard& board, const CellList& blocks, CellList* moves)
{
    if (blocks.IsEmpty() || !board.IsOccupied(static_cast<int>(blocks.First())))
        return false;
    const int owner = board.GetColour(static_cast<int>(blocks.First()));
    const int attacker = Opponent(owner);
    for (uint32_t b : blocks)
        if (board.IsOccupied(static_cast<int>(b)) && board.CanCapture(static_cast<int>(b), attacker, 2, moves))
            return true;
    if (!blocks.HasAtLeast(2))
        return false;
    for (uint32_t bw : blocks)
    {
        const int b = static_cast<int>(bw);
        if (!board.IsOccupied(b) || board.NumLiberties(b) != 2)
            continue;
        CellList liberties;
        board.GetLiberties(b, liberties);
        for (uint32_t lw : liberties)
        {
            const int lib = static_cast<int>(lw);
            bool touchesOther = false;
            for (uint32_t ow : blocks)
                touchesOther |= ow != bw && board.IsOccupied(static_cast<int>(ow))
                                && board.IsAdjacentToBlock(lib, static_cast<int>(ow));
            if (!touchesOther)
                continue;
            const int other = board.OtherLiberty(b, lib);
            ObserverSilenceGuard quiet(board);
            BoardMoveGuard cut(board, MakeMove(lib, attacker));
            if (!cut.IsLegal() || board.NumLiberties(lib) < 2)
                continue;
            BoardMoveGuard answer(board, MakeMove(other, owner));
            if (!answer.IsLegal())
                continue;
            CellList rest;
            for (uint32_t ow : blocks)
                if (ow != bw && board.GetColour(static_cast<int>(ow)) == owner)
                    rest.Append(ow);
            if (!rest.IsEmpty() && CanCaptureChainBlock(board, rest, nullptr))
                return true;
        }
    }
    return false;
}
