// EscapeSearch: frames, running and containing shapes, evaluation and the search run.
#include "engine/tactics/EscapeSearch.h"

#include <cstdlib>

#include "board/GoBoardConst.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/Generator.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/ReadingRegistration.h"

namespace {

// Decides by proof-number search whether a block can run into open space, measuring in frames laid
// around the runner's newest stone. SearchEscape sets the runner and the first target, and the run
// then works through Execute, GenerateMoves, Evaluate and Undo on one shared board. Execute and
// Undo keep m_targets in step with the moves; the move generator and the evaluation both start
// from its first entry, so a mismatch would measure from the wrong stone. Openness is the sum of
// two directions, one per side, found by FindEscapeBlocker. Points touched on the way make up the
// region handed back with the answer.
struct BlockerOffset
{
    int x;
    int y;
    int weight; // EscapeAngle(x, y)
};

// Sorted by rising direction, not by distance, because FindEscapeBlocker stops at the first
// blocker it meets. The start indices passed to it count into this order, so inserting or moving
// an entry shifts them all.
constexpr int BLOCKER_COUNT = 20;
constexpr BlockerOffset BLOCKERS[BLOCKER_COUNT] = {
    {3, 0, 0},   {4, 0, 0},   {4, 1, 3},   {3, 1, 4},   {2, 1, 6},   {4, 2, 6},   {3, 2, 8},
    {1, 1, 12},  {2, 2, 12},  {2, 3, 16},  {1, 2, 18},  {2, 4, 18},  {1, 3, 20},  {1, 4, 21},
    {0, 2, 24},  {0, 3, 24},  {0, 4, 24},  {-1, 4, 27}, {-1, 3, 28}, {-1, 2, 30},
};

// Farther than any offset of the table: (19^2 + 19^2).
constexpr int FAR_AWAY = 722;
// Two blockers whose directions add up to this leave the way between them open.
constexpr int OPEN_ANGLE = 48;
// The widest direction in the table is 30, so two real blockers add up to 60 at most and can't be
// mistaken for this value.
constexpr int NO_BLOCKER_DISTANCE = 96;

// The square codes of a runner's frame: the runner at the corner, the point ahead empty.
constexpr uint32_t BLACK_RUNNER_FRAME = 2 | 3 << 2;
constexpr uint32_t WHITE_RUNNER_FRAME = 1 | 3 << 2;

int Line(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MinLine(p);
}

// The open space ahead in a frame: the sum of the two blockers' directions, 96 when a
// side has none; -1 when the frame does not qualify.
int OpenSpaceDistance(GoBoard& board, const SymmetryFrame& frame, int opponent)
{
    if (!IsUsableEscapeFrame(frame))
        return -1;
    const int ahead = frame.PointAt(2, 0);
    const int line = Line(board, ahead);
    board.Touch(ahead);
    // Running must not lead down to the edge: the point two steps ahead has to be on the third
    // line or higher and no lower than the runner itself.
    if (line < 3 || line < Line(board, frame.origin) || !board.IsEmpty(ahead) || !board.HasNoNearbyStone(ahead, opponent))
        return -1;
    // Near the edge more room is demanded: the points around (4, 0) that lie in the frame must be
    // empty as well.
    if (line < 5)
    {
        if (frame.max1 < 4)
            return -1;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
            {
                if ((dx == 0 && dy == 0) || !frame.Contains(4 + dx, dy))
                    continue;
                const int q = frame.PointAt(4 + dx, dy);
                board.Touch(q);
                if (!board.IsEmpty(q))
                    return -1;
            }
    }
    int xl = 0, yl = 0, wl = 0, xr = 0, yr = 0, wr = 0;
    // Starting at entry 5 leaves out the narrow directions before (4, 2). A false result can also
    // mean that a stone of the runner's side stands nearer, which counts as no blocker here.
    if (!FindEscapeBlocker(board, frame, opponent, 5, false, xl, yl, wl) ||
        !FindEscapeBlocker(board, frame, opponent, 5, true, xr, yr, wr))
        return NO_BLOCKER_DISTANCE;
    return wl + wr;
}

// The containing moves of a frame for the runner's opponent.
void ContainingMoves(GoBoard& board, const SymmetryFrame& frame, int opponent, CellList& out)
{
    if (!IsUsableEscapeFrame(frame))
        return;
    const int ahead = frame.PointAt(2, 0);
    const int line = Line(board, ahead);
    board.Touch(ahead);
    if (!board.IsEmpty(ahead) || !board.HasNoNearbyStone(ahead, opponent) || line < 4 ||
        line < Line(board, frame.origin))
        return;
    int xl = 0, yl = 0, wl = 0, xr = 0, yr = 0, wr = 0;
    // With a side unblocked there is no stone to build on, and below 48 the runner is already held
    // in, so neither case gives a containing move.
    if (!FindEscapeBlocker(board, frame, opponent, 5, false, xl, yl, wl) ||
        !FindEscapeBlocker(board, frame, opponent, 5, true, xr, yr, wr) || wl + wr < OPEN_ANGLE)
        return;
    // A blocker two steps further ahead closes the side that is still open.
    const int leftAngle = EscapeAngle(xl + 2, yl) + EscapeAngle(xr, yr);
    const int rightAngle = EscapeAngle(xr + 2, yr) + EscapeAngle(xl, yl);
    // With blockers at (0, 2) and (0, -2) the sum is 24 + 24 = 48. Moving the left one to (2, 2)
    // gives 12 + 24 = 36, so that point is proposed. Whether it is empty is not checked here; the
    // generator's legality test drops it if not.
    if (leftAngle < OPEN_ANGLE && frame.Contains(xl + 2, yl))
        out.Append(static_cast<uint32_t>(frame.PointAt(xl + 2, yl)));
    if (rightAngle < OPEN_ANGLE && frame.Contains(xr + 2, yr))
        out.Append(static_cast<uint32_t>(frame.PointAt(xr + 2, yr)));
}

class EscapeGenerator : public Generator
{
public:
    EscapeGenerator(GoBoard& board, int toPlay, MoveList& out) : Generator(board, toPlay, out) {}

    // Offers the same points to both sides: a move is made in the colour to play, so the runner
    // may take a containing point and the opponent a running point.
    void Run(const MivoBoard& board, int stone)
    {
        GoBoard& b = Board();
        if (!b.IsOnBoard(stone) || !b.IsOccupied(stone))
            return;
        const int runner = b.GetColour(stone);
        CellList frames;
        EscapeFrames(board, stone, frames);
        for (uint32_t word : frames)
        {
            const SymmetryFrame frame(word);
            const int origin = frame.origin;
            if (b.NumLiberties(origin) < 3)
            {
                // A short block first needs liberties, not a jump.
                b.ForEachLiberty(origin, [&](int lib) {
                    // Only liberties that themselves have three or more empty neighbours are worth
                    // extending to, since others would hardly add to the block's liberties.
                    if (b.NumNeighbours(lib, EMPTY) >= 3)
                        AddMoveIfLegal(MakeMove(lib, ToPlay()), GetParam(EscapeWeights::EscapeExtendLib),
                                       MoveReason(motive::EscapeExtendLib, origin));
                });
            }
            else
                for (int shape = 0; shape < 3; ++shape)
                {
                    int move = NO_MOVE, left = NO_MOVE, right = NO_MOVE;
                    if (RunningShapeMove(b, frame, ToPlay(), shape, move, left, right))
                        AddMoveIfLegal(MakeMove(move, ToPlay()), GetParam(EscapeWeights::EscapeIkkentobi),
                                       MoveReason(motive::EscapeIkkentobi, left, right));
                }
            CellList containing;
            ContainingMoves(b, frame, Opponent(runner), containing);
            for (uint32_t p : containing)
                AddMoveIfLegal(MakeMove(static_cast<int>(p), ToPlay()), GetParam(EscapeWeights::EscapeContain),
                               MoveReason(motive::EscapeContain));
        }
    }
};

} // namespace

int EscapeAngle(int x, int y)
{
    const int ay = std::abs(y);
    const int ax = std::abs(x);
    // Up to 45 degrees the direction grows with the slope: (3, 1) gives 12 * 1 / 3 = 4. Here x
    // can't be 0, as that would need y to be 0 too.
    if (x >= ay)
        return 12 * ay / x;
    // The sign of x matters here: (1, 2) gives 24 - 6 = 18, ahead of sideways, and (-1, 2) gives
    // 24 + 6 = 30, behind it.
    if (ay >= ax)
        return 24 - 12 * x / ay;
    return 36 + 12 * ay / ax;
}

bool IsUsableEscapeFrame(const SymmetryFrame& frame)
{
    return frame.min1 <= -1 && frame.max1 >= 3 && frame.min2 <= -1 && frame.max2 >= 3;
}

void EscapeFrames(const MivoBoard& board, int p, CellList& frames)
{
    frames.Clear();
    if (!board.IsOnBoard(p) || !board.IsOccupied(p))
        return;
    PointSet at;
    at.Add(p);
    const uint32_t code = board.GetColour(p) == BLACK ? BLACK_RUNNER_FRAME : WHITE_RUNNER_FRAME;
    board.Patterns().FindMatches(code, at, frames);
}

// Walks the table from the narrowest allowed direction outwards, and the first stone of colour c
// settles the answer. Only stones of the other colour passed before it can shield it; those at
// wider directions are not seen. On false, x, y and weight keep their old values.
bool FindEscapeBlocker(GoBoard& board, const SymmetryFrame& frame, int c, int start, bool mirrored, int& x, int& y,
                       int& weight)
{
    int nearestOther = FAR_AWAY;
    for (int i = start; i < BLOCKER_COUNT; ++i)
    {
        const int bx = BLOCKERS[i].x;
        // Mirroring flips only y; the weight stays valid because EscapeAngle uses the absolute
        // value of y.
        const int by = mirrored ? -BLOCKERS[i].y : BLOCKERS[i].y;
        if (!frame.Contains(bx, by))
            continue;
        const int q = frame.PointAt(bx, by);
        board.Touch(q);
        const int colour = board.GetColour(q);
        const int distance = bx * bx + by * by;
        if (colour == c)
        {
            // Distances are squared, and a tie goes to the other colour. A shielding stone at (2,
            // 2) has 8, so a blocker at (2, 3) with 13 doesn't count.
            if (distance >= nearestOther)
                return false;
            x = bx;
            y = by;
            weight = BLOCKERS[i].weight;
            return true;
        }
        if (colour != EMPTY && distance < nearestOther)
            nearestOther = distance;
    }
    return false;
}

// Tests a shape in stages: the room at its points, the lines, then the blockers seen from the
// runner and again from the move point. left and right are filled only when both blockers were
// found; on false, move is left as it was.
bool RunningShapeMove(GoBoard& board, const SymmetryFrame& frame, int toPlay, int shape, int& move, int& left,
                      int& right)
{
    static constexpr int MOVE_X[3] = {2, 1, 2};
    static constexpr int MOVE_Y[3] = {0, 1, 1};
    // Shapes 1 and 2 lean to the positive y side, so the left scan begins at wider directions
    // while the right scan begins at or near straight ahead.
    static constexpr int LEFT_START[3] = {5, 10, 8};
    static constexpr int RIGHT_START[3] = {5, 0, 1};
    left = right = NO_MOVE;
    if (!IsUsableEscapeFrame(frame) || shape < 0 || shape > 2)
        return false;
    const int origin = frame.origin;
    const int runner = board.GetColour(origin);
    if (runner != BLACK && runner != WHITE)
        return false;
    const int opponent = Opponent(runner);
    const int originLine = Line(board, origin);
    if (Line(board, frame.PointAt(2, 0)) < originLine)
        return false;
    const int dx = MOVE_X[shape];
    const int dy = MOVE_Y[shape];
    const int target = frame.PointAt(dx, dy);
    // The diagonal step is judged by the point beyond it, (2, 1), which must be empty and clear of
    // opposing stones.
    const int test = shape == 1 ? frame.PointAt(2, 1) : target;
    board.Touch(test);
    if (!board.IsEmpty(test) || !board.HasNoNearbyStone(test, opponent))
        return false;
    const int targetLine = Line(board, target);
    // The third line is accepted only for a diagonal step up from the second; otherwise the move
    // must reach the fourth line.
    if (!(targetLine >= 4 || (targetLine == 3 && shape == 1 && originLine == 2)))
        return false;
    // A blocker on the move point itself leaves no running shape (and no direction from it).
    board.Touch(target);
    if (!board.IsEmpty(target))
        return false;
    int xl = 0, yl = 0, wl = 0, xr = 0, yr = 0, wr = 0;
    // If a side has no blocker the move stands at once, without the angle, backing and turn tests
    // below.
    if (!FindEscapeBlocker(board, frame, opponent, LEFT_START[shape], false, xl, yl, wl) ||
        !FindEscapeBlocker(board, frame, opponent, RIGHT_START[shape], true, xr, yr, wr))
    {
        move = target;
        return true;
    }
    // The way is already open from where the runner stands, so this shape isn't needed.
    if (wl + wr >= OPEN_ANGLE)
        return false;
    // The move must open the way. For the jump with blockers at (2, 2) and (2, -2), the sum seen
    // from the origin is 12 + 12 = 24, but from (2, 0) it is 24 + 24 = 48, which passes.
    if (EscapeAngle(xl - dx, yl - dy) + EscapeAngle(xr - dx, yr - dy) < OPEN_ANGLE)
        return false;
    if (shape == 2)
    {
        const bool backed = (frame.Contains(-1, 1) && board.GetColour(frame.PointAt(-1, 1)) == runner) ||
                            (frame.Contains(1, -1) && board.GetColour(frame.PointAt(1, -1)) == runner);
        if (!backed)
            return false;
    }
    // Only the runner steps diagonally, and towards the side whose blocker leaves the wider
    // direction; a frame of the opposite orientation covers the other side.
    if (shape == 1 && (toPlay != runner || wr > wl))
        return false;
    move = target;
    left = frame.PointAt(xl, yl);
    right = frame.PointAt(xr, yr);
    return true;
}

EscapeSearch::EscapeSearch(MivoBoard& board, SearchDisplay* display, int displayFlags)
    : PNBoardSearch(board, ESCAPE_SEARCH, NODE_COUNT, TABLE_SIZE, display, displayFlags)
{
}

EscapeSearch::~EscapeSearch() = default;

// Resets the targets, the runner and the touched points, so one object can be asked again. If p
// holds no stone the runner defaults to Black and no frames are found.
SearchValue EscapeSearch::SearchEscape(int p, CellList* moves, PositionPattern* region, Node record)
{
    MivoBoard& board = Board();
    SearchTimer timer(*this);
    m_targets.SetSingle(static_cast<uint32_t>(p));
    m_runner = board.IsOnBoard(p) && board.IsOccupied(p) ? board.GetColour(p) : BLACK;
    board.ClearTouched();
    CellList line;
    SearchValue result = 0;
    {
        ObserverSilenceGuard quiet(board);
        result = RunRefusingKo(line, record);
    }
    // The touched area covers the whole run, which is why it is cleared before the search and read
    // only after it.
    if (region)
        *region = PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), board.CollectTouchedArea());
    if (moves)
        moves->CopyFrom(line);
    // The search value is from the side to move, so it is negated for White to read from Black's
    // side.
    return board.GetToPlay() == WHITE ? -result : result;
}

// Expects a value from Black's side and compares the winner with m_runner, so it must be called
// before another SearchEscape changes the runner.
int EscapeSearch::StatusOf(SearchValue v) const
{
    if (v > -ACCEPT_ANY_PROOF && v < ACCEPT_ANY_PROOF)
        return STATUS_UNKNOWN;
    const int winner = v >= 0 ? BLACK : WHITE;
    if (winner == m_runner)
        return IsKoValue(v) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
    return IsKoValue(v) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
}

void EscapeSearch::GenerateMoves(CellList& moves, int depth)
{
    (void)depth;
    GenerateMoveList(moves);
}

void EscapeSearch::GenerateMoveList(CellList& moves)
{
    moves.Clear();
    MivoBoard& board = Board();
    MoveList list;
    EscapeGenerator generator(board, board.GetToPlay(), list);
    if (!m_targets.IsEmpty())
        generator.Run(board, static_cast<int>(m_targets.First()));
    list.GetBestMoves(moves, 1, MoveList::CAPACITY, GetParam(EscapeWeights::EscapeMinGenValue));
}

// Scores from the side to move. Decided positions return before the proof numbers are written, so
// proof, disproof and koColours are set only with a result of 0.
SearchValue EscapeSearch::Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                                   uint32_t* bestMove)
{
    (void)index;
    CountEvaluation();
    if (bestMove)
        *bestMove = NO_MOVE;
    MivoBoard& board = Board();
    const int toPlay = board.GetToPlay();
    const bool runnerToPlay = toPlay == m_runner;
    bool qualified = false;
    bool narrow = false; // some frame is closed below 36
    bool open = false;   // some frame is open beyond 48
    bool free = false;   // some frame has no blocker on a side
    if (!m_targets.IsEmpty())
    {
        CellList frames;
        EscapeFrames(board, static_cast<int>(m_targets.First()), frames);
        for (uint32_t word : frames)
        {
            const int distance = OpenSpaceDistance(board, SymmetryFrame(word), Opponent(m_runner));
            if (distance < 0)
                continue;
            qualified = true;
            // The flags gather over all qualifying frames. A sum from 36 to 48 sets neither narrow
            // nor open and leaves the decision to the search.
            narrow |= distance < 36;
            open |= distance > OPEN_ANGLE;
            free |= distance >= NO_BLOCKER_DISTANCE;
        }
    }
    // Subtracting the depth makes a quicker win score higher.
    SearchValue won = OUTRIGHT_BASE - depth;
    const int k = board.KoThreatCount();
    // One ko threat costs 3 * 256 = 768, which ranks such a win below the same win without ko.
    if (k != 0)
        won -= (k + 2) * 256;
    if (runnerToPlay && open)
        return won;
    // This comes before the test for a free frame, so a single narrow frame is enough for the
    // container to win even when another frame is free.
    if (!runnerToPlay && (!qualified || narrow))
        return won;
    if (free)
        return runnerToPlay ? won : -won;
    CellList moves;
    // A side left without any candidate move has lost.
    GenerateMoveList(moves);
    if (moves.IsEmpty())
        return -won;
    int p = 1, d = 1;
    InitialProofNumbers(depth, flag, &p, &d);
    if (proof)
        *proof = p;
    if (disproof)
        *disproof = d;
    if (koColours)
        *koColours = 0;
    return 0;
}

void EscapeSearch::InitialProofNumbers(int depth, bool flag, int* proof, int* disproof) const
{
    // The width goes to one number and 1 to the other, depending on flag. With a width of 20 and
    // depth terms of 3, flag gives 23 and 4, and without it 4 and 23.
    const double width = static_cast<int>(GetParam(EscapeWeights::EscapePNWidth) * 20);
    const double pnDepth = GetParam(EscapeWeights::EscapePNDepth) * depth;
    const double dnDepth = GetParam(EscapeWeights::EscapeDNDepth) * depth;
    if (flag)
    {
        *proof = static_cast<int>(pnDepth + width);
        *disproof = static_cast<int>(dnDepth + 1);
    }
    else
    {
        *proof = static_cast<int>(pnDepth + 1);
        *disproof = static_cast<int>(dnDepth + width);
    }
}

bool EscapeSearch::Execute(uint32_t move)
{
    if (!PNBoardSearch::Execute(move))
        return false;
    // Done only after the base accepted the move, so a refused move leaves the targets alone.
    if (MoveColour(move) == m_runner)
        m_targets.Prepend(static_cast<uint32_t>(MovePoint(move)));
    return true;
}

void EscapeSearch::Undo()
{
    PNBoardSearch::Undo();
    // After the base has undone the move, the colour to play is the one that made it. Keeping at
    // least one entry protects the stone the question was asked about.
    if (Board().GetToPlay() == m_runner && m_targets.HasAtLeast(2))
        m_targets.PopFront();
}

int EscapeSearch::NodeLimit(int effort) const
{
    (void)effort;
    return 0;
}

int EscapeSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    (void)board, (void)targets;
    return m_runner;
}
