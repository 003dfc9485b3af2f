// The local search: iterative deepening, the negamax with its extensions, quiescence and
// killers, expansion and evaluation of the nodes.
#include "engine/players/LocalSearch.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "board/Dyadic.h"
#include "board/GoBoardConst.h"
#include "board/TerritorySets.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/generation/LocalReply.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/Search.h"
#include "foundation/Failure.h"

namespace {

// Sets of an analysis as the search reads them.
constexpr int SET_TZ = 3;           // points left out of the count: the open points
constexpr int SET_FIRST_PAIR = 9;   // the first pair by colour after TH
constexpr int SET_REPLY_REGION = 16; // the local region of the last move
constexpr int DEPTH_LIMIT = 306;    // 20 iterations at most
// Lowest depth, extensions included, at which a quiescence node may still be expanded.
constexpr int QUIESCENCE_FLOOR = -48;
constexpr int MAX_COPIED_REPLIES = 2;
// After the opponent's pass: the iterations in a row at whose end the pass stands as well as
// the best move, after which the decision is made.
constexpr int PASS_STANDING_ITERATIONS = 3;
// 51/256 of a point per open point inside a territory, and the correction of 3/4 point.
constexpr int32_t OPEN_IN_TERRITORY = 51 << 10;
constexpr int32_t CORRECTION = 3 * (Q_ONE / 4);
// The influence weight of boards below 10 x 10: one half.
constexpr int32_t SMALL_BOARD_INFLUENCE = 128 << 10;
// On the same scale as the weight above this is one half: each extra counted by the score adds
// half a point to the open points.
constexpr int32_t SCORE_UNIT = 1 << 17;

// Rejects special words first, then points below 1, so callers may use the point as a board index
// afterwards.
bool IsPointMove(uint32_t move)
{
    return !IsSpecialMoveWord(move) && MovePoint(move) >= 1;
}

// A move that puts a chain of two or more of its own stones into atari without capturing
// anything, where the opponent's capture is no snapback: the opponent takes the chain next.
bool AtariesOwnChain(BoardSearch& search, uint32_t move)
{
    // The board must show the position before the move. The cheap liberty and size counts come
    // first; the move is executed only for the snapback test, which needs the stone on the board,
    // and is undone before returning.
    GoBoard& board = search.Board();
    if (!IsPointMove(move))
        return false;
    const int p = MovePoint(move);
    const int colour = MoveColour(move);
    bool captures = false;
    if (board.LibertiesAfterMove(p, colour, 2, &captures) != 1 || captures
        || board.BlockSizeAfterMove(p, colour, 2) < 2)
        return false;
    if (!search.Execute(move))
        return false;
    const bool trap = board.IsRecaptureTrap(p);
    search.Undo();
    return !trap;
}

bool IsTacticalMotive(int id)
{
    return id == 651 || id == 652 || id == 653 || id == 658; // TacticLive, TacticKill, TacticCanLive, VitalPoint
}

// Taking the maximum field by field keeps the bounds in order around the value. A child with a
// lower value can still raise the upper bounds.
ValueRange Max(const ValueRange& a, const ValueRange& b)
{
    return ValueRange{std::max(a.lower2, b.lower2), std::max(a.lower1, b.lower1), std::max(a.value, b.value),
                      std::max(a.upper1, b.upper1), std::max(a.upper2, b.upper2)};
}

// The list must hold at least one set, because the first is copied before the loop.
PointSet Intersect(std::initializer_list<const PointSet*> sets)
{
    auto it = sets.begin();
    PointSet out = **it;
    for (++it; it != sets.end(); ++it)
        out = PointSet::Intersection(out, **it);
    return out;
}

} // namespace

// Returns the score in fixed point and the open points in sixteenths. With 10 open points and an
// extra of 4 at one half each, openPoints becomes (10 + 2) * 16 = 192.
int32_t LocalScore(const TerritorySets& sets, const int32_t weights[3], int32_t unit, int32_t& openPoints)
{
    int extra = 0;
    const int32_t score = sets.Score(weights[0], weights[1], weights[2], &extra, false);
    const int32_t open = Q_add(Q_from_integer(sets.Set(SET_TZ).Count()), Q_multiply(unit, Q_from_integer(extra)));
    openPoints = Q_to_sixteenths(open);
    return score;
}

// ---- the search

bool LocalSearch::AbortRequested(int kind, int percent)
{
    // The stop is latched: once it is set, further calls answer true without asking the clock
    // again, until DoSearch clears it. A full tree stops the search just as time does.
    if (!m_stopped)
        m_stopped = m_tree.Full() || m_tree.GetSearch().CheckAbortIteration(kind, percent);
    return m_stopped;
}

// Asks without latching and without a time share, so it can be called after a child's search to
// learn whether its result counts.
bool LocalSearch::IsAborted() const
{
    return m_stopped || m_tree.Full() || m_tree.GetSearch().IsAborted();
}

// Runs one complete search from the current position and hands the root back through the
// reference. The settled areas must be stored before any node is evaluated, since Evaluate merges
// them into the territories.
void LocalSearch::DoSearch(uint32_t& root, const PointSetPair& settled)
{
    BoardSearch& search = m_tree.GetSearch();
    m_stopped = false;
    m_tree.Settled() = settled;
    search.Reset(false);
    search.Prepare();
    SearchTimer timer(search);
    try
    {
        m_tree.SetRootColour(search.ToPlay());
        search.CountNode();
        root = m_tree.CreateRoot();
        // Without a root there is no path to clear, so finishing the search is enough; the caller
        // sees root 0.
        if (root == 0)
        {
            search.Finish();
            return;
        }
        m_tree.SetRootNode(root);
        m_tree.SetCurrentNode(root);
        m_tree.Node(root).onPath = 1;

        MivoBoard& board = m_tree.Board();
        const int moveNumber = board.MoveNumber();
        // Evaluate reads these three weights for every score it computes, so they have to be in
        // place before the deepening starts.
        int32_t* weights = m_tree.Weights();
        weights[0] = PackedMoyoWeight(moveNumber);
        weights[1] = PackedInfluenceWeight(moveNumber);
        weights[2] = PackedWeakGroupWeight(moveNumber);
        if (board.Settings().size < 10)
        {
            weights[2] /= 2;
            weights[1] = SMALL_BOARD_INFLUENCE;
        }
        CellList line;
        MoveReason reason;
        m_tree.SetPrincipalValue(m_tree.PrincipalLine(root, m_tree.RootColour(), line, reason));

        m_tree.LoadSearchSettings(1);
        m_tree.killersEnabled = true;
        // These two flags steer the looser time check in Search and must not carry over from an
        // earlier search.
        m_tree.replyToPass = false;
        m_tree.bestMoveChanged = false;
        m_tree.UpdateStatistics(0, LOCAL_PLY, 0);
        IterativeSearch(root);

        m_tree.StoreLevel(1);
        search.Finish();
        m_tree.Node(root).onPath = 0;
        m_tree.SetCurrentNode(0);
    }
    catch (const std::exception&)
    {
        // An exception ends the search but leaves the tree usable: nodes built so far stay, and
        // the board is taken back to the root.
        Recover(root);
    }
    catch (...)
    {
        Recover(root);
    }
}

void LocalSearch::Recover(uint32_t root)
{
    MIVOREL_REPORT_FAILURE(false, "LocalSearch::DoSearch");
    if (root == 0)
        return;
    // Going back to the root can itself throw. That second failure is reported too, and the path
    // mark and current node are still reset below.
    try
    {
        m_tree.GoToNode(root);
    }
    catch (...)
    {
        MIVOREL_REPORT_FAILURE(false, "LocalSearch::DoSearch");
    }
    m_tree.Node(root).onPath = 0;
    m_tree.SetCurrentNode(0);
}

// Searches the root again and again, one LOCAL_PLY deeper each time. The tree stays between
// iterations, so a later one starts with the children, their order and the results of the earlier
// ones.
void LocalSearch::IterativeSearch(uint32_t root)
{
    ::Search& search = m_tree.GetSearch();
    m_tree.LoadSearchSettings(5);
    if (m_tree.killersEnabled)
        m_tree.ClearKillers();
    int iteration = 1;
    search.SetIteration(iteration);
    int passStanding = 0;
    for (int depth = 1; depth < DEPTH_LIMIT; depth += LOCAL_PLY)
    {
        // The share passed to the abort test before an iteration: 60 for the first two, 90 for the
        // third, 120 from the fourth on.
        const int percent = iteration <= 2 ? 60 : (iteration == 3 ? 90 : 120);
        // However short the time, the root is expanded once: a decision without root moves
        // would pass in the middle of the game.
        const bool rootExpanded = m_tree.FirstChild(root) != 0;
        if (rootExpanded && AbortRequested(1, percent))
            break;
        m_tree.UpdateStatistics(depth, LOCAL_PLY, 0);
        Search(root, depth, -LOCAL_WINDOW, LOCAL_WINDOW);
        LocalNode& rootNode = m_tree.Node(root);
        rootNode.depthSearched = depth;
        const uint32_t first = m_tree.FirstChild(root);
        if (first != 0)
        {
            // Search keeps the best child in front, so the first child gives the root's result.
            // Stored results are Black's view at every node, which is why no sign changes here.
            const LocalNode& best = m_tree.Leader(first);
            rootNode.result = best.result;
            rootNode.certain = best.certain;
        }
        rootNode.failLow = 0;
        rootNode.failHigh = 0;
        // With a single root move the decision is made, and a deeper search could not alter it.
        if (m_tree.NumChildren(root) == 1)
            break;
        // After the opponent's pass a settled position gives the same answer at every depth,
        // and the search would only deepen it until the time is up.
        passStanding = !IsAborted() && PassStands(root) ? passStanding + 1 : 0;
        // One iteration that is aborted or finds a better move sets the count back to zero. If the
        // pass stands after iterations 2 and 3 but not 4, the earliest stop is after iteration 7.
        if (passStanding >= PASS_STANDING_ITERATIONS)
            break;
        search.SetIteration(++iteration);
    }
}

// Negamax over the tree: alpha, beta and the returned range are seen from the side to move, while
// results stored in nodes are Black's view. The board must show n on entry, and a call that gets
// past the first abort test leaves it at n again.
ValueRange LocalSearch::Search(uint32_t n, int depth, int32_t alpha, int32_t beta)
{
    BoardSearch& search = m_tree.GetSearch();
    const bool atRoot = n == m_tree.RootNode();
    // When the root's first child carries the LocalReply motive and at least three root moves have
    // been searched without a change of best move, the second and later iterations use a different
    // abort kind and share.
    const bool late = m_tree.replyToPass && !m_tree.bestMoveChanged && search.Iteration() >= 2 &&
                      m_tree.RootMovesSearched() >= 3;
    const bool expandRoot = atRoot && m_tree.FirstChild(n) == 0;
    // The open range returned here is no result. The caller tests IsAborted() after the call and
    // throws it away.
    if (!expandRoot && (late ? AbortRequested(0, 500) : AbortRequested(4, 20)))
        return ValueRange::Open(alpha);

    // One importance for the node's evaluation and expansion: recorded by the first, it
    // would read as no gain to the second.
    const int importance = Importance(n);
    // Evaluation comes first because the extension and quiescence rules below read the territory
    // sets and change flags it fills in.
    Evaluate(n, false, importance);
    if (!m_tree.Node(n).forcedExtension && ForcedExtensionRule(n))
        m_tree.Node(n).forcedExtension = 1;
    // An extension can lift a node over the horizon: depth -3 with an extension of 4 gives 1,
    // which is searched as a full node and not as quiescence.
    const int d = depth + Extension(n, depth);
    m_tree.Node(n).depthSearched = d;
    const bool quiescent = d < 1;
    ValueRange best{-LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED};
    // Members of a group share their leader's evaluation, children and result, so whatever this
    // search finds is stored there.
    const uint32_t leader = m_tree.Node(n).leader;
    const int toPlay = m_tree.ColourToPlay(n);

    // An earlier search of the best reply that was deep enough and certain answers at once.
    if (const uint32_t first = m_tree.FirstChild(n); first != 0)
    {
        const LocalNode& reply = m_tree.Leader(first);
        if (reply.depthSearched != -1000 && reply.depthSearched >= d && reply.certain)
        {
            // The stored value is turned to the view of the side that plays the reply: 48
            // sixteenths, three points for Black, reads as -48 when White moves.
            const int32_t v = MoveColour(m_tree.Node(first).move) == WHITE ? -reply.result.value : reply.result.value;
            if (reply.failLow)
                beta = std::min(beta, v);
            else if (!reply.failHigh)
                return ValueRange::Open(v);
            else
                alpha = std::max(alpha, v);
            if (alpha >= beta)
                return ValueRange::Open(alpha);
        }
    }

    int searched = 0;
    bool aborted = false;
    // Past the horizon a node is expanded only while QuiescenceRule finds something unsettled;
    // otherwise the evaluation stands as its value.
    if (d > 0 || QuiescenceRule(n, d))
    {
        if (atRoot)
            m_tree.UpdateStatistics(d, LOCAL_PLY, 0);
        Expand(n, quiescent, importance);
        if (atRoot && m_tree.FirstChild(n) != 0 &&
            m_tree.Node(m_tree.FirstChild(n)).reason.Motive() == motive::LocalReply)
            m_tree.replyToPass = true;
        const int ply = m_tree.Node(n).depth - 1;
        // Killers go in after the expansion, so that they move ahead of the generated children. A
        // node that has only passes gets none.
        if (m_tree.killersEnabled && !atRoot && ply <= 10 && HasNonPassChild(n))
            InsertKillers(n, ply);
        for (uint32_t c = m_tree.FirstChild(n); c != 0; c = m_tree.Node(c).nextSibling)
            m_tree.Node(c).searchedNow = 0;

        bool stoppedEarly = false;
        uint32_t bestChild = 0;
        // The order of the children changes while they are searched, and new ones are inserted.
        // Each round therefore starts again at the front and takes the first child not listed
        // here, which no reordering can skip or repeat.
        std::vector<uint32_t> visited;
        for (;;)
        {
            uint32_t c = m_tree.FirstChild(n);
            while (c != 0 && std::find(visited.begin(), visited.end(), c) != visited.end())
                c = m_tree.Node(c).nextSibling;
            if (c == 0)
                break;
            if (AbortRequested(searched < 3 ? 4 : 3, 10))
            {
                stoppedEarly = true;
                aborted = true;
                break;
            }
            visited.push_back(c);
            // The child is already in visited, so a refused move is not tried again in this loop.
            if (!m_tree.GoToNode(c))
            {
                // The search refuses the move here: no line goes through it.
                m_tree.Node(c).playable = 0;
                m_tree.GoToNode(n);
                continue;
            }
            // The child gets the window negated and swapped. With alpha -50, beta 80 and a best of
            // 20 it searches from -80 to -20; its -35 comes back as 35 and takes the lead.
            const ValueRange r = Search(c, d - LOCAL_PLY, -beta, -std::max(best.value, alpha)).Negated();
            m_tree.Node(c).searchedNow = 1;
            ++searched;
            aborted = IsAborted();
            if (atRoot)
                m_tree.UpdateStatistics(d, LOCAL_PLY, searched);
            // A child cut short by the abort has no usable value, so only complete results may
            // touch the best range or the order.
            if (!aborted)
            {
                if (r.value > best.value)
                {
                    // The first child to take the lead in this loop is no change of mind; a later
                    // one overtaking it is.
                    if (atRoot && bestChild != 0 && bestChild != c)
                        m_tree.bestMoveChanged = true;
                    bestChild = c;
                }
                best = Max(best, r);
                const bool moved = m_tree.BubbleUp(c);
                // BubbleUp may have put another child in front. The best one must lead, because
                // the result lookup above, IterativeSearch and OfferRefutations all read the first
                // child.
                if (bestChild != 0 && m_tree.FirstChild(n) != bestChild)
                    m_tree.MoveToFront(bestChild);
                if (moved || (atRoot && searched == 1))
                {
                    m_tree.RootCandidates(n, toPlay);
                    m_tree.ShowRootMoves(n, toPlay);
                }
            }
            if (aborted)
            {
                stoppedEarly = true;
                break;
            }
            if (best.value >= beta)
            {
                // The child's search left the board at c, which LearnCutoff relies on, so this
                // comes before any return to n.
                LearnCutoff(n, c, ply);
                stoppedEarly = true;
                break;
            }
            if (atRoot && m_tree.NumChildren(n) == 1)
            {
                stoppedEarly = true;
                break;
            }
            // AddChild executes its moves on the board, so the board has to be back at n before
            // refutations are offered.
            m_tree.GoToNode(n);
            OfferRefutations(n, c, visited);
            m_tree.RootCandidates(n, toPlay);
            m_tree.ShowRootMoves(n, toPlay);
        }
        // Children not searched, or an empty list, could hide something better, so the upper
        // bounds are opened. The lower bounds rest on children that were searched and remain.
        if (stoppedEarly || m_tree.FirstChild(n) == 0)
        {
            best.upper1 = LOCAL_UNBOUNDED;
            best.upper2 = LOCAL_UNBOUNDED;
        }
    }

    m_tree.GoToNode(n);
    if (!aborted)
    {
        LocalNode& owner = m_tree.Node(leader);
        // When no child was searched, the result already held by the leader is returned, turned to
        // the view of the side to move.
        if (searched > 0)
        {
            owner.depthSearched = d;
            // Storing Black's view lets nodes reached by either colour share one result.
            owner.result = toPlay == WHITE ? best.Negated() : best;
            owner.failLow = best.value <= alpha;
            owner.failHigh = beta <= best.value;
            const uint32_t first = owner.firstChild;
            owner.certain = first != 0 ? m_tree.Leader(first).certain : 0;
        }
        else
            best = toPlay == WHITE ? owner.result.Negated() : owner.result;
    }
    // An abort before a useful child would otherwise return the unbounded start value; the caller
    // gets an open range at alpha.
    if (aborted && best.value < alpha)
        best = ValueRange::Open(alpha);
    return best;
}

// True if the best reply is the pass itself or a move that the ending pass equals. Without a best
// reply or an ending pass it is false, so the deepening goes on.
bool LocalSearch::PassStands(uint32_t root) const
{
    const uint32_t best = m_tree.PrincipalReply(root, m_tree.RootColour());
    if (best == 0 || m_tree.EndingPass() == 0)
        return false;
    const uint32_t move = m_tree.Node(best).move;
    return IsPassWord(move) || m_tree.PassStandsAsWell(move);
}

bool LocalSearch::HasNonPassChild(uint32_t n) const
{
    for (uint32_t c = m_tree.FirstChild(n); c != 0; c = m_tree.Node(c).nextSibling)
        if (!IsPassWord(m_tree.Node(c).move))
            return true;
    return false;
}

// Remembers the move that caused a cutoff in two tables, which InsertKillers reads back: one by
// ply, one by the colour and point of the move it answered.
void LocalSearch::LearnCutoff(uint32_t n, uint32_t c, int ply)
{
    (void)n;
    if (!m_tree.killersEnabled)
        return;
    const uint32_t move = m_tree.Node(c).move;
    if (ply <= 10 && IsPointMove(move))
        m_tree.DepthKiller(ply).Learn(move);
    // The board still shows c: its move and the one before it.
    GoBoard& board = m_tree.Board();
    const uint32_t last = board.GetLastMove(1);
    const uint32_t before = board.GetLastMove(2);
    // Both moves must be on points, since a pass has no point to file the answer under.
    if (IsPointMove(last) && IsPointMove(before) && MoveColour(before) >= BLACK)
        m_tree.ReplyKiller(MoveColour(before), MovePoint(before)).Learn(last);
}

// After a child has been searched, offers the leading child's move and the best answer to it as
// moves for the side to play at n. The point the opponent would take next is often worth taking
// first.
void LocalSearch::OfferRefutations(uint32_t n, uint32_t searched, const std::vector<uint32_t>& visited)
{
    const uint32_t first = m_tree.FirstChild(n);
    if (first == 0)
        return;
    const uint32_t offers[2] = {m_tree.Node(first).move, m_tree.FirstChildMove(first)};
    const int colour = m_tree.ColourToPlay(n);
    uint32_t after = searched;
    for (uint32_t offer : offers)
    {
        if (!IsPointMove(offer))
            continue;
        // The second offer is the opponent's move, so the word is rebuilt with the colour to play
        // here.
        const uint32_t move = MakeMove(MovePoint(offer), colour);
        const uint32_t child = AddChild(n, move, motive::CopyFromTree, after);
        // A child already searched stays where it is; an existing one still waiting is brought
        // forward like a new one.
        if (child == 0 || std::find(visited.begin(), visited.end(), child) != visited.end())
            continue;
        m_tree.MoveAfter(child, after);
        // The next offer goes behind this one, so both are searched next and in the order offered.
        after = child;
    }
}

// Returns the child for the move, whether it was there already or is new, or 0 if the move is
// refused or no node could be added. The board must show n and is left unchanged.
uint32_t LocalSearch::AddChild(uint32_t n, uint32_t move, int reasonMotive, uint32_t prev)
{
    BoardSearch& search = m_tree.GetSearch();
    const uint32_t leader = m_tree.Node(n).leader;
    for (uint32_t c = m_tree.FirstChild(n); c != 0; c = m_tree.Node(c).nextSibling)
        if (m_tree.Node(c).move == move)
            return c;
    if (!search.Execute(move))
        return 0;
    // The key belongs to the position after the move, so it is read between Execute and Undo.
    const HashCode key = search.PositionHash();
    search.Undo();
    bool created = false;
    const uint32_t child = m_tree.AddNode(leader, m_tree.Node(leader).depth + 1, move, key, prev, created);
    // A child that existed before keeps its reason and is not counted a second time.
    if (child != 0 && created)
    {
        search.CountNode();
        m_tree.Node(child).reason = MoveReason(reasonMotive);
    }
    return child;
}

// ---- extensions

int LocalSearch::Extension(uint32_t n, int depth)
{
    const LocalNode& node = m_tree.Node(n);
    int extension = 0;
    // The extensions do not add up: each later test overwrites the earlier one. A node that meets
    // all three gets 12, not 24.
    if (depth < 1 && node.parent != 0 && IsPointMove(node.move))
    {
        uint32_t reply = NO_MOVE;
        if (FindLocalReply(m_tree.Board(), reply, node.move))
            extension = 4;
    }
    if (node.forcedExtension)
        extension = 8;
    if (node.reason.Motive() == motive::LocalReply && node.depth - 1 >= 2)
        extension = 12;
    return extension;
}

// Recognises a forced exchange: the move answers the previous one locally, leaves its player no
// worse off than before both moves, and still changes the estimate.
bool LocalSearch::ForcedExtensionRule(uint32_t n)
{
    const LocalNode& node = m_tree.Node(n);
    if (node.depth - 1 < 2 || node.parent == 0)
        return false;
    // A parent may belong to a group with several members; the one on the current path has the
    // move that was really played before this one.
    const uint32_t parent = m_tree.OnPathMember(node.parent);
    const LocalNode& parentNode = m_tree.Node(parent);
    if (parentNode.parent == 0 || !IsPointMove(node.move) || !IsPointMove(parentNode.move))
        return false;
    const LocalNode& parentLeader = m_tree.Leader(parent);
    const LocalNode& grandLeader = m_tree.Leader(parentNode.parent);
    const LocalNode& own = m_tree.Leader(n);
    if (!parentLeader.sets.Set(SET_REPLY_REGION).Contains(MovePoint(node.move)))
        return false;
    // The comparison is with the position two moves back, before the opponent's move, so the
    // exchange is judged as a whole.
    if (!own.sets.IsNoWorseFor(grandLeader.sets, MoveColour(node.move)))
        return false;
    // An estimate equal to that of either earlier position means the exchange has settled nothing,
    // which earns no extension.
    if (own.sets.SameEstimate(parentLeader.sets) || own.sets.SameEstimate(grandLeader.sets))
        return false;
    if (parentLeader.changeFlags & change::IntoOpponentArea)
        return false;
    return (own.changeFlags & (change::OwnGain | change::OpponentGain)) != 0;
}

// Lets search continue below depth 1 while the last move leaves open points in the opponent's area
// or the node is a forced exchange. The floor ends such lines, and a node without change flags
// stops at once.
bool LocalSearch::QuiescenceRule(uint32_t n, int depth) const
{
    const uint32_t flags = m_tree.Leader(n).changeFlags;
    return flags != 0 && depth >= QUIESCENCE_FLOOR &&
           ((flags & change::OpponentGain) != 0 || m_tree.Node(n).forcedExtension != 0);
}

// Tells how much effort a node deserves, or 0 when that is no real gain over what it already had.
// Nodes near the root, tactical moves and the principal line count for more.
int LocalSearch::Importance(uint32_t n) const
{
    const LocalNode& node = m_tree.Node(n);
    int importance = m_tree.Settings().basicImportance;
    if (node.depth == 1)
        importance *= 100;
    else if (node.depth == 2)
        importance *= 20;
    else if (node.depth == 3)
        importance *= 2;
    if (IsTacticalMotive(node.reason.Motive()) || m_tree.IsOnPrincipalLine(n))
        importance *= 3;
    // The new importance must reach one and a half times the stored one. With 100 stored, 149
    // gives 298 < 300 and returns 0, while 150 is returned. The 64-bit products cannot overflow.
    if (2 * int64_t(importance) < 3 * int64_t(m_tree.Leader(n).importance))
        return 0;
    return importance;
}

// ---- expansion

void LocalSearch::Expand(uint32_t n, bool quiescent)
{
    Expand(n, quiescent, Importance(n));
}

// Adds the children of n to its leader: first replies copied from elsewhere in the tree, then the
// moves of the analysis. Repeated calls widen the list and do not rebuild it.
void LocalSearch::Expand(uint32_t n, bool quiescent, int importance)
{
    BoardSearch& search = m_tree.GetSearch();
    const uint32_t leader = m_tree.Node(n).leader;
    {
        const LocalNode& owner = m_tree.Node(leader);
        // A full list is left alone when the node is terminal or the importance brings no gain; a
        // new analysis would cost time for nothing.
        if (owner.firstChild != 0 && m_tree.IsFull(n) && (owner.terminal || importance == 0))
            return;
    }
    CopyReplies(n);
    LocalNode& owner = m_tree.Node(leader);
    owner.importance = std::max(owner.importance, importance);

    int widths[2];
    m_tree.WidthsWanted(leader, widths);
    MoveList moves;
    // Indexed by colour, so entry 0 stays unused.
    int analyzeWidths[3] = {0, widths[0], widths[1]};
    search.Analyze(analyzeWidths, owner.depth, importance, quiescent ? 1 : 0, moves);
    owner.wantedBlack = std::max(owner.wantedBlack, analyzeWidths[BLACK]);
    owner.wantedWhite = std::max(owner.wantedWhite, analyzeWidths[WHITE]);

    // No pass is added right after another pass, nor while the search runs with a time divisor
    // other than 1.
    const bool passAllowed = search.TimeDivisor() == 1 && !IsPassWord(m_tree.Node(leader).move);
    // The engine's own choices never give a chain away for nothing: with little time the
    // search may not reach the capture that refutes such a move.
    const bool atRoot = m_tree.Node(leader).parent == 0;
    const bool hadChildren = m_tree.FirstChild(leader) != 0;
    uint32_t prev = m_tree.LastChild(leader);
    const int depth = m_tree.Node(leader).depth;
    for (int i = 0; i < moves.Count(); ++i)
    {
        const uint32_t move = moves.Move(i);
        if (IsPassWord(move) && !passAllowed)
            continue;
        // This test is made at the root alone; deeper in the tree such moves stay in and the
        // search has to refute them.
        if (atRoot && AtariesOwnChain(search, move))
            continue;
        // Copied replies count as children too, so an analysis move that was copied before is not
        // added twice.
        if (hadChildren)
        {
            bool known = false;
            for (uint32_t c = m_tree.FirstChild(leader); c != 0 && !known; c = m_tree.Node(c).nextSibling)
                known = m_tree.Node(c).move == move;
            if (known)
                continue;
        }
        if (!search.Execute(move))
            continue;
        bool created = false;
        const uint32_t child = m_tree.AddNode(leader, depth + 1, move, search.PositionHash(), prev, created);
        search.Undo();
        // Without a new node the remaining moves are dropped as well, and the children added so
        // far are kept.
        if (child == 0)
            break;
        if (created)
        {
            search.CountNode();
            m_tree.Node(child).reason = moves.Reason(i);
        }
    }
    // The pass that ends the game is searched first: however short the time, it is weighed.
    if (atRoot && !hadChildren)
        if (const uint32_t pass = m_tree.EndingPass(); pass != 0)
            m_tree.MoveToFront(pass);
    if (m_tree.FirstChild(leader) == 0)
    {
        // The mark must follow the evaluation, because Evaluate sets terminal afresh from its own
        // move counts.
        Evaluate(leader, false);
        m_tree.Node(leader).terminal = 1;
    }
}

// Offers moves that proved good nearby: the best replies in sibling positions and those further
// down below the node's own children. It runs before the analysis, so these moves already stand in
// the list.
void LocalSearch::CopyReplies(uint32_t n)
{
    const uint32_t leader = m_tree.Node(n).leader;
    const int colours = m_tree.ColoursToPlay(leader);
    GoBoard& board = m_tree.Board();
    BoardSearch& search = m_tree.GetSearch();
    for (int colour = BLACK; colour <= WHITE; ++colour)
    {
        // The colours are bits: 1 is Black, 2 is White and 3 means both may play, in which case
        // each colour has its own limit of copies.
        if ((colours & colour) == 0)
            continue;
        std::vector<uint32_t> offers;
        const uint32_t parent = m_tree.Node(leader).parent;
        if (parent != 0)
            for (uint32_t s = m_tree.FirstChild(parent); s != 0; s = m_tree.Node(s).nextSibling)
                if (s != leader && m_tree.Node(s).leader != leader)
                    if (const uint32_t reply = m_tree.PrincipalReply(s, colour); reply != 0)
                        offers.push_back(m_tree.Node(reply).move);
        for (uint32_t c = m_tree.FirstChild(leader); c != 0; c = m_tree.Node(c).nextSibling)
            if (const uint32_t reply = m_tree.PrincipalReply(c, colour); reply != 0)
                offers.push_back(m_tree.Node(reply).move);
        int copied = 0;
        for (uint32_t move : offers)
        {
            if (copied >= MAX_COPIED_REPLIES)
                break;
            if (!IsPointMove(move) || MoveColour(move) != colour)
                continue;
            bool known = false;
            for (uint32_t c = m_tree.FirstChild(leader); c != 0 && !known; c = m_tree.Node(c).nextSibling)
                known = m_tree.Node(c).move == move;
            if (known)
                continue;
            if (!search.Execute(move))
                continue;
            const int p = MovePoint(move);
            // Read while the move is on the board. A stone left with a single liberty is copied
            // only if taking it would be a trap.
            const bool keep = board.NumLiberties(p) >= 2 || board.IsRecaptureTrap(p);
            const HashCode key = search.PositionHash();
            search.Undo();
            if (!keep)
                continue;
            uint32_t prev = m_tree.LastChild(leader);
            bool created = false;
            const uint32_t child = m_tree.AddNode(leader, m_tree.Node(leader).depth + 1, move, key, prev, created);
            if (child == 0)
                return;
            if (created)
            {
                search.CountNode();
                m_tree.Node(child).reason = MoveReason(motive::CopyFromTree);
            }
            ++copied;
        }
    }
}

// Moves remembered from earlier cutoffs go to the front of the list, where a quick cutoff saves
// the most work.
void LocalSearch::InsertKillers(uint32_t n, int ply)
{
    const uint32_t leader = m_tree.Node(n).leader;
    const uint32_t own = m_tree.Node(leader).move;
    struct Offer
    {
        uint32_t move;
        int motive;
    };
    // Each accepted offer moves to the front, so the last one pushed is searched first. The list
    // therefore runs from weakest to strongest, second entries before first ones.
    std::vector<Offer> offers;
    if (IsPointMove(own) && MoveColour(own) >= BLACK)
    {
        const KillerEntry& reply = m_tree.ReplyKiller(MoveColour(own), MovePoint(own));
        offers.push_back({reply.second, motive::KillerResponse2});
        offers.push_back({reply.first, motive::KillerResponse1});
    }
    if (ply >= 0 && ply < LocalSearchController::KILLER_PLIES)
    {
        const KillerEntry& killer = m_tree.DepthKiller(ply);
        offers.push_back({killer.second, motive::KillerHeuristic2});
        offers.push_back({killer.first, motive::KillerHeuristic1});
    }
    GoBoard& board = m_tree.Board();
    BoardSearch& search = m_tree.GetSearch();
    const int colour = m_tree.ColourToPlay(n);
    for (const Offer& offer : offers)
    {
        const uint32_t move = offer.move;
        // Passes over empty slots, moves of the other colour and a move that already leads.
        if (move == NO_MOVE || MovePoint(move) == NO_MOVE || MoveColour(move) != colour ||
            move == m_tree.FirstChildMove(leader))
            continue;
        const int p = MovePoint(move);
        const bool point = IsPointMove(move);
        if (point && m_tree.FirstChild(leader) != 0)
        {
            // A killer learned elsewhere may have nothing to do with the last move, so it must lie
            // in the local region. An empty region filters nothing.
            const PointSet& region = m_tree.Node(leader).sets.Set(SET_REPLY_REGION);
            if (!region.IsEmpty() && !region.Contains(p))
                continue;
        }
        if (!search.Execute(move))
            continue;
        const bool safe = !point || board.NumLiberties(p) >= 2;
        const HashCode key = search.PositionHash();
        search.Undo();
        if (!safe)
            continue;
        uint32_t prev = 0;
        bool created = false;
        const uint32_t child = m_tree.AddNode(leader, m_tree.Node(leader).depth + 1, move, key, prev, created);
        if (child == 0)
            return;
        // A killer that was already a child keeps its old reason and just changes place.
        if (created)
        {
            search.CountNode();
            m_tree.Node(child).reason = MoveReason(offer.motive);
        }
        m_tree.MoveToFront(child);
    }
}

// ---- evaluation

void LocalSearch::Evaluate(uint32_t n, bool quiet)
{
    Evaluate(n, quiet, Importance(n));
}

// Fills the leader's sets, value range and change flags for the position on the board, which must
// be that of n. With quiet set, the sets already held are used and the flags are left as they are.
void LocalSearch::Evaluate(uint32_t n, bool quiet, int importance)
{
    BoardSearch& search = m_tree.GetSearch();
    const uint32_t leader = m_tree.Node(n).leader;
    {
        LocalNode& owner = m_tree.Node(leader);
        if (owner.evaluated && (owner.terminal || importance == 0))
        {
            // The evaluation can stay, but a group with further members may have gained a parent
            // since, and the flags compare against every parent.
            if (!quiet && owner.nextMember != 0)
                UpdateChangeFlags(leader);
            return;
        }
        owner.importance = std::max(owner.importance, importance);
    }
    const uint32_t parent = m_tree.Node(n).parent;
    // A copy, so the parent's sets stay intact while the analysis writes the node's own.
    TerritorySets parentSets;
    if (parent != 0)
        parentSets = m_tree.Leader(parent).sets;
    if (!quiet)
    {
        search.CountEvaluation();
        int flags = 0;
        int value = 0;
        int secondValue = 0;
        int moveCounts[2] = {0, 0};
        LocalNode& owner = m_tree.Node(leader);
        search.EvaluateScore(owner.depth, importance, parent != 0 ? &parentSets : nullptr, &owner.sets, flags, value,
                             secondValue, moveCounts);
        owner.moveValue = value;
        // Neither colour has a move left worth counting, so later calls keep this evaluation.
        owner.terminal = moveCounts[0] == 0 && moveCounts[1] == 0;
    }
    LocalNode& owner = m_tree.Node(leader);
    owner.evaluated = 1;

    // The settled areas go into a copy. The node's own sets stay as analysed, because
    // UpdateChangeFlags compares them with those of the parents.
    TerritorySets t(owner.sets);
    t.Set(0) |= m_tree.Settled()[BLACK];
    t.Set(1) |= m_tree.Settled()[WHITE];
    // Open points of a territory count a fifth more for its owner; the value is Black's score
    // whichever colour searches.
    int32_t a = Q_multiply(OPEN_IN_TERRITORY, Q_from_integer(t.Set(SET_TZ).CountIntersection(t.Set(0)) -
                                                               t.Set(SET_TZ).CountIntersection(t.Set(1))));
    a = Q_add(a, SettledStoneCorrection(t));
    int32_t open = 0;
    const int32_t score = Q_add(a, LocalScore(t, m_tree.Weights(), SCORE_UNIT, open));
    int32_t value = Q_to_sixteenths(score);
    // Kept before the move value is added: the worth of the position itself, without the right to
    // play next.
    owner.standingValue = value;
    const uint32_t root = m_tree.RootNode();
    // The side to move is credited with its next move. A score of 80 sixteenths and a move value
    // of 24 give 104 with Black to play and 56 with White. A root reached by a move into the
    // opponent's area switches this off for the whole tree.
    if (root == 0 || (m_tree.Leader(root).changeFlags & change::IntoOpponentArea) == 0)
        value += m_tree.ColourToPlay(n) == WHITE ? -owner.moveValue : owner.moveValue;

    ValueRange range;
    range.value = value;
    // The outer bounds are stretched to include the value; the clamps below need that, since a
    // lower limit above the upper one is undefined for std::clamp.
    range.lower2 = std::min(Q_to_sixteenths(t.TerritoryBalance(BLACK)), value);
    range.upper2 = std::max(Q_to_sixteenths(t.TerritoryBalance(WHITE)), value);
    // The inner bounds allow for one move and the open points. A value of 104, a move value of 24
    // and 16 for open points give 64 to 144, as far as the outer bounds permit.
    range.lower1 = std::clamp(value - owner.moveValue - open, range.lower2, value);
    range.upper1 = std::clamp(value + owner.moveValue + open, value, range.upper2);
    owner.staticValue = range;
    owner.ply = owner.depth - 1;
    owner.wantedBlack = 0;
    owner.wantedWhite = 0;
    owner.openPoints = open;
    // A new evaluation replaces any earlier search result, and the node counts as not searched
    // until Search stores one.
    owner.result = range;
    owner.failLow = 0;
    owner.failHigh = 0;
    owner.depthSearched = 0;
    if (!quiet)
        UpdateChangeFlags(leader);
}

// Charges a side for opponent stones in its settled area that it may still have to capture. The
// sum is Black's view: two such stones in Black's area and one in White's give -3/4 of a point.
int32_t LocalSearch::SettledStoneCorrection(const TerritorySets& t)
{
    MivoBoard& board = m_tree.Board();
    const PointSetPair& settled = m_tree.Settled();
    // Opponent stones inside a settled area: white stones in Black's, black stones in White's.
    PointSet marked = PointSet::Intersection(settled[BLACK], board.Stones(WHITE));
    marked |= PointSet::Intersection(settled[WHITE], board.Stones(BLACK));
    const PointSet& tz = t.Set(SET_TZ);
    int32_t correction = 0;
    for (PointSetIterator it(marked); it.NotDone(); ++it)
    {
        const int p = *it;
        board.Touch(p);
        CellList empty;
        board.GetEmptyNeighbours(p, empty);
        // A stone with two or more empty neighbours is not yet close to capture and costs nothing
        // here.
        if (empty.Length() > 1)
            continue;
        // Becomes the colour whose closed territory holds the stone; a stone on an open point, or
        // in no territory, is passed over.
        int k = 0;
        if (t.Set(0).Contains(p) && !tz.Contains(p))
            k = BLACK;
        else if (t.Set(1).Contains(p) && !tz.Contains(p))
            k = WHITE;
        if (k == 0)
            continue;
        const PointSet& own = t.Set(k - 1);
        CellList neighbours;
        board.GetNeighbours(p, k, neighbours);
        for (uint32_t q : neighbours)
        {
            CellList liberties;
            board.GetLiberties(static_cast<int>(q), liberties);
            bool inOwn = false;
            bool inNeither = false;
            for (uint32_t l : liberties)
            {
                const int lib = static_cast<int>(l);
                if (lib == p)
                    continue;
                if (own.Contains(lib))
                    inOwn = true;
                else if (!t.Set(0).Contains(lib) && !t.Set(1).Contains(lib))
                    inNeither = true;
            }
            // This neighbour has another liberty inside its own area, so it gives no reason for a
            // charge.
            if (inOwn)
                continue;
            if (inNeither)
            {
                correction = k == BLACK ? Q_subtract(correction, CORRECTION) : Q_add(correction, CORRECTION);
                // One exposed neighbour is enough, and a stone is charged once however many there
                // are.
                break;
            }
        }
    }
    return correction;
}

// Compares the leader's territories with those of the parents and grandparents and records what
// the last move changed. The board must still show the node's position, since the mover is read
// from it.
void LocalSearch::UpdateChangeFlags(uint32_t leader)
{
    GoBoard& board = m_tree.Board();
    LocalNode& owner = m_tree.Node(leader);
    const uint32_t lastMove = board.GetLastMove(1);
    const bool pointMove = IsPointMove(lastMove);
    const int p = MovePoint(lastMove);
    int c = MoveColour(lastMove);
    // If the last move word has no colour, the mover is the opponent of the side to play.
    if (c != BLACK && c != WHITE)
        c = Opponent(board.GetToPlay());
    const int o = Opponent(c);
    const TerritorySets& sl = owner.sets;
    const PointSet& zl = sl.Set(SET_TZ);
    uint32_t flags = 0;
    if (pointMove && sl.Set(o - 1).Contains(p) && !zl.Contains(p))
        flags |= change::IntoOpponentArea;
    // The root has nothing to be compared with, so it gets the one flag that needs no parent.
    if (owner.parent == 0)
    {
        owner.changeFlags = flags;
        return;
    }
    // The flags are gathered over all members: a change against one parent is enough to set its
    // bit.
    for (uint32_t m = leader; m != 0; m = m_tree.Node(m).nextMember)
    {
        const uint32_t parent = m_tree.Node(m).parent;
        if (parent == 0)
            continue;
        const TerritorySets& sp = m_tree.Leader(parent).sets;
        const PointSet& zp = sp.Set(SET_TZ);
        // The points whose openness changed. Open points {A, B} before and {B, C} now leave {A,
        // C}: A has closed and C has opened.
        PointSet b = PointSet::Union(zp, zl);
        b.Subtract(PointSet::Intersection(zp, zl));
        b = PointSet::Intersection(b, PointSet::Union(sp.Set(SET_FIRST_PAIR), sp.Set(SET_FIRST_PAIR + 1)));
        // The first two sets hold points that closed and now belong to the mover, whose own they
        // were (M) or the opponent's (N). The other two hold points that opened, taken over by the
        // mover (Q) or still the opponent's (O).
        const PointSet setM = Intersect({&b, &zp, &sp.Set(c - 1), &sl.Set(c - 1)});
        const PointSet setN = Intersect({&b, &zp, &sp.Set(o - 1), &sl.Set(c - 1)});
        const PointSet setQ = Intersect({&b, &zl, &sl.Set(c - 1), &sp.Set(o - 1)});
        const PointSet setO = Intersect({&b, &zl, &sl.Set(o - 1), &sp.Set(o - 1)});
        if (setM.NotEmpty())
            flags |= change::OwnGain;
        if (setN.NotEmpty())
            flags |= change::OwnLoss;
        if (setQ.NotEmpty())
            flags |= change::OpponentGainKept;
        if (setO.NotEmpty())
            flags |= change::OpponentGain;
        const uint32_t grand = m_tree.Leader(parent).parent;
        if (grand != 0)
        {
            const PointSet& zpp = m_tree.Leader(grand).sets.Set(SET_TZ);
            // Nothing may be open now that was not open two moves ago; otherwise the gain or loss
            // has not simply undone the previous move.
            const bool inside = zpp.ContainsAll(zl);
            if (setM.NotEmpty() && !setM.Overlaps(zpp) && inside)
                flags |= change::OwnGainNew;
            if (setN.NotEmpty() && !setN.Overlaps(zpp) && inside)
                flags |= change::OwnLossNew;
        }
        // The move changed no openness and stands on an open point. It counts as quiet if three
        // growth steps around it meet no open point of the mover's first-pair set, its own point
        // excepted.
        if (pointMove && b.IsEmpty() && zl.Contains(p))
        {
            PointSet near;
            near.Add(p);
            near.Grow();
            near.Grow();
            near.Grow();
            near.Remove(p);
            near = Intersect({&near, &sl.Set(SET_FIRST_PAIR + c - 1), &zl});
            if (near.IsEmpty())
                flags |= change::QuietLocal;
        }
    }
    owner.changeFlags = flags;
    // IsCertain reads the flags from the node, so they have to be stored before the call.
    owner.certain = IsCertain(leader) ? 1 : 0;
}

// Decides whether a stored result may answer a later search at once. A position without changes is
// certain; otherwise the line through each member must already have shown the same kind of change.
bool LocalSearch::IsCertain(uint32_t leader) const
{
    const uint32_t flags = m_tree.Node(leader).changeFlags;
    if (flags == 0)
        return true;
    // Follows the parents of one member up to the root and reads the flags of their leaders, so
    // different members can give different counts.
    auto ancestorsWith = [&](uint32_t member, uint32_t bit) {
        int count = 0;
        for (uint32_t a = m_tree.Node(member).parent; a != 0; a = m_tree.Node(a).parent)
            if (m_tree.Leader(a).changeFlags & bit)
                ++count;
        return count;
    };
    for (uint32_t m = leader; m != 0; m = m_tree.Node(m).nextMember)
    {
        const uint32_t parent = m_tree.Node(m).parent;
        const uint32_t parentFlags = parent != 0 ? m_tree.Leader(parent).changeFlags : 0;
        if ((flags & change::OpponentGainKept) && ancestorsWith(m, change::OpponentGainKept) < 2)
            return false;
        // Fewer than two such ancestors are accepted if the parent has the flag and no own gain or
        // takeover comes with it. With OwnGain set as well, two ancestors are needed.
        if ((flags & change::OpponentGain) && ancestorsWith(m, change::OpponentGain) < 2 &&
            (!(parentFlags & change::OpponentGain) || (flags & (change::OwnGain | change::OpponentGainKept))))
            return false;
        // A quiet move is certain only when the move before it was quiet too or opened points of
        // its opponent.
        if ((flags & change::QuietLocal) && !(parentFlags & (change::OpponentGain | change::QuietLocal)))
            return false;
    }
    return true;
}
