// ShapeGenerator: the small local shapes next to a few stones: the mouth shape, splitting or
// blocking a knight's move, the diagonal contact, the peep at a tiger's mouth, the diagonal
// block, pushing through, the solid link, the double diagonal and the intrusion.
#include <algorithm>

#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeFrame.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

using namespace gen;

namespace {

// The full exclusion mask, used on the stones a shape is built around in GenKeima, GenPeep,
// GenKosumi and GenPushThrough. Stones with a lesser part in a shape are tested against Captured
// alone.
constexpr uint32_t FLAGS_205 = PrePassFlag::Open | PrePassFlag::Captured | PrePassFlag::CanBeCaptured;

// The square codes by colour c: index 0 for Black, 1 for White.
struct SquareCodes
{
    uint32_t codes[2];
    // Anything but BLACK yields White's entry, so c must be a real colour: MOUTH.Of(BLACK) is 238
    // and MOUTH.Of(WHITE) is 221.
    uint32_t Of(int c) const { return codes[c == BLACK ? 0 : 1]; }
};
constexpr SquareCodes MOUTH = {{238, 221}};      // c at (0,0) and (0,1)
// Shared by GenKeima and GenPushThrough, which tell their shapes apart by (2,1): the former needs
// a stone of o there, the latter an empty point.
constexpr SquareCodes KEIMA = {{249, 246}};      // o at (0,0), c at (1,0)
constexpr SquareCodes CONTACT = {{231, 219}};    // o at (1,0), c at (0,1)
// c at (0,0), o at (1,0) and (0,1): the tiger's mouth at (1,1) is o's, three of its stones
// around it, so that it can be a protected liberty of o. With the colours the other way round
// (1,1) would touch two stones of c and could never be one, and no peep would ever be found.
constexpr SquareCodes PEEP = {{214, 233}};
constexpr SquareCodes LONE_OTHER = {{253, 254}}; // a lone stone of o at (0,0)
constexpr SquareCodes SOLID = {{216, 228}};      // c at (1,0), o at (0,1)
// The mirror of LONE_OTHER: Black's entry here, 254, is White's entry there, because the c of one
// colour is the o of the other.
constexpr SquareCodes LONE_OWN = {{254, 253}};   // a lone stone of c at (0,0)

} // namespace

// Looks for a pair of c at (0,0) and (0,1) facing a third stone of c at (2,0) or (2,2), and
// proposes the free one of those two points. Both colours are scanned, because the point that
// completes the mover's shape is also the one that spoils the opponent's.
void ShapeGenerator::GenMouth()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        FindMatches(MOUTH.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            // With these four corners on the board the whole 4 by 4 area between them is too, so
            // the points read below need no checks of their own.
            if (!at.Exists(3, -1) || !at.Exists(3, 2) || !at.Exists(0, -1) || !at.Exists(0, 2))
                continue;
            if (!EmptyAt(m_board, at(2, 1)) || Holds(m_board, at(1, 2), Opponent(c)))
                continue;
            int m, t;
            // The branches exclude each other: the first needs (2,0) empty, the second needs c on
            // it. With both points empty, or both occupied, the match gives no move.
            if (EmptyAt(m_board, at(2, 0)) && Holds(m_board, at(2, 2), c))
                m = at(2, 0), t = at(2, 2);
            else if (EmptyAt(m_board, at(2, 2)) && Holds(m_board, at(2, 0), c))
                m = at(2, 2), t = at(2, 0);
            else
                continue;
            if (!IsOpenPoint(m) || IsUniformMarkArea(m))
                continue;
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, true);
            AddNearbyBlocksToDetail(m, detail);
            AddGroupAtToDetail(at(0, 0), detail, true);
            AddGroupAtToDetail(t, detail, true);
            // The point is the same for either colour; c only picks the reason, MouthShape when
            // the shape is the mover's own and PreventMouth when it is the opponent's.
            AddShapedDetailMove(m, detail,
                                MoveReason(c == m_toPlay ? motive::MouthShape : motive::PreventMouth, at(0, 0), t), 1.0);
        }
    }
}

// A match becomes a knight's move of o from (0,0) to (2,1) once o also holds (2,1), with c's stone
// at (1,0) already between them. The move is (1,1), the other point between the two stones: taken
// by c it splits them, taken by o it blocks c.
void ShapeGenerator::GenKeima()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        FindMatches(KEIMA.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            if (!at.Exists(2, 2) || !Holds(m_board, at(2, 1), Opponent(c)) || !EmptyAt(m_board, at(1, 2))
                || m_board.HasBlockFlags(at(0, 0), FLAGS_205) || m_board.HasBlockFlags(at(2, 1), FLAGS_205)
                || m_board.HasBlockFlags(at(1, 0), PrePassFlag::Captured))
                continue;
            const int m = at(1, 1);
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddNearbyBlocksToDetail(m, detail);
            AddGroupsOfTwoPointsToDetail(at(0, 0), at(2, 1), detail);
            AddGroupAtToDetail(at(1, 0), detail, true);
            // Of m's four neighbours (1,0) and (2,1) hold stones and (1,2) was found empty above,
            // so the count reaches 2 exactly when (0,1) is empty as well.
            if (m_board.NumNeighbours(m, EMPTY) >= 2)
                detail.SetFlag(c);
            AddShapedDetailMove(m, detail,
                                MoveReason(c == m_toPlay ? motive::KeimaSplit : motive::KeimaBlock, at(0, 0), at(2, 1)),
                                1.0);
        }
    }
}

// Runs for the side to move only, unlike GenMouth and GenKeima. The move at (1,1) touches both
// matched stones, the mover's at (0,1) and the opponent's at (1,0), which stand diagonally to each
// other.
void ShapeGenerator::GenContact()
{
    const int n = m_board.Size();
    CellList matches;
    FindMatches(CONTACT.Of(m_toPlay), matches);
    for (uint32_t match : matches)
    {
        const LocalFrame at = LocalFrame::OfMatch(match, n);
        // (1,2) and (2,1) are m's neighbours outside the matched square, so the new stone starts
        // with at least two liberties of its own. (0,2), the point beyond the mover's stone, must
        // be free as well.
        if (!at.Exists(2, 2) || !EmptyAt(m_board, at(0, 2)) || !EmptyAt(m_board, at(1, 2)) || !EmptyAt(m_board, at(2, 1))
            || m_board.HasBlockFlags(at(1, 0), PrePassFlag::Captured) || m_board.HasBlockFlags(at(0, 1), PrePassFlag::Captured))
            continue;
        const int m = at(1, 1);
        MoveDetail detail;
        AddPointAreaToDetail(m, detail, false);
        AddNearbyBlocksToDetail(m, detail);
        AddShapedDetailMove(m, detail, MoveReason(motive::Contact, at(1, 0), at(0, 1)), 1.0);
    }
}

// Finds three stones of o around (1,1) and peeps from the fourth side. Instead of collecting a
// detail like the other shapes, it plays the sequel out on the board and adds the move with a
// fixed value only if the peeping stone survives both ways of filling (1,1).
void ShapeGenerator::GenPeep()
{
    const int n = m_board.Size();
    const int c = m_toPlay;
    const int o = m_opponent;
    CellList matches;
    FindMatches(PEEP.Of(c), matches);
    for (uint32_t match : matches)
    {
        const LocalFrame at = LocalFrame::OfMatch(match, n);
        if (!at.Exists(2, 3) || m_board.HasBlockFlags(at(0, 0), FLAGS_205))
            continue;
        int m;
        // The third stone of o is at (1,2) or (2,1), and the peep goes to whichever of the two is
        // empty. If o holds both, or neither, there is no open side to peep from.
        if (EmptyAt(m_board, at(2, 1)) && Holds(m_board, at(1, 2), o))
            m = at(2, 1);
        else if (EmptyAt(m_board, at(1, 2)) && Holds(m_board, at(2, 1), o))
            m = at(1, 2);
        else
            continue;
        const int cut = at(1, 1);
        if (IsUniformMarkArea(m) || !IsProtectedLiberty(m_board, o, cut))
            continue;
        bool holds = false;
        {
            // The guards' scopes set the order of play: the peep stays on the board for both
            // trials, and each trial at the cut point must end before the other can use that same
            // point. An illegal peep drops the match.
            MoveGuard peep(m_board, MakeMove(m, c));
            if (!peep.IsLegal())
                continue;
            {
                // First trial: c moves twice in a row, as if o had ignored the peep. The peeping
                // stone must not be capturable even then.
                MoveGuard connect(m_board, MakeMove(cut, c));
                holds = connect.IsLegal() && !m_engine.CanCapture(m, o, 2);
            }
            if (holds)
            {
                // Second trial, reached only if the first held: o answers by filling the cut
                // point. An illegal answer also clears holds, so the peep is proposed only when
                // both trials were really played.
                MoveGuard reply(m_board, MakeMove(cut, o));
                holds = reply.IsLegal() && !m_engine.CanCapture(m, o, 2);
            }
        }
        if (holds)
            AddShapedMove(m, 18.0, MoveReason(motive::PeepTiger, at(0, 1), at(1, 0)));
    }
}

// Proposes the point diagonal to a lone stone of o when the three points beyond it are empty and
// marked for c. Both colours are scanned, so the lone stone may be the mover's or the opponent's,
// and the reason is KosumiBlock in either case.
void ShapeGenerator::GenKosumi()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        FindMatches(LONE_OTHER.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            if (!at.Exists(2, 2) || m_board.HasBlockFlags(at(0, 0), FLAGS_205))
                continue;
            bool marked = true;
            // One point that is occupied or not marked for c is enough to reject the match; the
            // short circuit then skips the remaining tests.
            for (int x : {at(2, 1), at(1, 2), at(2, 2)})
                marked = marked && EmptyAt(m_board, x) && MarkedFor(x, c);
            if (!marked)
                continue;
            const int m = at(1, 1);
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            // The far corner (2,2) adds its own area when it is an open point, so the detail can
            // reach further than the surroundings of m.
            if (IsOpenPoint(at(2, 2)))
                AddPointAreaToDetail(at(2, 2), detail, false);
            AddShapedDetailMove(m, detail, MoveReason(motive::KosumiBlock, at(0, 0)), 1.0);
        }
    }
}

// Here c's stone at (1,0) stands between two stones of o at (0,0) and (2,0), and (1,1) is the
// point through which c pushes out or at which o stops it. Both sides share the PushThrough
// reason; the flags in the detail carry the difference.
void ShapeGenerator::GenPushThrough()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(KEIMA.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            if (!at.Exists(2, 1) || !EmptyAt(m_board, at(2, 1)) || !Holds(m_board, at(2, 0), o)
                || m_board.HasBlockFlags(at(0, 0), FLAGS_205) || m_board.HasBlockFlags(at(2, 0), FLAGS_205)
                || m_board.HasBlockFlags(at(1, 0), PrePassFlag::Captured))
                continue;
            const int m = at(1, 1);
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddNearbyBlocksToDetail(m, detail);
            AddGroupReachAtToDetail(at(0, 0), m, detail);
            AddGroupReachAtToDetail(at(2, 0), m, detail);
            AddGroupAtToDetail(at(0, 0), detail, true);
            AddGroupAtToDetail(at(2, 0), detail, true);
            detail.SetFlag(c);
            // Only the blocking side gets here. If its stone at m would also threaten c's block,
            // that block joins the detail and the detail ends with both colours' flags; when c is
            // the mover, only c's own flag is set.
            if (o == m_toPlay && ThreatensBlock(Own(m), at(1, 0)))
            {
                AddBlockToDetail(at(1, 0), detail, false);
                detail.SetFlag(m_toPlay);
            }
            AddShapedDetailMove(m, detail, MoveReason(motive::PushThrough, at(0, 0), at(2, 0)), 1.0);
        }
    }
}

// Handles two stones of o at (0,1) and (2,1) with c at (1,0) above the gap: (1,1) links them for o
// and keeps them apart for c. The move is added whatever the trial below shows; the trial only
// decides how much goes into the detail.
void ShapeGenerator::GenSolidLink()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(SOLID.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            // A shape that matches in two orientations is taken from the one whose (0,1) comes first.
            if (!at.Exists(2, 2) || !EmptyAt(m_board, at(1, 2)) || !Holds(m_board, at(2, 1), o) || at(0, 1) >= at(2, 1))
                continue;
            if (m_board.HasBlockFlags(at(1, 0), PrePassFlag::Captured)
                || m_board.HasBlockFlags(at(0, 1), PrePassFlag::Captured)
                || m_board.HasBlockFlags(at(2, 1), PrePassFlag::Captured))
                continue;
            const int m = at(1, 1);
            if (FindBambooJoint(m_board, m, nullptr))
                continue;
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, true);
            AddNearbyBlocksToDetail(m, detail);
            AddGroupsOfTwoPointsToDetail(at(0, 1), at(2, 1), detail);
            {
                // c takes the gap and o pushes back from (1,2), the one neighbour of m that was
                // still empty. The guards nest, because the push is judged with c's stone in
                // place.
                MoveGuard link(m_board, MakeMove(m, c));
                if (link.IsLegal())
                {
                    MoveGuard push(m_board, MakeMove(at(1, 2), o));
                    // c's stone may have captured one of o's, so all three are checked to be still
                    // there before their blocks are looked up.
                    if (push.IsLegal() && m_board.NumLibertiesQuiet(m) >= 2 && StoneAt(m_board, at(0, 1))
                        && StoneAt(m_board, at(2, 1)) && StoneAt(m_board, at(1, 2)))
                    {
                        detail.SetFlag(c);
                        CellList blocks;
                        m_board.GetNeighbourBlocksMaxLib(m, o, 4, blocks);
                        bool all = true;
                        // Blocks are compared by anchor, so stones of o that belong to one block
                        // match the same entry. Each of the three must be in the list of
                        // neighbours gathered with the limit of 4, or the capture is not tried.
                        for (int x : {at(0, 1), at(2, 1), at(1, 2)})
                            all = all && blocks.Includes(static_cast<uint32_t>(m_board.AnchorQuiet(x)));
                        if (all && CanCaptureChainBlock(m_engine, blocks))
                        {
                            detail.first.Add(at(1, 2));
                            // The list ends with a zero. It is walked with both trial stones still
                            // on the board, so m, itself a neighbour of (1,2), is not empty and is
                            // left out.
                            for (const uint16_t* x = GoBoardConst::Get(n).neighbours8[at(1, 2)]; *x; ++x)
                                if (m_board.IsEmpty(*x))
                                    detail.first.Add(*x);
                        }
                    }
                }
            }
            AddShapedDetailMove(m, detail, MoveReason(motive::SolidLink, at(0, 1), at(2, 1)), 1.0);
        }
    }
}

// Two stones of c at (0,0) and (2,2) both stand diagonally to (1,1), which connects or cuts them.
// The corners (2,0) and (0,2) decide the rest: c on both rejects the match, and one stone of each
// colour turns the move into a peep.
void ShapeGenerator::GenDoubleKosumi()
{
    const int n = m_board.Size();
    const int g = m_toPlay;
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        FindMatches(LONE_OWN.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            const int m = at(1, 1);
            if (!at.Exists(2, 2) || !EmptyAt(m_board, at(1, 2)) || !EmptyAt(m_board, at(2, 1)) || !Holds(m_board, at(2, 2), c)
                || (Holds(m_board, at(2, 0), c) && Holds(m_board, at(0, 2), c)) || MarkedFor(m, BLACK) || MarkedFor(m, WHITE))
                continue;
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddGroupsOfTwoPointsToDetail(at(0, 0), at(2, 2), detail);
            for (int x : {at(2, 0), at(0, 2)})
                if (StoneAt(m_board, x))
                    AddGroupAtToDetail(x, detail, true);
            // When o holds both remaining corners, (1,1) is the middle of a crossing of two pairs,
            // so o's pair is added just like c's.
            if (Holds(m_board, at(2, 0), Opponent(c)) && Holds(m_board, at(0, 2), Opponent(c)))
                AddGroupsOfTwoPointsToDetail(at(2, 0), at(0, 2), detail);
            // Set only when the mover holds one corner and the opponent the other, whichever
            // colour c is. For example, the mover on (2,0) and the opponent on (0,2) gives peeped
            // = (2,0).
            int peeped = NO_MOVE;
            if (Holds(m_board, at(2, 0), g) && Holds(m_board, at(0, 2), Opponent(g)))
                peeped = at(2, 0);
            else if (Holds(m_board, at(0, 2), g) && Holds(m_board, at(2, 0), Opponent(g)))
                peeped = at(0, 2);
            if (peeped != NO_MOVE)
            {
                detail.SetFlag(g);
                AddShapedDetailMove(m, detail, MoveReason(motive::DoubleKosumiPeep, peeped, at(0, 0), at(2, 2)), 1.0);
                // Leaves the match here, so that a peep is not added a second time as a connection
                // or a cut.
                continue;
            }
            const int motiveId = c == g ? motive::DoubleKosumiConnect : motive::DoubleKosumiCut;
            AddShapedDetailMove(m, detail, MoveReason(motiveId, at(0, 0), at(2, 2)), 1.0);
        }
    }
}

// The point (0,1) touches c's stone at (0,0) and lies a one-point jump from o's stone at (2,1),
// with (1,1) between them. Both colours are scanned, so the mover either jumps in from (2,1) or
// takes the same point first.
void ShapeGenerator::GenIkkenTobiIntrude()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(LONE_OWN.Of(c), matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            // The corners (-1,1) and (2,2) span two rows of four points, so (-1,2), (0,2) and
            // (1,2) are on the board as well.
            if (!at.Exists(-1, 1) || !at.Exists(2, 2) || !Holds(m_board, at(2, 1), o)
                || m_board.HasBlockFlags(at(2, 1), PrePassFlag::Captured))
                continue;
            // The points around and behind m must all be free, and (-1,1), on the far side from
            // o's stone, must also be marked for c, so that there is something to intrude on.
            bool open = true;
            for (int x : {at(1, 2), at(0, 2), at(-1, 1), at(-1, 2)})
                open = open && EmptyAt(m_board, x);
            if (!open || !MarkedFor(at(-1, 1), c) || Holds(m_board, at(2, 0), c) || Holds(m_board, at(2, 2), c))
                continue;
            const int m = at(0, 1);
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, true);
            AddNearbyBlocksToDetail(m, detail);
            AddShapedDetailMove(m, detail, MoveReason(motive::IkkenTobiIntrude, at(2, 1), at(0, 0)), 1.0);
        }
    }
}
