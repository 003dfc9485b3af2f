// The quick capture reader and the per-thread block-analysis context.
#include "engine/tactics/BlockAnalysis.h"

#include <atomic>
#include <cstring>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "foundation/Failure.h"

namespace {

// Reads whether a block can be captured by playing moves on the real board and taking them back.
// QuickBlockResult sets up the target, then AttackWithLiberties and DefendAtari alternate through
// TryAttack and DefendMove until the block is caught, gets away or the depth limit is met.
// Positive results mean the block lives and negative ones that it is captured, with the distance
// worked into the number. Questions about blocks share one set of fill buffers, so an answer must
// be copied out before the next question. Moves are logged on a stack, and each successful
// PlayMove needs one UndoMove.
constexpr int LIVES = 1000;
// Must differ from any point or colour pushed on the stack, because UndoMove and RepeatsPosition
// find record starts by looking for it.
constexpr int RECORD_START = -1;
constexpr int MAX_ENEMIES = 64;

std::atomic<int> g_liveContexts{0};
// Created on first use in each thread and deleted only by FreeBlockAnalysisContext, so a thread
// that used it has to call that before it ends.
thread_local BlockAnalysisContext* t_context = nullptr;

} // namespace

struct BlockAnalysisContext::Enemies
{
    int count = 0;
    int points[MAX_ENEMIES];

    // Past the room the enemy is dropped: the reader then misses a capture-out, which can
    // only make it read the block as lost less often.
    void Add(int p)
    {
        if (count < MAX_ENEMIES)
            points[count++] = p;
    }
};

BlockAnalysisContext::BlockAnalysisContext()
{
    ++g_liveContexts;
}

BlockAnalysisContext::~BlockAnalysisContext()
{
    --g_liveContexts;
}

int BlockAnalysisContext::LiveCount()
{
    return g_liveContexts.load();
}

// Makes all marks stale without clearing the array. When the counter wraps to 0 the array is
// really cleared, as marks from long ago could otherwise match again. Generation 0 is skipped
// because it means unmarked.
void BlockAnalysisContext::NewGeneration()
{
    if (++m_generation == 0)
    {
        std::memset(m_marks, 0, sizeof(m_marks));
        m_generation = 1;
    }
}

bool BlockAnalysisContext::IsEmptyPoint(int p) const
{
    return m_board->IsEmpty(p);
}

int BlockAnalysisContext::ColourAt(int p) const
{
    return m_board->GetColour(p);
}

int BlockAnalysisContext::EmptyNeighbours(int p) const
{
    return m_board->Masks().NumNeighbours(p, EMPTY);
}

// Flood fill in which m_fill is both the result and the queue. Liberties use the same marks, so
// one shared by several stones is counted once. The marks stay valid until the next fill, and some
// callers go on using them. Callers should make sure p holds a stone, since an empty p would fill
// the empty region.
int BlockAnalysisContext::Fill(int p, bool withLiberties)
{
    NewGeneration();
    m_fillCount = 0;
    m_libCount = 0;
    const int c = ColourAt(p);
    const NeighbourMasks& masks = m_board->Masks();
    m_fill[m_fillCount++] = p;
    m_marks[p] = m_generation;
    for (int i = 0; i < m_fillCount; ++i)
    {
        const int s = m_fill[i];
        m_board->Touch(s);
        for (NibbleIterator it(s, masks.DirectNibble(s, c)); it.NotDone(); ++it)
            if (m_marks[*it] != m_generation)
            {
                m_marks[*it] = m_generation;
                m_fill[m_fillCount++] = *it;
            }
        if (withLiberties)
            for (NibbleIterator it(s, masks.DirectNibble(s, EMPTY)); it.NotDone(); ++it)
                if (m_marks[*it] != m_generation)
                {
                    m_marks[*it] = m_generation;
                    m_libs[m_libCount++] = *it;
                    m_board->Touch(*it);
                }
    }
    return m_fillCount;
}

int BlockAnalysisContext::LibertyCount(int p)
{
    if (IsEmptyPoint(p))
        return 0;
    const int c = ColourAt(p);
    // A lone stone is answered from its neighbours without a fill. The buffers then still hold the
    // previous block, so m_libs must not be read after this call.
    if (m_board->Masks().DirectNibble(p, c) == 0)
    {
        m_board->Touch(p);
        return EmptyNeighbours(p);
    }
    Fill(p, true);
    return m_libCount;
}

void BlockAnalysisContext::Liberties(int p, CellList& out)
{
    out.Clear();
    if (IsEmptyPoint(p))
        return;
    Fill(p, true);
    for (int i = 0; i < m_libCount; ++i)
        out.Append(static_cast<uint32_t>(m_libs[i]));
}

void BlockAnalysisContext::Stones(int p, CellList& out)
{
    out.Clear();
    if (IsEmptyPoint(p))
        return;
    Fill(p, false);
    for (int i = 0; i < m_fillCount; ++i)
        out.Append(static_cast<uint32_t>(m_fill[i]));
}

int BlockAnalysisContext::FirstLiberty(int p)
{
    if (IsEmptyPoint(p))
        return NO_MOVE;
    // An empty neighbour of p itself is enough, which avoids a fill. For a block in atari it makes
    // no difference which stone is asked, as there is only one liberty to find.
    if (m_board->Masks().HasEmptyNeighbour(p))
        return m_board->Masks().FirstEmptyNeighbour(p);
    Fill(p, true);
    return m_libCount > 0 ? m_libs[0] : NO_MOVE;
}

bool BlockAnalysisContext::IsInAtari(int p)
{
    return !IsEmptyPoint(p) && LibertyCount(p) < 2;
}

bool BlockAnalysisContext::IsSingleStone(int p)
{
    m_board->Touch(p);
    return !IsEmptyPoint(p) && m_board->Masks().DirectNibble(p, ColourAt(p)) == 0;
}

bool BlockAnalysisContext::SameBlock(int p, int q)
{
    if (IsEmptyPoint(p) || IsEmptyPoint(q) || ColourAt(p) != ColourAt(q))
        return false;
    if (p == q)
        return true;
    Fill(p, false);
    // The fill has just marked the block of p, so q belongs to it exactly when it carries the
    // current generation.
    return m_marks[q] == m_generation;
}

void BlockAnalysisContext::AdjacentEnemyStones(int p, CellList& out)
{
    out.Clear();
    if (IsEmptyPoint(p))
        return;
    const int opp = Opponent(ColourAt(p));
    Fill(p, false);
    const NeighbourMasks& masks = m_board->Masks();
    for (int i = 0; i < m_fillCount; ++i)
        for (NibbleIterator it(m_fill[i], masks.DirectNibble(m_fill[i], opp)); it.NotDone(); ++it)
            if (m_marks[*it] != m_generation)
            {
                m_marks[*it] = m_generation;
                out.Append(static_cast<uint32_t>(*it));
            }
}

// Keeps the first listed stone of each block and drops empty points, so later loops handle a block
// once however many of its stones were listed.
void BlockAnalysisContext::ReduceToBlocks(CellList& list)
{
    CellList kept;
    PointSet seen;
    for (uint32_t word : list)
    {
        const int p = static_cast<int>(word);
        if (IsEmptyPoint(p) || seen.Contains(p))
            continue;
        Fill(p, false);
        for (int i = 0; i < m_fillCount; ++i)
            seen.Add(m_fill[i]);
        kept.Append(word);
    }
    list.Clear();
    list.Concat(kept);
}

// ---- moves on the stone arrays

bool BlockAnalysisContext::Push(int word)
{
    if (m_count >= STACK_SIZE)
        return false;
    m_stack[m_count++] = word;
    return true;
}

// Each stone is logged as a point and a colour before it is lifted. On overflow the caller has to
// undo the move.
void BlockAnalysisContext::LiftBlock(int p, int colour, CellList& captured, bool& overflow)
{
    Fill(p, false);
    // Copy out: the fill buffer is reused by the next question.
    int stones[384];
    const int n = m_fillCount;
    std::memcpy(stones, m_fill, sizeof(int) * n);
    for (int i = 0; i < n; ++i)
    {
        if (!Push(stones[i]) || !Push(colour))
        {
            overflow = true;
            return;
        }
        m_board->LiftStone(stones[i], colour);
        captured.Append(static_cast<uint32_t>(stones[i]));
    }
}

// Plays a move with captures and logs it as a start mark, the point and colour, then a pair for
// each captured stone. On false the move has been taken back or was never made, but captured may
// still hold stones, so callers must ignore it then.
bool BlockAnalysisContext::PlayMove(int p, int colour, CellList& captured)
{
    m_board->Touch(p);
    // The room check covers the start mark, point and colour, so the three pushes below can't
    // fail.
    if (!IsEmptyPoint(p) || m_count + 3 > STACK_SIZE)
        return false;
    Push(RECORD_START);
    Push(p);
    Push(colour);
    m_board->PutStone(p, colour);
    const int opp = Opponent(colour);
    const NeighbourMasks& masks = m_board->Masks();
    bool overflow = false;
    int capturedStones = 0;
    for (NibbleIterator it(p, masks.DirectNibble(p, opp)); it.NotDone() && !overflow; ++it)
    {
        const int q = *it;
        // The point may have been emptied since the loop began, when two neighbours belong to the
        // same captured block.
        if (!IsEmptyPoint(q) && ColourAt(q) == opp && LibertyCount(q) == 0)
        {
            const int before = static_cast<int>(captured.Length());
            LiftBlock(q, opp, captured, overflow);
            capturedStones += static_cast<int>(captured.Length()) - before;
        }
    }
    if (overflow)
    {
        UndoMove();
        return false;
    }
    // Suicide is tested after captures are lifted, since a capture can give the new stone its
    // liberty. With an empty neighbour there is nothing to test.
    if (!masks.HasEmptyNeighbour(p))
    {
        if (masks.DirectNibble(p, colour) == 0 || LibertyCount(p) == 0)
        {
            UndoMove();
            return false;
        }
    }
    // A move without a capture has a three-word record, which the repetition walk would reject at
    // once.
    if (capturedStones == 0)
        return true;
    if (RepeatsPosition())
    {
        UndoMove();
        return false;
    }
    return true;
}

bool BlockAnalysisContext::RepeatsPosition()
{
    // Walk the records back, newest first, while each is a move that took exactly one stone
    // (five words); a pair of records that restores every toggled point repeats the position.
    PointSet toggled[2];
    int end = m_count;
    int records = 0;
    while (end > 0)
    {
        const int start = end - 5;
        if (start < 0 || m_stack[start] != RECORD_START)
            return false;
        for (int k = start + 1; k < end; ++k)
            if (m_stack[k] == RECORD_START)
                return false;
        const int move = m_stack[start + 1];
        const int mover = m_stack[start + 2];
        const int taken = m_stack[start + 3];
        const int takenColour = m_stack[start + 4];
        // Colours are 1 and 2 here and index the two sets. In a simple ko one side plays a and
        // takes b, then the other plays b and takes a. After both records each point has been
        // toggled twice, both sets are empty, and the position repeats.
        PointSet& own = toggled[mover - 1];
        own.Contains(move) ? own.Remove(move) : own.Add(move);
        PointSet& other = toggled[takenColour - 1];
        other.Contains(taken) ? other.Remove(taken) : other.Add(taken);
        // Only an even number of records is compared, because the same side must be to move for
        // the position to be the same.
        if (++records % 2 == 0 && toggled[0].IsEmpty() && toggled[1].IsEmpty())
            return true;
        end = start;
    }
    return false;
}

// Takes back the newest record from the top down, so captured stones return first and the played
// stone goes last. Whether the point is empty tells which of the two is being undone.
void BlockAnalysisContext::UndoMove()
{
    while (m_count > 0)
    {
        if (m_stack[m_count - 1] == RECORD_START)
        {
            --m_count;
            return;
        }
        if (m_count < 2)
        {
            MIVOREL_REPORT_FAILURE(false, "BlockAnalysisContext::UndoMove");
            m_count = 0;
            return;
        }
        const int colour = m_stack[--m_count];
        const int p = m_stack[--m_count];
        if (IsEmptyPoint(p))
            m_board->PutStone(p, colour);
        else
            m_board->LiftStone(p, colour);
    }
}

// ---- the reader

void BlockAnalysisContext::CollectEnemies(int target, Enemies& out)
{
    out.count = 0;
    CellList stones;
    AdjacentEnemyStones(target, stones);
    ReduceToBlocks(stones);
    for (uint32_t s : stones)
        if (LibertyCount(static_cast<int>(s)) < 2)
            out.Add(static_cast<int>(s));
}

// Counts enemy stones, not contacts: a stone touching two target stones adds one. The target's
// stones are copied to a set first because the second fill replaces the marks.
int BlockAnalysisContext::StonesNextToTarget(int enemy, int target)
{
    Fill(target, false);
    PointSet targetStones;
    for (int i = 0; i < m_fillCount; ++i)
        targetStones.Add(m_fill[i]);
    Fill(enemy, false);
    int count = 0;
    const NeighbourMasks& masks = m_board->Masks();
    for (int i = 0; i < m_fillCount; ++i)
    {
        bool next = false;
        for (NibbleIterator it(m_fill[i], masks.DirectNibble(m_fill[i], m_defender)); it.NotDone(); ++it)
            next |= targetStones.Contains(*it);
        count += next ? 1 : 0;
    }
    return count;
}

// Returns 0 for an empty point, a positive number if the block lives and a negative one if it can
// be taken. Three liberties count as living without further reading. The target and both colours
// are kept in members that the helpers read.
int BlockAnalysisContext::QuickBlockResult(int p, int toMove, CellList& moves)
{
    moves.Clear();
    m_board->Touch(p);
    if (IsEmptyPoint(p))
        return 0;
    m_defender = ColourAt(p);
    m_attacker = Opponent(m_defender);
    m_target = p;
    const int n = Fill(p, true) > 0 ? m_libCount : 0;
    if (n >= 3)
        return LIVES;
    const int lib1 = n > 0 ? m_libs[0] : NO_MOVE;
    const int lib2 = n > 1 ? m_libs[1] : NO_MOVE;
    Enemies enemies;
    CollectEnemies(p, enemies);
    if (toMove == m_attacker)
    {
        if (n == 1 && IsSingleStone(p))
        {
            // A snapback: taking the stone leaves the taker in atari with more than one stone.
            CellList captured;
            if (PlayMove(lib1, m_attacker, captured))
            {
                Fill(lib1, true);
                const bool snapback = m_libCount == 1 && m_fillCount > 1;
                UndoMove();
                if (snapback)
                    return LIVES;
            }
        }
        return AttackWithLiberties(0, n, lib1, lib2, enemies, moves);
    }
    if (n == 2)
    {
        PointSet candidates;
        CellList order;
        // Order matters because the first candidate that works is returned. Liberties of adjacent
        // enemy blocks with fewer than three come first, then the block's own liberties, then the
        // empty points around those.
        auto add = [&](int q) {
            if (q != NO_MOVE && IsEmptyPoint(q) && candidates.AddIfAbsent(q))
                order.Append(static_cast<uint32_t>(q));
        };
        CellList stones;
        AdjacentEnemyStones(p, stones);
        ReduceToBlocks(stones);
        for (uint32_t s : stones)
            if (LibertyCount(static_cast<int>(s)) < 3)
            {
                CellList libs;
                Liberties(static_cast<int>(s), libs);
                for (uint32_t l : libs)
                    add(static_cast<int>(l));
            }
        add(lib1);
        add(lib2);
        for (int lib : {lib1, lib2})
            for (NibbleIterator it(lib, m_board->Masks().DirectNibble(lib, EMPTY)); it.NotDone(); ++it)
                add(*it);
        const int defender = m_defender;
        for (uint32_t q : order)
        {
            CellList captured;
            if (!PlayMove(static_cast<int>(q), defender, captured))
                continue;
            CellList replies;
            // Reads the attack on the same point with the other side to move. That call goes
            // straight into the attack branch, so it nests only one level deep.
            const int r = QuickBlockResult(p, Opponent(defender), replies);
            UndoMove();
            if (r > 0)
            {
                moves.SetSingle(q);
                return LIVES;
            }
        }
        return -LIVES;
    }
    // Reached with one liberty, where the defender must capture something or extend at once.
    return DefendAtari(0, lib1, enemies, moves);
}

// The attacker is to move. A catch scores depth - 1000 and survival 1000 - depth, so a lower
// number is better for the attacker and a quick catch beats a slow one: -997 at depth 3 against
// -995 at depth 5.
int BlockAnalysisContext::AttackWithLiberties(int depth, int n, int lib1, int lib2, const Enemies& enemies,
                                              CellList& moves)
{
    moves.Clear();
    if (n == 1)
    {
        moves.SetSingle(static_cast<uint32_t>(lib1));
        return depth - LIVES;
    }
    // A line still open at the depth limit counts as living, so the reader claims a capture only
    // when it has read one to the end.
    if (n != 2 || depth >= MAX_DEPTH)
        return LIVES - depth;
    if (EmptyNeighbours(lib1) < EmptyNeighbours(lib2))
        std::swap(lib1, lib2);
    // With three empty neighbours the fourth must be the target. The new stone therefore captures
    // nothing and isn't in atari, so the enemy list passes on unchanged and the other liberty
    // needn't be tried.
    if (EmptyNeighbours(lib1) == 3 && !IsDirectDirection(lib2 - lib1))
    {
        // A ladder step into open space: the stone cannot be refused there.
        CellList captured;
        if (!PlayMove(lib1, m_attacker, captured))
            return LIVES - depth;
        const int r = DefendAtari(depth + 1, lib2, enemies, moves);
        moves.Prepend(static_cast<uint32_t>(lib1));
        UndoMove();
        return r;
    }
    // A first enemy block whose last liberty is also a liberty of the target gets that point tried
    // first.
    if (enemies.count > 0 && FirstLiberty(enemies.points[0]) == lib2)
        std::swap(lib1, lib2);
    // A catch here is returned without trying the other liberty, so the order above also decides
    // which line is reported.
    const int first = TryAttack(depth, lib1, lib1, lib2, enemies, moves);
    if (first < 0)
        return first;
    CellList second;
    const int other = TryAttack(depth, lib2, lib1, lib2, enemies, second);
    if (other < first)
    {
        moves.Clear();
        moves.Concat(second);
        return other;
    }
    return first;
}

// Plays one of the two liberties and lets the defender answer at the other. A move that can't be
// played counts as survival for the block.
int BlockAnalysisContext::TryAttack(int depth, int m, int lib1, int lib2, const Enemies& enemies, CellList& moves)
{
    moves.Clear();
    CellList captured;
    if (!PlayMove(m, m_attacker, captured))
        return LIVES - depth;
    Enemies next;
    if (LibertyCount(m) < 2)
        next.Add(m);
    Fill(m, false);
    PointSet atM;
    for (int i = 0; i < m_fillCount; ++i)
        atM.Add(m_fill[i]);
    for (int i = 0; i < enemies.count; ++i)
    {
        const int e = enemies.points[i];
        // Blocks now joined to the new stone are covered by the check on m, and captured ones are
        // gone. The set is needed because the liberty counts in this loop may refill the buffers.
        if (atM.Contains(e) || IsEmptyPoint(e))
            continue;
        // Liberties are recounted only after a capture, since lifting stones may have freed a
        // block from atari.
        if (!captured.IsEmpty() && LibertyCount(e) >= 2)
            continue;
        next.Add(e);
    }
    int r;
    Fill(m_target, true);
    const int left = m_libCount;
    if (left != 1)
        r = left == 0 ? depth + 1 - LIVES : LIVES - depth - 1;
    else
        r = DefendAtari(depth + 1, m == lib1 ? lib2 : lib1, next, moves);
    moves.Prepend(static_cast<uint32_t>(m));
    UndoMove();
    return r;
}

// The defender is in atari with one liberty, lib. Captures are tried in list order and the first
// that lives is returned. If none does, the slowest loss is kept: -995 is preferred to -997, and
// on a tie the capture wins over the extension.
int BlockAnalysisContext::DefendAtari(int depth, int lib, const Enemies& enemies, CellList& moves)
{
    moves.Clear();
    bool haveCapture = false;
    int bestCapture = -LIVES - 1;
    CellList captureMoves;
    for (int i = 0; i < enemies.count; ++i)
    {
        const int e = enemies.points[i];
        // Tested again because the list was gathered earlier, and a listed block may have changed
        // since.
        if (IsEmptyPoint(e) || ColourAt(e) != m_attacker || LibertyCount(e) != 1)
            continue;
        const int c = FirstLiberty(e);
        // Capturing a block with at least three stones against the target counts as living without
        // further reading.
        if (StonesNextToTarget(e, m_target) >= 3)
        {
            moves.SetSingle(static_cast<uint32_t>(c));
            return LIVES - depth;
        }
        // Capturing at the target's own liberty is the same move as the extension, which is read
        // after this loop.
        if (c == lib)
            continue;
        CellList tried;
        const int r = DefendMove(depth, c, lib, tried);
        if (r > 0)
        {
            moves.Concat(tried);
            return r;
        }
        if (!haveCapture || r > bestCapture)
        {
            haveCapture = true;
            bestCapture = r;
            captureMoves.Clear();
            captureMoves.Concat(tried);
        }
    }
    CellList extension;
    const int extend = DefendMove(depth, lib, lib, extension);
    if (haveCapture && bestCapture >= extend)
    {
        moves.Concat(captureMoves);
        return bestCapture;
    }
    moves.Concat(extension);
    return extend;
}

int BlockAnalysisContext::DefendMove(int depth, int m, int lib, CellList& moves)
{
    moves.Clear();
    CellList captured;
    // A move that isn't allowed scores as an immediate loss, so another defence is preferred where
    // one exists.
    if (!PlayMove(m, m_defender, captured))
        return depth - LIVES;
    // Extending at the liberty joins the own blocks next to it: the block read from here on
    // is the one on the board, so the joined stones, their liberties and their adjacent
    // enemies come with it.
    (void)lib;
    Fill(m_target, true);
    const int n = m_libCount;
    // The liberties must be taken out of the buffer before CollectEnemies runs, because its fills
    // overwrite m_libs.
    const int first = n > 0 ? m_libs[0] : NO_MOVE;
    const int second = n > 1 ? m_libs[1] : NO_MOVE;
    Enemies enemies;
    CollectEnemies(m_target, enemies);
    // More than two liberties are passed as 3. The attack only tells one, two and other counts
    // apart, so this ends the line as living.
    const int r = AttackWithLiberties(depth + 1, n > 2 ? 3 : n, first, second, enemies, moves);
    moves.Prepend(static_cast<uint32_t>(m));
    UndoMove();
    return r;
}

// ---- the thread's context

BlockAnalysisContext& GetBlockAnalysisContext(GoBoard& board)
{
    if (t_context == nullptr)
        t_context = new BlockAnalysisContext();
    t_context->SetBoard(board);
    return *t_context;
}

// May be called when the thread has no context, as deleting a null pointer does nothing. A later
// request creates a new one.
void FreeBlockAnalysisContext()
{
    delete t_context;
    t_context = nullptr;
}

// An empty point gives 0 and so false. The reading plays on the given board and takes its moves
// back, so no other thread may use that board meanwhile.
bool BlockCanBeCaptured(GoBoard& board, int p, int toMove, CellList& moves)
{
    BlockAnalysisContext& context = GetBlockAnalysisContext(board);
    return context.QuickBlockResult(p, toMove, moves) < 0;
}
