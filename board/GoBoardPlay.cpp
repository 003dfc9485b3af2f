// GoBoard: playing moves, placing and capturing stones, setup stones and erased points.
#include "board/GoBoard.h"

#include <algorithm>
#include <cstring>

#include "foundation/Failure.h"

namespace {

constexpr uint32_t BOUNDARY = 0xFFFFFFFFu; // -1: a move starts
constexpr uint32_t TO_PLAY_FLIPPED = 0xFFFFFFFEu; // -2
constexpr uint32_t THREAT = 0xFFFFFFFAu;    // -6, above the threat count
// More block records than any position can use up in one step (a split makes at most four).
constexpr int BLOCKS_PER_STEP = 5;
// Past this many block records in one game line the board refuses further moves.
constexpr uint32_t MAX_BLOCKS = 1u << 20;

} // namespace

void GoBoard::PushUndo(uint32_t w)
{
    if (m_undoTop >= m_undo.Capacity())
    {
        m_undo.SetCount(m_undoTop);
        m_undo.ReserveGeometric(m_undoTop + 8000);
    }
    m_undo[m_undoTop++] = w;
}

void GoBoard::ReserveUndoSpace()
{
    if (m_undo.Capacity() - m_undoTop < 5000)
    {
        m_undo.SetCount(m_undoTop);
        m_undo.ReserveGeometric(m_undoTop + 8000);
    }
    m_trail.ReserveFree(5000, 8000);
}

bool GoBoard::GrowBlocks()
{
    if (m_nextBlockIndex + BLOCKS_PER_STEP < m_blockCapacity)
        return true;
    uint32_t capacity = m_blockCapacity * 2;
    if (capacity > MAX_BLOCKS)
    {
        ReportFailure(false, "GoBoard::Play", __FILE__, __LINE__);
        return false;
    }
    std::unique_ptr<BlockRecord[]> blocks(new BlockRecord[capacity]());
    for (uint32_t b = 0; b < m_blockCapacity; ++b)
        blocks[b] = m_blocks[b];
    // New records start without a liberty area; their first liberty takes one from the pool.
    m_trail.Relocate(m_blocks.get(), m_blocks.get() + m_blockCapacity, blocks.get());
    m_blocks = std::move(blocks);
    m_blockCapacity = capacity;
    return true;
}

inline void GoBoard::StartChangeLists()
{
    const ChangeRange& previous = m_changeRanges[m_moveNumber - 1];
    m_changeRanges[m_moveNumber] = ChangeRange{previous.pointEnd, previous.pointEnd, previous.blockEnd, previous.blockEnd};
    // A move lists each point and each anchor at most once.
    if (std::max(previous.pointEnd, previous.blockEnd) + POINT_ARRAY_SIZE > m_changeCapacity)
        GrowChangeStores();
    if (++m_changeSerial == 0)
        RestartChangeStamps();
}

void GoBoard::GrowChangeStores()
{
    m_changeCapacity = 2 * m_changeCapacity + POINT_ARRAY_SIZE;
    m_changedPointWords.resize(m_changeCapacity);
    m_changedBlockWords.resize(m_changeCapacity);
}

void GoBoard::RestartChangeStamps()
{
    std::memset(m_changeStamps, 0, sizeof(m_changeStamps));
    m_changeSerial = 1;
}

uint32_t GoBoard::PushMoveRecord(uint32_t move, bool setup, bool erase, bool koEntry)
{
    ReserveUndoSpace();
    PushUndo(BOUNDARY);
    m_moveStartKeys.push_back(KeyWithFlips(m_flips));
    m_trail.Mark();
    m_trail.Log2(&m_hash.first);
    ++m_moveNumber;
    uint32_t word = (move & MOVE_MASK) | (setup ? RECORD_SETUP : 0) | (erase ? RECORD_ERASE : 0) |
                    (koEntry ? RECORD_KO_POINT : 0) | (4u << RECORD_TO_PLAY_SHIFT);
    if (static_cast<size_t>(m_moveNumber) >= m_moveRecord.size())
    {
        size_t size = m_moveRecord.size() * 2;
        m_moveRecord.resize(size, 0);
        m_changeRanges.resize(size, ChangeRange{0, 0, 0, 0});
    }
    m_moveRecord[m_moveNumber] = word;
    if (m_notify)
        StartChangeLists();
    return word;
}

inline void GoBoard::AddChangedBlock(int anchor)
{
    if (m_changeStamps[anchor].block != m_changeSerial)
    {
        m_changeStamps[anchor].block = m_changeSerial;
        m_changedBlockWords[m_changeRanges[m_moveNumber].blockEnd++] = static_cast<uint32_t>(anchor);
    }
}

inline void GoBoard::AddChangedPoint(int p)
{
    if (m_changeStamps[p].point != m_changeSerial)
    {
        m_changeStamps[p].point = m_changeSerial;
        m_changedPointWords[m_changeRanges[m_moveNumber].pointEnd++] = static_cast<uint32_t>(p);
    }
}

void GoBoard::ToggleChangedPoint(int p)
{
    if (m_changeStamps[p].point != m_changeSerial)
    {
        AddChangedPoint(p);
        return;
    }
    // Taken off, the later points close up behind it.
    m_changeStamps[p].point = 0;
    ChangeRange& range = m_changeRanges[m_moveNumber];
    uint32_t* words = m_changedPointWords.data();
    uint32_t i = range.pointStart;
    while (words[i] != static_cast<uint32_t>(p))
        ++i;
    std::memmove(words + i, words + i + 1, (range.pointEnd - i - 1) * sizeof(uint32_t));
    --range.pointEnd;
}

uint32_t GoBoard::NewBlock(int p)
{
    m_trail.Log(m_nextBlockIndex);
    uint32_t b = m_nextBlockIndex++;
    BlockRecord& block = m_blocks[b];
    // A fresh index holds nothing live (indexes come back only through undo), so its record
    // is written without the trail; only its liberty list, which later moves extend, is logged.
    block.stonesAnchor = 1u | (static_cast<uint32_t>(p) << 16);
    block.flags = 0;
    m_trail.Write(block.liberties.count, 0);
    m_trail.Write(m_blockIndex[p], b);
    m_trail.Write(m_nextStone[p], p);
    return b;
}

void GoBoard::PlaceStone(int p, int c)
{
    uint32_t blocks[4];
    const int blockCount = NeighbourBlockIndexes(p, EITHER_COLOUR, blocks);
    for (int i = 0; i < blockCount; ++i)
        m_pool.Exclude(m_blocks[blocks[i]].liberties, static_cast<uint32_t>(p));
    if (m_notify)
    {
        for (int i = 0; i < blockCount; ++i)
            AddChangedBlock(m_blocks[blocks[i]].Anchor());
        // Every placed stone is a changed point, a lone one too: observers read the list as
        // "points whose stone changed during this move".
        AddChangedPoint(p);
    }

    const uint32_t old = m_state[p];
    m_state[p] &= ~STATE_NEVER_PLAYED;
    AddStone(p, c);
    PushUndo(static_cast<uint32_t>(p));
    PushUndo(m_state[p] ^ old);
    m_hash.XorEntry((c - 1) * 380 + p);
    XorStoneKey(p, c);

    const int own = m_masks.DirectNibble(p, c);
    if (own == 0)
    {
        uint32_t b = NewBlock(p);
        for (NibbleIterator it(p, m_masks.DirectNibble(p, EMPTY)); it.NotDone(); ++it)
            m_pool.Append(m_blocks[b].liberties, static_cast<uint32_t>(*it));
        if (m_notify)
            AddChangedBlock(p);
        return;
    }
    NibbleIterator it(p, own);
    const int first = *it;
    ExtendBlock(m_blockIndex[first], first, p);
    for (++it; it.NotDone(); ++it)
        if (m_blockIndex[*it] != m_blockIndex[p])
            JoinBlocks(p, *it);
}

void GoBoard::ExtendBlock(uint32_t b, int q, int p)
{
    BlockRecord& block = m_blocks[b];
    const int c = GetColour(p);
    for (NibbleIterator it(p, m_masks.DirectNibble(p, EMPTY)); it.NotDone(); ++it)
    {
        if (m_masks.NumNeighbours(*it, c) == 1)
            m_pool.Append(block.liberties, static_cast<uint32_t>(*it));
        else
            m_pool.Include(block.liberties, static_cast<uint32_t>(*it));
    }
    m_trail.Write(m_blockIndex[p], b);
    uint32_t stones = (block.stonesAnchor & 0xFFFF) + 1;
    uint32_t anchor = block.stonesAnchor >> 16;
    bool newAnchor = static_cast<uint32_t>(p) < anchor;
    if (newAnchor)
        anchor = static_cast<uint32_t>(p);
    m_trail.Write(block.stonesAnchor, stones | (anchor << 16));
    m_trail.Write(m_nextStone[p], m_nextStone[q]);
    m_trail.Write(m_nextStone[q], static_cast<uint32_t>(p));
    uint32_t flags = block.flags & m_inheritedBlockFlags;
    if (flags != block.flags)
        m_trail.Write(block.flags, flags);
    if (newAnchor && m_notify)
        AddChangedBlock(p);
}

void GoBoard::JoinBlocks(int p, int q)
{
    uint32_t bp = m_blockIndex[p];
    uint32_t bq = m_blockIndex[q];
    uint32_t survivor = m_blocks[bq].Stones() > m_blocks[bp].Stones() ? bq : bp;
    uint32_t other = survivor == bp ? bq : bp;
    BlockRecord& keep = m_blocks[survivor];
    BlockRecord& gone = m_blocks[other];
    if (m_notify)
    {
        AddChangedBlock(keep.Anchor());
        AddChangedBlock(gone.Anchor());
    }
    for (int i = 0; i < gone.liberties.count; ++i)
    {
        // The pool may move while the list grows; read each entry afresh.
        m_pool.Include(keep.liberties, m_pool.At(gone.liberties, i));
    }
    const int start = other == bp ? p : q;
    int s = start;
    do
    {
        m_trail.Write(m_blockIndex[s], survivor);
        s = static_cast<int>(m_nextStone[s]);
    } while (s != start);
    uint32_t np = m_nextStone[p];
    m_trail.Write(m_nextStone[p], m_nextStone[q]);
    m_trail.Write(m_nextStone[q], np);
    uint32_t stones = static_cast<uint32_t>(keep.Stones() + gone.Stones());
    uint32_t anchor = static_cast<uint32_t>(keep.Anchor() < gone.Anchor() ? keep.Anchor() : gone.Anchor());
    m_trail.Write(keep.stonesAnchor, stones | (anchor << 16));
    uint32_t flags = (keep.flags | gone.flags) & m_inheritedBlockFlags;
    if (flags != keep.flags)
        m_trail.Write(keep.flags, flags);
}

void GoBoard::CaptureIfNoLiberties(int p)
{
    BlockRecord& block = BlockOf(p);
    if (block.liberties.count != 0)
        return;
    const int k = GetColour(p);
    m_capturedFlags |= block.flags;
    m_trail.Write(m_prisoners[k ^ 3], m_prisoners[k ^ 3] + block.Stones());
    int s = p;
    do
    {
        int next = static_cast<int>(m_nextStone[s]);
        m_trail.LogWord(&m_nextStone[s]);
        m_trail.LogWord(&m_blockIndex[s]);
        LiftStone(s, k, k ^ 3);
        m_captured.Append(static_cast<uint32_t>(s));
        s = next;
    } while (s != p);
}

void GoBoard::LiftStone(int s, int k, int neighbourColour)
{
    uint32_t blocks[4];
    const int blockCount = NeighbourBlockIndexes(s, neighbourColour, blocks);
    for (int i = 0; i < blockCount; ++i)
        m_pool.Append(m_blocks[blocks[i]].liberties, static_cast<uint32_t>(s));
    if (m_notify)
    {
        for (int i = 0; i < blockCount; ++i)
            AddChangedBlock(m_blocks[blocks[i]].Anchor());
        ToggleChangedPoint(s);
    }
    m_hash.XorEntry((k - 1) * 380 + s);
    XorStoneKey(s, k);
    const uint32_t old = m_state[s];
    RemoveStone(s);
    PushUndo(static_cast<uint32_t>(s));
    PushUndo(m_state[s] ^ old);
}

void GoBoard::SplitAndLift(int p)
{
    const int k = GetColour(p);
    if (BlockOf(p).Stones() > 1)
    {
        // Observers file blocks by anchor: the block that splits is named by its old anchor
        // too, since a piece filed under it may take another anchor and leave none behind.
        if (m_notify)
            AddChangedBlock(BlockOf(p).Anchor());
        NewGeneration();
        Mark(p);
        int stack[POINT_ARRAY_SIZE];
        for (NibbleIterator it(p, m_masks.DirectNibble(p, k)); it.NotDone(); ++it)
        {
            if (IsMarked(*it))
                continue;
            // One piece of the block, connected without p.
            int top = 0;
            int count = 0;
            int pieceStones[POINT_ARRAY_SIZE];
            Mark(*it);
            stack[top++] = *it;
            while (top > 0)
            {
                int s = stack[--top];
                pieceStones[count++] = s;
                for (NibbleIterator n(s, m_masks.DirectNibble(s, k)); n.NotDone(); ++n)
                    if (!IsMarked(*n))
                    {
                        Mark(*n);
                        stack[top++] = *n;
                    }
            }
            uint32_t b = NewBlock(pieceStones[0]);
            BlockRecord& block = m_blocks[b];
            int anchor = pieceStones[0];
            PointSet libs;
            for (int i = 0; i < count; ++i)
            {
                int s = pieceStones[i];
                if (s < anchor)
                    anchor = s;
                m_trail.Write(m_blockIndex[s], b);
                m_trail.Write(m_nextStone[s], pieceStones[(i + 1) % count]);
                for (NibbleIterator n(s, m_masks.DirectNibble(s, EMPTY)); n.NotDone(); ++n)
                    if (libs.AddIfAbsent(*n))
                        m_pool.Append(block.liberties, static_cast<uint32_t>(*n));
            }
            block.stonesAnchor = static_cast<uint32_t>(count) | (static_cast<uint32_t>(anchor) << 16);
            if (m_notify)
                AddChangedBlock(anchor);
        }
        NewBlock(p);
    }
    LiftStone(p, k, EITHER_COLOUR);
}

void GoBoard::NotifyMove(uint32_t word)
{
    if (!m_notify)
        return;
    const ChangeList points = ChangedPoints();
    const ChangeList blocks = ChangedBlocks();
    if (!m_blockObserversPaused)
        for (BlockObserver* o : m_blockObservers)
            o->BlocksChanged(points, blocks);
    for (MoveObserver* o : m_moveObservers)
        o->OnMove(word);
}

void GoBoard::TakeBackRefused()
{
    m_undoingFailedMove = true;
    Undo();
    m_undoingFailedMove = false;
    m_captured.Clear();
}

void GoBoard::RecordThreat(int colour)
{
    PushUndo(static_cast<uint32_t>(m_threatCount));
    PushUndo(THREAT);
    ++m_threatCount;
    m_lastThreatColour = colour;
    m_hash.XorEntry(760 + 3 * m_lastThreatColour + m_threatCount);
}

bool GoBoard::Play(int p, int c)
{
    m_captured.Clear();
    m_moveFlags[0] = m_moveFlags[1] = m_moveFlags[2] = m_moveFlags[3] = m_moveFlags[4] = 0;
    m_capturedFlags = 0;
    if (c != BLACK && c != WHITE)
    {
        ReportFailure(false, "GoBoard::Play", __FILE__, __LINE__);
        return false;
    }
    const int opp = c ^ 3;

    if (IsSpecialMove(p))
    {
        uint32_t word = PushMoveRecord(MakeMove(p, c));
        if (m_koPoint != NO_MOVE)
            m_trail.Write(m_koPoint, NO_MOVE);
        if (p == KO_THREAT_MOVE)
            RecordThreat(opp);
        else if (m_settings.coupons.IsCouponGame() && m_couponState.value >= m_settings.coupons.lowest)
        {
            m_trail.Log3(reinterpret_cast<uint32_t*>(&m_couponState.value));
            TakeCoupon(m_couponState, c, m_settings.coupons);
        }
        if (c == m_toPlay)
        {
            m_toPlay = opp;
            PushUndo(TO_PLAY_FLIPPED);
            ++m_flips;
        }
        NotifyMove(word);
        return true;
    }

    if (p < 1 || p > MAX_POINT || (m_state[p] & STATE_OFF_BOARD))
        return false;
    Touch(p);
    if (!IsEmpty(p) && !m_freePlacement)
        return false;
    if (!GrowBlocks())
        return false;

    uint32_t word = PushMoveRecord(MakeMove(p, c));
    if (!IsEmpty(p))
    {
        m_moveFlags[FLAG_PLACED_OVER_STONE] = 1;
        SplitAndLift(p);
    }
    const bool neverPlayed = (m_state[p] & STATE_NEVER_PLAYED) != 0;
    PlaceStone(p, c);

    m_trail.Log(m_prisoners[c]);
    for (NibbleIterator it(p, m_masks.DirectNibble(p, opp)); it.NotDone(); ++it)
        if (IsOccupied(*it))
            CaptureIfNoLiberties(*it);
    m_moveFlags[FLAG_CAPTURED] = !m_captured.IsEmpty();

    bool refused = false;
    if (!m_masks.HasEmptyNeighbour(p))
    {
        m_trail.Log(m_prisoners[opp]);
        CaptureIfNoLiberties(p);
        if (IsEmpty(p))
        {
            m_moveFlags[FLAG_OWN_BLOCK_REMOVED] = 1;
            // Lifting the stone again took p off the changed points, as for a stone that
            // came and went; but a stone placed over another leaves p changed all the same.
            if (m_moveFlags[FLAG_PLACED_OVER_STONE] && m_notify)
                AddChangedPoint(p);
            if (!m_freePlacement && (!m_multiStoneSuicide || !m_masks.HasEmptyNeighbour(p)))
            {
                m_moveFlags[FLAG_SUICIDE_REFUSED] = 1;
                refused = true;
            }
        }
    }
    if (!refused && m_moveFlags[FLAG_CAPTURED] && !m_positionValid && AllBlocksHaveLiberties())
        m_trail.Write(m_positionValid, 1);
    if (refused || KoOrRepetitionRefuses(p, c, neverPlayed))
    {
        TakeBackRefused();
        return false;
    }
    FinishMove(p, c);
    NotifyMove(word);
    return true;
}

void GoBoard::FinishMove(int p, int c)
{
    const int opp = c ^ 3;
    if (c == m_toPlay)
    {
        m_toPlay = opp;
        PushUndo(TO_PLAY_FLIPPED);
        ++m_flips;
    }
    if (m_koPoint != NO_MOVE)
        m_trail.Write(m_koPoint, NO_MOVE);
    if (m_captured.IsEmpty())
        return;
    const int first = static_cast<int>(m_captured.First());
    if (m_captured.IsSingle() && IsOccupied(p) && NumLibertiesQuiet(p) <= 1 && IsKoShape(p, first))
    {
        m_trail.Write(m_koPoint, first);
        m_trail.Write(m_koColour, opp);
    }
    m_hash.XorEntry(760 + first + m_moveNumber % 64);
}

bool GoBoard::PlayMove(uint32_t word)
{
    const int p = MovePoint(word);
    const int c = MoveColour(word);
    if (word & RECORD_SETUP)
    {
        SetupStone(c, p);
        return true;
    }
    if (word & RECORD_ERASE)
    {
        EraseStone(p);
        return true;
    }
    if (word & RECORD_KO_POINT)
    {
        SetKoPoint(p, c);
        return true;
    }
    return Play(p, c);
}

bool GoBoard::UpdateValidityAfterSetup(bool wasValid, int p, int c)
{
    if (!wasValid)
        return AllBlocksHaveLiberties();
    if (NumLibertiesQuiet(p) == 0)
        return false;
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c ^ 3)); it.NotDone(); ++it)
        if (NumLibertiesQuiet(*it) == 0)
            return false;
    return true;
}

void GoBoard::SetupStone(int c, int p)
{
    if ((c != BLACK && c != WHITE) || p < 1 || p > MAX_POINT || (m_state[p] & STATE_OFF_BOARD))
    {
        ReportFailure(false, "GoBoard::SetupStone", __FILE__, __LINE__);
        return;
    }
    if (!GrowBlocks())
        return;
    uint32_t word = PushMoveRecord(MakeMove(p, c), true);
    Touch(p);
    // As after a move, the flag tells observers that a stone was replaced.
    m_moveFlags[FLAG_PLACED_OVER_STONE] = 0;
    if (GetColour(p) != c)
    {
        if (IsOccupied(p))
        {
            m_moveFlags[FLAG_PLACED_OVER_STONE] = 1;
            SplitAndLift(p);
        }
        PlaceStone(p, c);
        bool valid = UpdateValidityAfterSetup(m_positionValid != 0, p, c);
        if (valid != (m_positionValid != 0))
            m_trail.Write(m_positionValid, valid ? 1 : 0);
    }
    NotifyMove(word);
}

void GoBoard::EraseStone(int p)
{
    if (p < 1 || p > MAX_POINT || (m_state[p] & STATE_OFF_BOARD))
    {
        ReportFailure(false, "GoBoard::EraseStone", __FILE__, __LINE__);
        return;
    }
    if (!GrowBlocks())
        return;
    uint32_t word = PushMoveRecord(MakeMove(p, BLACK), false, true);
    Touch(p);
    // An erased stone can split its block as a stone placed over it does.
    m_moveFlags[FLAG_PLACED_OVER_STONE] = IsOccupied(p) ? 1 : 0;
    if (IsOccupied(p))
    {
        SplitAndLift(p);
        if (!m_positionValid && AllBlocksHaveLiberties())
            m_trail.Write(m_positionValid, 1);
    }
    NotifyMove(word);
}

void GoBoard::SetKoPoint(int p, int c)
{
    uint32_t word = PushMoveRecord(MakeMove(p, c), false, false, true);
    m_trail.Write(m_koPoint, p);
    m_trail.Write(m_koColour, c);
    if (m_notify)
        for (MoveObserver* o : m_moveObservers)
            o->OnMove(word);
}

void GoBoard::SetToPlay(int c)
{
    m_toPlay = c;
    uint32_t& entry = m_moveRecord[m_moveNumber];
    entry = (entry & ~(15u << RECORD_TO_PLAY_SHIFT)) | (static_cast<uint32_t>(c & 15) << RECORD_TO_PLAY_SHIFT);
    if (m_notify)
        for (MoveObserver* o : m_moveObservers)
            o->OnToPlayChanged();
}

bool GoBoard::IsLegal(int p, int c)
{
    m_moveFlags[0] = m_moveFlags[1] = m_moveFlags[2] = m_moveFlags[3] = m_moveFlags[4] = 0;
    m_capturedFlags = 0;
    if (p == PASS_MOVE || p == KO_THREAT_MOVE || p == RESIGN_MOVE)
        return true;
    if (p < 1 || p > MAX_POINT || (c != BLACK && c != WHITE))
        return false;
    Touch(p);
    if (!IsEmpty(p))
        return false;
    if ((m_state[p] & STATE_NEVER_PLAYED) && m_masks.HasEmptyNeighbour(p))
        return true;
    BoardMoveGuard trial(*this, MakeMove(p, c));
    return trial.IsLegal();
}

bool GoBoard::IsKoIllegal(int p)
{
    if (p < 1 || p > MAX_POINT || !IsEmpty(p))
        return false;
    return !IsLegal(p, m_toPlay) && m_moveFlags[FLAG_KO_VIOLATION];
}

bool FindKoIllegalPoints(GoBoard& board, PointSet* out)
{
    bool found = false;
    if (out)
        out->Clear();
    for (const uint16_t* p = GoBoardConst::Get(board.Size()).onBoardPoints; *p; ++p)
    {
        board.Touch(*p);
        if (board.IsKoIllegal(*p))
        {
            found = true;
            if (out)
                out->Add(*p);
        }
    }
    return found;
}
