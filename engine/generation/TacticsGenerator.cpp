// TacticsGenerator: its frame, its motives and weights, and the steps that look at one block
// at a time (status moves, ladders, sacrifices, ataris, double ataris, threats, throw-ins).
#include "engine/generation/TacticsGenerator.h"

#include <algorithm>

#include "engine/analysis/EvaluationMarks.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeChecks.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/StaticCapture.h"
#include "foundation/Failure.h"

using namespace gen;

// Builds tactical candidates block by block, with a motive, a value and a weight for each.
// InitGenTactics registers the motive names and the weights, so that the steps can look weights up
// by index. GenAllMoves then runs the block steps before the group and board-wide ones, inside one
// handler. For a listed block the status search comes first, and its liberty count then picks
// sacrifice, atari or threat steps. The steps share m_board and try moves on it through scoped
// MoveGuards, so a trial must end before values are measured or the next step starts. A MoveDetail
// gathers the region that a move is valued by.
int TacticsWeights::START_TACTICS = 0;
int TacticsWeights::GenAtariF1 = 0;
int TacticsWeights::GenAtariF2 = 0;
int TacticsWeights::GenAtariF3 = 0;
int TacticsWeights::GenAtariF4 = 0;
int TacticsWeights::GenAtariF5 = 0;
int TacticsWeights::GenAtariF6 = 0;
int TacticsWeights::GenAtariF7 = 0;
int TacticsWeights::GenAtariF8Nb4 = 0;
int TacticsWeights::GenAtariF8Nb3 = 0;
int TacticsWeights::GenAtariF8Nb2 = 0;
int TacticsWeights::GenAtariF9 = 0;
int TacticsWeights::GenAtariF10 = 0;
int TacticsWeights::GenThreat = 0;
int TacticsWeights::GenThreatF1 = 0;
int TacticsWeights::GenCutKeimaF1 = 0;
int TacticsWeights::GenUnstableBoundary = 0;
int TacticsWeights::GenUnstableBoundaryAtEdge = 0;
int TacticsWeights::GenUnstableBoundaryF1 = 0;
int TacticsWeights::END_TACTICS = 0;

namespace {

const char* const REPORT_SOURCE = "gentact.cpp";

using TW = TacticsWeights;

// Pairs a weight's static index with its registered name and starting value. The pointer lets one
// loop hand RegisterWeight the static member itself, which GetParam is later given to look the
// weight up.
struct TacticsWeightEntry
{
    int* index;
    const char* name;
    double value;
};

// The entries follow the declaration order of TacticsWeights. The START and END members are absent
// because StartWeightBlock and EndWeightBlock take them.
const TacticsWeightEntry TACTICS_WEIGHTS[] = {
    {&TW::GenAtariF1, "GenAtariF1", 0.85},
    {&TW::GenAtariF2, "GenAtariF2", 0.08},
    {&TW::GenAtariF3, "GenAtariF3", 0.5},
    {&TW::GenAtariF4, "GenAtariF4", 0.3},
    {&TW::GenAtariF5, "GenAtariF5", 0.23},
    {&TW::GenAtariF6, "GenAtariF6", 0.05},
    {&TW::GenAtariF7, "GenAtariF7", 0.1},
    {&TW::GenAtariF8Nb4, "GenAtariF8Nb4", 0.2},
    {&TW::GenAtariF8Nb3, "GenAtariF8Nb3", 0.15},
    {&TW::GenAtariF8Nb2, "GenAtariF8Nb2", 0.05},
    {&TW::GenAtariF9, "GenAtariF9", 0.26},
    {&TW::GenAtariF10, "GenAtariF10", 0.5},
    {&TW::GenThreat, "GenThreat", 0.49},
    {&TW::GenThreatF1, "GenThreatF1", 0.55},
    {&TW::GenCutKeimaF1, "GenCutKeimaF1", 0.5},
    {&TW::GenUnstableBoundary, "GenUnstableBoundary", 0.4},
    {&TW::GenUnstableBoundaryAtEdge, "GenUnstableBoundaryAtEdge", 0.5},
    {&TW::GenUnstableBoundaryF1, "GenUnstableBoundaryF1", 0.6},
};

// Indexed by motive id minus motive::Tactics: id 640 reads entry 0 and ThrowIn, 675, reads entry
// 35. A motive inserted in the enum needs its name at the same position here, or the names after
// it shift by one.
const char16_t* const TACTICS_MOTIVE_NAMES[] = {
    u"Tactics",          u"TacticCapture1",  u"TacticCapture2",   u"TacticEscape1",  u"TacticEscape2",
    u"CanCapture",       u"CanEscape",       u"LadderUnsettled",  u"CutOrConnect",   u"BestLiberty",
    u"DoubleAtari",      u"TacticLive",      u"TacticKill",       u"TacticCanLive",  u"TacticConnect",
    u"TacticCut",        u"TacticSemeai",    u"RunningUnsettled", u"VitalPoint",     u"CreateEye",
    u"DestroyEye",       u"OpponentsMove",   u"SafetyMove",       u"Atari1",         u"Atari2",
    u"AtariInsideArea",  u"ThreatCapture1",  u"ThreatCapture2",   u"ThreatCapture3", u"MultiCapture",
    u"CutKeima1",        u"CutKeima2",       u"SacrificeTwo",     u"UnstableBoundary", u"NoLinkBoundary",
    u"ThrowIn",
};
// Compares the count only, 675 - 640 + 1 = 36, so two names in the wrong order would still
// compile.
static_assert(std::size(TACTICS_MOTIVE_NAMES) == motive::ThrowIn - motive::Tactics + 1);

// The block flag of a block whose capture is a ladder still to be read.
constexpr uint32_t LadderFlag = 0x10;

} // namespace

// Stops at the first registration that fails and does not undo those made before it. The weights
// are registered between the start and end calls, which name the same block.
bool InitGenTactics()
{
    for (int id = motive::Tactics; id <= motive::ThrowIn; ++id)
        if (!RegisterMotive(id, TACTICS_MOTIVE_NAMES[id - motive::Tactics]))
            return false;
    if (!StartWeightBlock(TW::START_TACTICS, "TACTICS"))
        return false;
    for (const TacticsWeightEntry& entry : TACTICS_WEIGHTS)
        if (!RegisterWeight(*entry.index, entry.name, entry.value))
            return false;
    return EndWeightBlock(TW::END_TACTICS, "TACTICS");
}

void TacticsGenerator::GenAllMoves(int generationLevel)
{
    try {
        RunSteps(generationLevel);
    } catch (...) {
        // Unwinding has destroyed the live MoveGuards before this handler runs, so a step that
        // throws in the middle of a trial does not leave its trial moves on the board.
        ReportFailure(false, "TacticsGenerator::GenAllMoves", REPORT_SOURCE, __LINE__);
    }
}

void TacticsGenerator::RunSteps(int generationLevel)
{
    GenBlockMoves(generationLevel);
    GenGroupMoves();
    GenMultiCaptures();
    GenCutOrConnect();
    GenCutKeima();
    GenKoThreats(generationLevel);
}

void TacticsGenerator::AddDetailMove(uint32_t move, const MoveDetail& detail, const MoveReason& reason, double weight)
{
    if (IsExcluded(move))
        return;
    // The base value is 0.0, so the move's worth comes from the detail's region, scaled by the
    // weight.
    AddMove(move, 0.0, reason, &detail, weight);
}

void TacticsGenerator::AddWeightedDetailMove(uint32_t move, const MoveDetail& detail, const MoveReason& reason,
                                             double weight)
{
    AddDetailMove(move, detail, reason, WeightValue(move, weight, reason));
}

void TacticsGenerator::GenBlockMoves(int generationLevel)
{
    CellList blocks;
    m_board.AllBlocks(blocks);
    for (uint32_t value : blocks)
    {
        const int block = static_cast<int>(value);
        // Every trial move is taken back, so the blocks listed stand as they were.
        GenBlockStatusMoves(block);
        // The liberty count decides which further steps apply, and they rely on it:
        // GenSacrificeTwo reads the block's one liberty, and GenDoubleAtari needs exactly one left
        // after the atari. Blocks with four liberties or more get status moves only.
        switch (m_board.NumLiberties(block))
        {
        case 1: GenSacrificeTwo(block); break;
        case 2:
            GenAtari(block);
            GenDoubleAtari(block);
            break;
        case 3:
            if (generationLevel <= 2 && !m_restrictFlag)
            {
                GenCaptureThreats(block);
                GenThrowIn(block);
            }
            break;
        default: break;
        }
    }
}

int TacticsGenerator::QueryBlockStatus(int block, uint32_t keyMoves[2])
{
    const int owner = m_board.GetColour(block);
    CellList found;
    const int status = m_engine.BlockStatus(CellList(static_cast<uint32_t>(block)), 2, &found);
    // The search gives the attacker's key move, then the defender's.
    keyMoves[0] = keyMoves[1] = NO_MOVE;
    // With fewer than two entries both slots stay NO_MOVE. Slots are indexed by colour minus 1, so
    // for a white block the first entry, Black's capturing move, goes to slot 0 and White's rescue
    // to slot 1.
    if (found.Length() >= 2)
    {
        keyMoves[Opponent(owner) - 1] = found.Nth(1);
        keyMoves[owner - 1] = found.Nth(2);
    }
    return status;
}

// Searches only blocks that carry the Open flag. The status first selects key moves for the side
// to move; after that, blocks with the ladder flag get a separate ladder reading, which is reached
// even when there is no key move for us.
void TacticsGenerator::GenBlockStatusMoves(int block)
{
    if (m_board.LacksBlockFlags(block, PrePassFlag::Open))
        return;
    const int owner = m_board.GetColour(block);
    uint32_t keyMoves[2];
    const int status = QueryBlockStatus(block, keyMoves);
    const auto keyOf = [&](int colour) { return static_cast<int>(keyMoves[colour - 1]); };
    const int key = keyOf(m_toPlay);
    const bool keyIsPoint = m_board.IsOnBoard(key);
    // Without a key move for us only the capturable status goes on, because its branch for an own
    // block can work from the liberties alone.
    if (key != NO_MOVE || status == STATUS_CAN_BE_CAPTURED)
    {
        switch (status)
        {
        case STATUS_KO_OR_CAPTURED:
        case STATUS_UNSETTLED:
        case STATUS_UNSETTLED_KO:
        case STATUS_KO_OR_ESCAPED: {
            MoveDetail detail;
            AddCaptureToDetail(block, keyMoves, detail, false);
            double weight = 1.0;
            if (owner == m_board.GetToPlay())
            {
                // An own block beside another open block weighs 0.85 instead of 1.0. The weight is
                // set, not multiplied, so three open neighbours count the same as one.
                NeighbourBlockList around;
                m_board.AdjacentBlocks(block, around);
                for (int i = 0; i < around.count; ++i)
                    if (m_board.HasBlockFlags(around.anchors[i], PrePassFlag::Open))
                        weight = 0.85;
            }
            // Relies on each second motive id directly following its first: a single own stone
            // gives TacticEscape1, 643, and a block of two or more stones gives 644.
            int motiveId = owner == m_toPlay ? motive::TacticEscape1 : motive::TacticCapture1;
            if (!m_board.IsSingleStone(block))
                ++motiveId;
            const MoveReason reason(motiveId, block);
            AddWeightedDetailMove(MakeMove(key, m_toPlay), detail, reason, weight);
            // An escape that makes an empty triangle: the better-shaped point, if it saves too.
            int alternative = NO_MOVE;
            if (owner == m_toPlay && keyIsPoint && IsEmptyTriangleMove(m_board, m_toPlay, key, &alternative)
                && m_board.IsOnBoard(alternative) && !IsEmptyTriangleMove(m_board, m_toPlay, alternative))
            {
                bool saves = false;
                {
                    // The inner scope takes the trial back before the alternative is added, so it
                    // is valued on the real position. Its reason names the key point that it
                    // replaces.
                    MoveGuard trial(m_board, MakeMove(alternative, m_toPlay));
                    saves = trial.IsLegal() && !m_engine.CanCapture(block, m_opponent, 2);
                }
                if (saves)
                    AddShapedDetailMove(alternative, detail, MoveReason(motive::AvoidEmptyTriangle2, key), 1.0);
            }
            break;
        }
        case STATUS_CAN_BE_CAPTURED: {
            MoveDetail detail;
            AddCaptureToDetail(block, keyMoves, detail, false);
            const MoveReason reason(motive::CanCapture, block);
            if (owner == m_opponent)
            {
                if (keyIsPoint)
                    AddWeightedDetailMove(MakeMove(key, m_toPlay), detail, reason, 0.85);
            }
            else
            {
                // An own block may have no key move for us here, so all its liberties are offered,
                // together with the opponent's key move when that is not already one of them.
                CellList points;
                m_board.GetLiberties(block, points);
                const int threat = keyOf(m_opponent);
                if (threat != NO_MOVE && !points.Includes(static_cast<uint32_t>(threat)))
                    points.Append(static_cast<uint32_t>(threat));
                // The appended key move need not be a board point, so each entry is tested before
                // use.
                for (uint32_t p : points)
                    if (m_board.IsOnBoard(static_cast<int>(p)))
                        AddShapedDetailMove(static_cast<int>(p), detail, reason, 0.85);
            }
            break;
        }
        // An own block that can escape gets a flat value of 0.03 with no region behind it, so the
        // size of the block does not raise it. An opponent's block with this status yields
        // nothing.
        case STATUS_CAN_ESCAPE:
            if (owner == m_toPlay && keyIsPoint)
                AddWeightedMove(MakeMove(key, m_toPlay), 0.03, MoveReason(motive::CanEscape, block));
            break;
        default: break;
        }
    }
    // The two unsettled statuses were dealt with in the switch, so the ladder reading is for
    // flagged blocks with some other status.
    if (status == STATUS_UNSETTLED || status == STATUS_UNSETTLED_KO || m_board.LacksBlockFlags(block, LadderFlag))
        return;
    CellList ladder;
    BlockCanBeCaptured(m_board, block, m_toPlay, ladder);
    MoveDetail detail;
    AddBlockToDetail(block, detail, false);
    const MoveReason reason(motive::LadderUnsettled, block);
    // An empty ladder line, or one that starts off the board, only drops this candidate; the
    // liberties below are still offered.
    if (!ladder.IsEmpty() && m_board.IsOnBoard(MovePoint(ladder.First())))
        AddWeightedDetailMove(MakeMove(MovePoint(ladder.First()), m_toPlay), detail, reason, 1.0);
    CellList liberties;
    m_board.GetLiberties(block, liberties);
    // The ladder's first move is not filtered out here, so when it is also a liberty it is added a
    // second time, through the shape-checked path.
    for (uint32_t p : liberties)
        AddShapedDetailMove(static_cast<int>(p), detail, reason, 1.0);
}

// Offers a second stone beside an own third-line stone in atari. The caller must pass a block with
// one liberty, since that liberty is read before the other tests. Unlike the atari and threat
// steps, which skip blocks that IsBlockFlagged reports, this one requires the flag.
void TacticsGenerator::GenSacrificeTwo(int block)
{
    const int liberty = m_board.TheLiberty(block);
    if (m_board.GetColour(block) != m_toPlay || !m_board.IsSingleStone(block) || Line(m_board, block) != 3
        || m_board.NumNeighbours(liberty, EMPTY) != 3 || !m_owner.IsBlockFlagged(block)
        || !m_board.HasDiagonal(block, m_toPlay) || !m_board.HasAdjacentBlockMaxLib(block, 3))
        return;
    MoveDetail detail;
    AddPointAreaToDetail(liberty, detail, true);
    detail.SetFlag(m_toPlay);
    double value = detail.Value();
    CellList neighbours;
    m_board.GetAdjacentBlocksMaxLib(block, 3, neighbours);
    // One protected liberty among the neighbouring blocks with up to three liberties is enough to
    // withhold the bonus. With a region worth 6.0 the move gets 8.0 if none is protected and 6.0
    // otherwise.
    bool protectedLiberty = false;
    for (uint32_t b : neighbours)
        m_board.ForEachLiberty(static_cast<int>(b), [&](int l) {
            protectedLiberty |= IsProtectedLiberty(m_board, m_opponent, l);
        });
    if (!protectedLiberty)
        value += 2.0;
    AddShapedMove(liberty, value, MoveReason(motive::SacrificeTwo, block));
}

void TacticsGenerator::GenAtari(int block)
{
    if (m_board.GetColour(block) != m_opponent || m_owner.IsBlockFlagged(block))
        return;
    // Saving an own block of five stones or more in atari comes first.
    NeighbourBlockList inAtari;
    m_board.AdjacentBlocksMaxLib(block, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
        if (!m_owner.IsBlockFlagged(inAtari.anchors[i]) && m_board.NumStones(inAtari.anchors[i]) > 4)
            return;
    CellList liberties;
    m_board.GetLiberties(block, liberties);
    for (uint32_t value : liberties)
    {
        const int l = static_cast<int>(value);
        const bool insideArea = IsUniformMarkArea(l);
        // Liberties inside a uniformly marked area are dropped, except on boards smaller than 10
        // where the point has at least two empty neighbours. On 9x9 such a point with two empty
        // neighbours stays; on 19x19 it goes.
        if (insideArea && !(m_board.Size() < 10 && m_board.NumNeighbours(l, EMPTY) >= 2))
            continue;
        MoveDetail detail;
        // The liberty stands as the key move of both colours, in the slot order that
        // QueryBlockStatus uses.
        const uint32_t movesAt[2] = {MakeMove(l, BLACK), MakeMove(l, WHITE)};
        AddCaptureToDetail(block, movesAt, detail, true);
        AddPointAreaToDetail(l, detail, true);
        detail.SetFlag(m_toPlay);
        // Open belongs to the block, so it rejects all the liberties alike: GenBlockStatusMoves
        // has already searched such a block and proposed its moves.
        if (m_board.HasBlockFlags(block, PrePassFlag::Open) || FindBambooJoint(m_board, l, nullptr))
            continue;
        const int motiveId = insideArea                      ? motive::AtariInsideArea
                             : m_board.IsSingleStone(block) ? motive::Atari1
                                                             : motive::Atari2;
        AddShapedDetailMove(l, detail, MoveReason(motiveId, block), 1.0);
    }
}

// Takes a two-liberty block of either colour and looks for a liberty where the other side's stone
// also endangers a second block of the same owner. The point is then offered to the side to move,
// as the attack or as the defence against it.
void TacticsGenerator::GenDoubleAtari(int block)
{
    if (m_owner.IsBlockFlagged(block))
        return;
    const int owner = m_board.GetColour(block);
    const int attacker = Opponent(owner);
    CellList liberties;
    m_board.GetLiberties(block, liberties);
    for (uint32_t value : liberties)
    {
        const int l = static_cast<int>(value);
        if (!m_board.LacksStateBits(l, ProtectedMark(owner)))
            continue;
        int second = NO_MOVE;
        // Four neighbours at most, plus the zero that ends the list and stops the loop below.
        int others[5];
        m_board.NeighbourBlocksMaxLib(l, owner, 4, others);
        NeighbourBlockList inAtari;
        m_board.AdjacentBlocksMaxLib(block, 1, inAtari);
        for (const int* a = others; *a; ++a)
        {
            if (m_board.InSameBlock(*a, block) || m_board.NumLiberties(*a) < 2 || m_owner.IsBlockFlagged(*a))
                continue;
            // An attacker's block in atari that touches both blocks could be captured to save
            // both, so the double atari fails. The break leaves the remaining neighbours unread,
            // but a second block found earlier still counts.
            bool rescuedByCapture = false;
            for (int i = 0; i < inAtari.count; ++i)
                rescuedByCapture |= m_board.AreAdjacentBlocks(inAtari.anchors[i], *a);
            if (rescuedByCapture)
                break;
            // The attacking stone must survive: if the owner can capture it, there is no double
            // atari on this neighbour.
            MoveGuard atari(m_board, MakeMove(l, attacker));
            if (!atari.IsLegal() || m_engine.CanCapture(l, owner, 2))
                continue;
            // Needs the atari already on the board, because only then does the block have a single
            // liberty to extend to. If the extension joins the two blocks, or the second one
            // escapes on its own, the pair is rejected.
            MoveGuard extend(m_board, MakeMove(m_board.TheLiberty(block), owner));
            if (extend.IsLegal() && !m_board.InSameBlock(*a, block)
                && StaticCaptureStatus(m_board, *a, owner, 4, false) != STATUS_ESCAPED)
                second = *a;
        }
        if (second == NO_MOVE)
            continue;
        // The smaller block counts, since the owner can save the larger one: blocks of 2 and 5
        // stones give 2 + 3.0 = 5.0.
        const double doubleValue = std::min(m_board.NumStones(second), m_board.NumStones(block)) + 3.0;
        const MoveReason reason(motive::DoubleAtari, block, second);
        if (owner == m_toPlay)
            AddShapedMove(l, doubleValue, reason);
        else
            AddMoveChecked(l, doubleValue, reason, nullptr, 1.0, false);
    }
}

// Offers liberties of an opponent's three-liberty block where our stone cannot be captured and
// leaves the block capturable by us.
void TacticsGenerator::GenCaptureThreats(int block)
{
    if (m_board.GetColour(block) != m_opponent || m_owner.IsBlockFlagged(block) || m_owner.HasBlockFlag1(block))
        return;
    CellList short2;
    m_board.GetAdjacentBlocksMaxLib(block, 2, short2);
    // Any adjacent block with at most two liberties that is still open lowers the threat's value
    // once: with GenThreatF1 at 0.55, a region worth 10 counts 5.5.
    bool ownOpen = false;
    for (uint32_t b : short2)
        ownOpen |= m_board.HasBlockFlags(static_cast<int>(b), PrePassFlag::Open);
    CellList liberties;
    m_board.GetLiberties(block, liberties);
    for (uint32_t value : liberties)
    {
        const int l = static_cast<int>(value);
        if (FindBambooJoint(m_board, l, nullptr))
            continue;
        // The trial has its own scope so that the region below is gathered after the stone is
        // taken back.
        bool threat = false;
        {
            MoveGuard trial(m_board, MakeMove(l, m_toPlay));
            threat = trial.IsLegal() && m_engine.CanCapture(block, m_toPlay, 2)
                     && !m_engine.CanCapture(l, m_opponent, 2);
        }
        if (!threat)
            continue;
        MoveDetail detail;
        AddBlockToDetail(block, detail, true);
        AddPointAreaToDetail(l, detail, true);
        detail.SetFlag(m_toPlay);
        double threatValue = detail.Value();
        if (ownOpen)
            threatValue *= GetParam(TW::GenThreatF1);
        const int stones = m_board.NumStones(block);
        const int motiveId = stones == 1 ? motive::ThreatCapture1 : stones == 2 ? motive::ThreatCapture2
                                                                                : motive::ThreatCapture3;
        AddShapedMove(l, threatValue, MoveReason(motiveId, block));
    }
}

// Looks for a stone that the opponent can capture but that leaves the block capturable.
// GenCaptureThreats demands the opposite, that its stone cannot be captured, so the two steps look
// for different liberties.
void TacticsGenerator::GenThrowIn(int block)
{
    if (m_board.GetColour(block) != m_opponent || m_owner.IsBlockFlagged(block))
        return;
    CellList liberties;
    m_board.GetLiberties(block, liberties);
    // Points are collected first and added after the loop, when no trial stone is on the board, so
    // regions are measured on the real position.
    CellList throwIns;
    for (uint32_t value : liberties)
    {
        const int l = static_cast<int>(value);
        if (m_board.NumNeighbours(l, EMPTY) > 2)
            continue;
        MoveGuard trial(m_board, MakeMove(l, m_toPlay));
        if (!trial.IsLegal() || !m_board.IsOccupied(l) || m_board.NumLiberties(l) < 2
            || !m_engine.CanCapture(block, m_toPlay, 2) || !m_engine.CanCapture(l, m_opponent, 2)
            || m_board.NumStones(l) >= 3)
            continue;
        // Checks the opponent's replies at the block's remaining liberties. One that reaches four
        // liberties rules the throw-in out, and so does one beside our stone that passes the
        // three-liberty test while our stone has two liberties or fewer.
        CellList now;
        m_board.GetLiberties(block, now);
        bool escapes = false;
        for (uint32_t x : now)
        {
            const int q = static_cast<int>(x);
            escapes |= m_board.LibertiesAfterMove(q, m_opponent, 3) >= 4;
            escapes |= m_board.IsAdjacentToBlock(q, l) && m_board.NumLiberties(l) <= 2
                       && m_board.HasLibertiesAfterMove(q, m_opponent, 3);
        }
        if (!escapes)
            throwIns.Append(value);
    }
    for (uint32_t value : throwIns)
    {
        MoveDetail detail;
        AddBlockToDetail(block, detail, false);
        AddWeightedDetailMove(MakeMove(static_cast<int>(value), m_toPlay), detail,
                              MoveReason(motive::ThrowIn, block), 1.0);
    }
}
