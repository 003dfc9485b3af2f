// ShapeGenerator: the hane around the head of an opponent stone, the extension beside one's
// own stone, and the tiger's mouth that finishes a hanging connection.
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeFrame.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/PatternObserver.h"

using namespace gen;

namespace {

constexpr uint32_t FLAGS_205 = PrePassFlag::Open | PrePassFlag::Captured | PrePassFlag::CanBeCaptured;

// The square codes: (0,0) the first colour, (1,0) empty, (0,1) the second, (1,1) empty.
constexpr uint32_t BLACK_WHITE_CODE = 222;
constexpr uint32_t WHITE_BLACK_CODE = 237;

} // namespace

void ShapeGenerator::FindMatches(uint32_t code, CellList& matches)
{
    matches.Clear();
    m_engine.Patterns().FindMatches(code, PatternSearchPoints(), matches);
}

// Goes through the matches once per colour, with c the owner of the stone at (0, 0). When c is the
// side to move, h is its hane; otherwise h is the point where the opponent would play hane, and
// the side to move takes it first. The candidate is h in both passes.
void ShapeGenerator::GenHane()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const bool own = c == m_toPlay;
        FindMatches(c == BLACK ? BLACK_WHITE_CODE : WHITE_BLACK_CODE, matches);
        for (uint32_t match : matches)
        {
            // With steps 1 and 20, x counts columns and y rows: for a stone in column 5, row 7,
            // the contact stone is at (5, 8), the empty point beside the stone at (6, 7) and h at
            // (6, 8).
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            const int stone = at(0, 0);
            const int contact = at(0, 1);
            const int h = at(1, 1);
            const bool haneAllowed = !m_board.HasBlockFlags(stone, PrePassFlag::Captured)
                                     && !m_board.HasBlockFlags(contact, FLAGS_205)
                                     && m_board.NumLibertiesQuiet(stone) >= 2 && m_board.NumLibertiesQuiet(contact) >= 2
                                     && !IsUniformMarkArea(h);
            if (haneAllowed)
            {
                MoveDetail detail;
                detail.first.Add(at(1, 0));
                detail.first.Add(h);
                if (at.Exists(1, -1))
                    detail.first.Add(at(1, -1));
                const GoBoardConst& geometry = GoBoardConst::Get(n);
                const bool firstLine = at.Exists(1, 2) && geometry.MinLine(h) == 1 && geometry.MinLine(at(1, 0)) == 1
                                       && geometry.MinLine(at(1, 2)) == 1;
                int motiveId = motive::PreventHane;
                if (firstLine)
                {
                    ReadFirstLineHane(at, c, detail);
                    if (own)
                        motiveId = motive::HaneFirstLine;
                    AddShapedDetailMove(h, detail, MoveReason(motiveId, stone), 1.0);
                }
                else
                {
                    AddPointAreaToDetail(h, detail, true);
                    AddNearbyBlocksToDetail(h, detail);
                    AddGroupReachAtToDetail(stone, h, detail);
                    if (geometry.MinLine(h) != 1)
                        AddGroupAtToDetail(stone, detail, true);
                    // The trial move has colour c, so in the opponent's pass this asks what the
                    // prevented hane would have threatened.
                    if (ThreatensBlock(MakeMove(h, c), contact))
                    {
                        AddBlockToDetail(contact, detail, false);
                        detail.SetFlag(c);
                    }
                    if (own)
                    {
                        // The stone and the contact stone take two of h's eight neighbours, so 6
                        // empty ones is the maximum. Hane2 therefore means nothing else is next to
                        // h, while a further stone or the edge makes it Hane1.
                        motiveId = m_board.NumEmpty8(h) < 6 ? motive::Hane1 : motive::Hane2;
                        if (motiveId == motive::Hane2)
                            for (int d : DIRECT_STEPS)
                                if (EmptyAt(m_board, h + d) && m_board.NumNeighbours(h + d, EMPTY) == 4)
                                {
                                    detail.SetFlag(m_opponent);
                                    break;
                                }
                    }
                    const MoveReason reason(motiveId, stone);
                    AddMoveWithShapeCheck(h, 0.0, reason, &detail, WeightValue(Own(h), 1.0, reason), true);
                }
            }
            // Does not depend on haneAllowed: the extension makes its own tests, so a match
            // refused for hane can still give one.
            if (own)
                GenExtension(at);
        }
    }
}

// Plays out the hane by c, the block by the other colour and the connection by c, each tested
// before the next. The guards stay alive until the return, so each test sees the moves made so
// far. Detail is added only when the block fails or can be punished; otherwise it stays as the
// caller filled it.
void ShapeGenerator::ReadFirstLineHane(const LocalFrame& at, int c, MoveDetail& detail)
{
    const int o = Opponent(c);
    const int h = at(1, 1);
    MoveGuard hane(m_board, MakeMove(h, c));
    if (!hane.IsLegal())
        return;
    const int answer = at(1, 2);
    MoveGuard block(m_board, MakeMove(answer, o));
    if (!block.IsLegal() || m_board.InAtariQuiet(answer))
    {
        detail.first.Add(at(0, 2));
        for (int x : {at(1, 3), at(0, 2)})
            if (Holds(m_board, x, c)
                && m_board.HasBlockFlags(x, PrePassFlag::Open | PrePassFlag::Unsafe | PrePassFlag::Captured
                                                | PrePassFlag::CanBeCaptured))
                AddBlockToDetail(x, detail, false);
        detail.SetFlag(c);
        return;
    }
    MoveGuard connect(m_board, MakeMove(at(1, 0), c));
    if (!connect.IsLegal() || m_engine.CanCapture(h, o, 2))
        return;
    // The anchors are read only now because the blocking stone is on the board just during this
    // trial. The pair names that stone's block and the contact stone's.
    CellList pair;
    pair.Append(static_cast<uint32_t>(m_board.AnchorQuiet(answer)));
    pair.Append(static_cast<uint32_t>(m_board.AnchorQuiet(at(0, 1))));
    if (m_engine.CanCapture(answer, c, 2) || CanCaptureChainBlock(m_engine, pair))
    {
        detail.first.Add(at(0, 2));
        if (at.Exists(0, 3))
            for (const uint16_t* x = GoBoardConst::Get(m_board.Size()).neighbours4[at(0, 3)]; *x; ++x)
                detail.first.Add(*x);
        detail.SetFlag(c);
    }
}

// Called for matches where the stone at (0, 0) belongs to the side to move, and offers the empty
// point e beside it. An opponent stone at (2, 0), straight ahead, or an own stone at (1, -1),
// already next to e, rules it out.
void ShapeGenerator::GenExtension(const LocalFrame& at)
{
    const int stone = at(0, 0);
    const int contact = at(0, 1);
    const int e = at(1, 0);
    if (Holds(m_board, at(2, 0), m_opponent) || Holds(m_board, at(1, -1), m_toPlay)
        || m_board.HasBlockFlags(stone, PrePassFlag::Captured) || m_board.HasBlockFlags(contact, FLAGS_205)
        || m_board.NumLibertiesQuiet(contact) < 2)
        return;
    MoveDetail detail;
    AddPointAreaToDetail(e, detail, true);
    AddNearbyBlocksToDetail(e, detail);
    AddGroupReachAtToDetail(stone, e, detail);
    AddGroupAtToDetail(stone, detail, true);
    AddWeakNeighboursToDetail(e, m_toPlay, detail, true);
    // The stone itself is one of e's neighbours, so 3 empty ones is the most possible. The
    // extension gives up the liberty at e and gains at most three, which takes the block from 2
    // liberties to as many as 4.
    if (m_board.NumLibertiesQuiet(stone) == 2 && m_board.NumNeighbours(e, EMPTY) == 3)
        detail.SetFlag(m_opponent);
    double weight = 1.0;
    if (at.Exists(2, 1) && at.Exists(2, -1))
    {
        auto strongFriend = [&](int x) { return Holds(m_board, x, m_toPlay) && !m_board.HasBlockFlags(x, PrePassFlag::Unsafe); };
        if (strongFriend(at(2, 1)))
            weight *= GetParam(ShapeWeights::GenExtendStrongFriendly);
        if (strongFriend(at(2, -1)))
            weight *= GetParam(ShapeWeights::GenExtendStrongFriendly);
        if (strongFriend(at(2, 0)))
            weight *= GetParam(ShapeWeights::GenExtendStrongFriendlyNear);
        if (Holds(m_board, at(2, 1), m_opponent) && Holds(m_board, at(2, -1), m_opponent))
            weight *= GetParam(ShapeWeights::GenExtendOppBlock);
    }
    const int motiveId = m_board.IsSingleStoneQuiet(stone) ? motive::Extend1 : motive::Extend2;
    AddShapedDetailMove(e, detail, MoveReason(motiveId, stone), weight);
}

// The codes are swapped against GenHane: (0, 0) is a stone of o and (0, 1) one of c. The mouth is
// the empty point (1, 1), which c encloses with (0, 1), t and a new stone at m = (1, 0). When c is
// the opponent, the side to move takes m to prevent it.
void ShapeGenerator::GenTiger()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(c == BLACK ? WHITE_BLACK_CODE : BLACK_WHITE_CODE, matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            // With both corners on the board, the whole square from (-1, -1) to (2, 2) is, so the
            // lookups below need no existence test of their own.
            if (!at.Exists(-1, -1) || !at.Exists(2, 2))
                continue;
            auto holdsWithRoom = [&](int x) { return Holds(m_board, x, c) && m_board.NumLibertiesQuiet(x) >= 2; };
            int t = NO_MOVE;
            // One side of the mouth must stay open: with t at (2, 1) the opening is (1, 2), and
            // the other way round. If c holds both, neither branch applies and the match is
            // dropped.
            if (EmptyAt(m_board, at(1, 2)) && holdsWithRoom(at(2, 1)))
                t = at(2, 1);
            else if (EmptyAt(m_board, at(2, 1)) && holdsWithRoom(at(1, 2)))
                t = at(1, 2);
            if (t == NO_MOVE)
                continue;
            const int stone = at(0, 0);
            const int m = at(1, 0);
            if (Holds(m_board, at(2, 0), o) || (StoneAt(m_board, at(1, -1)) && m_board.InSameBlock(stone, at(1, -1)))
                || IsUniformMarkArea(m) || m_board.NumLibertiesQuiet(stone) < 2 || m_board.InAtariQuiet(at(0, 1)))
                continue;
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddNearbyBlocksToDetail(m, detail);
            AddNearbyBlocksToDetail(at(0, 1), detail);
            AddNearbyBlocksToDetail(t, detail);
            AddGroupReachAtToDetail(stone, m, detail);
            AddGroupReachAtToDetail(t, m, detail);
            if (m_board.IsSingleStoneQuiet(stone))
                detail.SetFlag(c);
            int r = NO_MOVE;
            // Follows the choice of t, since the first point of the other branch is empty. In the
            // first case m touches both t and r diagonally; in the second the stone at (0, 1)
            // does.
            if (Holds(m_board, at(2, 1), c) && Holds(m_board, at(2, -1), c) && !m_board.InAtariQuiet(at(2, -1)))
                r = at(2, -1);
            else if (Holds(m_board, at(1, 2), c) && Holds(m_board, at(-1, 2), c) && !m_board.InAtariQuiet(at(-1, 2)))
                r = at(-1, 2);
            if (r != NO_MOVE)
            {
                AddGroupReachAtToDetail(r, m, detail);
                AddNearbyBlocksToDetail(r, detail);
            }
            double weight = 1.0;
            if ((Holds(m_board, at(2, 1), c) && Holds(m_board, at(2, 0), c))
                || (Holds(m_board, at(1, 2), c) && Holds(m_board, at(0, 2), c)))
                weight = GetParam(ShapeWeights::GenTigerLessEfficient);
            int motiveId = motive::PreventTiger;
            if (c == m_toPlay)
                motiveId = r == NO_MOVE ? motive::TigerShape1 : motive::TigerShape2;
            AddShapedDetailMove(m, detail, MoveReason(motiveId, at(0, 1), t, r), weight);
        }
    }
}
