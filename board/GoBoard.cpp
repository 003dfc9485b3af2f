// GoBoard: construction, reset, observers, stone primitives and the queries.
#include "board/GoBoard.h"

#include <algorithm>
#include <cstring>

#include "board/BoardContext.h"
#include "foundation/Failure.h"

namespace {

// Builds and resets the board and answers questions about its stones, blocks and liberties without
// playing a move. A stone's point leads through m_blockIndex to its block record, which holds the
// stone count, the anchor and a liberty list in the pool; the stones of a block form a ring
// through m_nextStone. Most block queries either read that list or walk that ring, and the
// neighbour masks supply the points next to a stone. The constructor ends in Init, which can be
// called again for a new game. The guards at the end play a trial move and take it back in their
// destructors.
constexpr int INITIAL_BLOCKS = 500;
// A block's first liberty area: one cache line, so that a list of up to 16 liberties is read
// and edited on one line.
constexpr int LIBERTY_AREA = 16;
constexpr int TRAIL_WORDS = 15000;
// Init takes 16 words for each block record from the pool, so the first 500 records use 8000 words
// before any move is played.
constexpr int POOL_WORDS = 160000;
constexpr int UNDO_WORDS = 12000;
// First room of each change-list store: a few hundred moves' lists.
constexpr int CHANGE_WORDS = 8 * POINT_ARRAY_SIZE;
// The 4 in the to-play bits is neither colour, since these are 1 and 2. MoveRecord also returns
// this word for an index outside the record.
constexpr uint32_t RESET_ENTRY = NO_MOVE | (4u << GoBoard::RECORD_TO_PLAY_SHIFT);

// Clamps only the size and leaves the other settings alone: 1 becomes 2, and a size above
// MAX_BOARD_SIZE becomes MAX_BOARD_SIZE. The constructor needs this before its body runs, because
// BaseBoard is built from the size.
GameSettings ValidSettings(const GameSettings& settings)
{
    GameSettings s = settings;
    if (s.size < 2 || s.size > MAX_BOARD_SIZE)
    {
        ReportFailure(false, "GoBoard::Init", __FILE__, __LINE__);
        s.size = s.size < 2 ? 2 : MAX_BOARD_SIZE;
    }
    return s;
}

template <typename T>
void Unregister(std::vector<T*>& list, T* item)
{
    // Erasing keeps the order of the remaining observers, which is the order they are called in.
    // An item that is not in the list changes nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// The pool is built on the trail, so m_trail must stay declared before m_pool in the class. The
// Init call here reaches GoBoard's own OnReset and not an override, as the derived part does not
// exist yet; a derived class must do its first set-up itself.
GoBoard::GoBoard(const GameSettings& settings)
    : BaseBoard(ValidSettings(settings).size),
      m_settings(ValidSettings(settings)),
      m_trail(TRAIL_WORDS),
      m_pool(POOL_WORDS, m_trail),
      m_blocks(new BlockRecord[INITIAL_BLOCKS]()),
      m_blockCapacity(INITIAL_BLOCKS),
      m_moveRecord(INITIAL_BLOCKS, RESET_ENTRY),
      m_changeRanges(INITIAL_BLOCKS, ChangeRange{0, 0, 0, 0}),
      m_changedPointWords(CHANGE_WORDS),
      m_changedBlockWords(CHANGE_WORDS),
      m_changeCapacity(CHANGE_WORDS),
      m_undo(UNDO_WORDS)
{
    m_couponState.value = m_settings.coupons.first;
    // Init leaves marks and stamps as they are, so they get their first values here. Zero marks no
    // point, because the generation starts at 1.
    std::memset(m_marks, 0, sizeof(m_marks));
    std::memset(m_changeStamps, 0, sizeof(m_changeStamps));
    Init(settings);
}

GoBoard::~GoBoard() = default;

void GoBoard::Init(const GameSettings& requested)
{
    m_settings = ValidSettings(requested);
    m_size = m_settings.size;
    SetCurrentBoardSize(m_size);
    GoBoardConst::Ensure(m_size);
    m_geometry = &GoBoardConst::Get(m_size);
    m_undoTop = 0;
    m_toPlay = BLACK;
    m_hash = HashCode();
    m_stoneHash = HashCode();
    m_flips = 0;
    // The start keys, the set of counted keys and the number counted go back to empty together, or
    // positions of the previous game could take part in the repetition test.
    m_moveStartKeys.clear();
    m_earlierKeys.Clear();
    m_countedKeys = 0;
    // Only entry 0 is rewritten. Words of a previous game stay in the higher entries, so
    // m_moveNumber decides how much of the record belongs to this game.
    m_moveRecord[0] = RESET_ENTRY;
    m_changeRanges[0] = ChangeRange{0, 0, 0, 0};
    m_moveNumber = 0;
    m_prisoners[1] = m_prisoners[2] = 0;
    m_couponState = CouponState{m_settings.coupons.first, 0, 0};
    m_captured.Clear();
    m_trail.Clear();
    m_pool.Clear();
    m_trail.Mark();
    m_positionValid = 1;
    m_multiStoneSuicide = m_settings.multiStoneSuicide != 0;
    m_superko = m_settings.superko != 0;
    m_stoneCount[1] = m_stoneCount[2] = 0;
    m_freeKoRetake = m_koThreatMode = m_freePlacement = m_undoingFailedMove = false;
    // 4 means no colour here: no last threat and nobody barred.
    m_lastThreatColour = m_barredColour = 4;
    m_threatCount = 0;
    m_koPoint = NO_MOVE;
    m_koColour = BLACK;
    // Every entry of the array starts off the board, and the loop over onBoardPoints below then
    // opens the real points. Block index 0 means no block; real blocks are numbered from 1, so
    // record 0 stays free of stones.
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        m_state[p] = STATE_OFF_BOARD;
        m_nextStone[p] = 0;
        m_blockIndex[p] = 0;
    }
    m_nextBlockIndex = 1;
    // The areas start on a cache line boundary.
    PoolListData top;
    top.start = m_pool.Top();
    const uintptr_t address = reinterpret_cast<uintptr_t>(m_pool.Begin(top));
    // Skips the words up to the next multiple of 64 bytes. With address % 64 == 16, 48 bytes are
    // left, which is 12 words; an aligned address skips none because of the second % 64.
    m_pool.AllocateUnlogged(static_cast<int>((64 - address % 64) % 64 / sizeof(uint32_t)));
    // Runs over the whole capacity and not just the first 500 records, because m_blocks may have
    // grown and clearing the pool gave up every area. The areas last until the next Init, so their
    // allocation is not logged for undo.
    for (uint32_t b = 0; b < m_blockCapacity; ++b)
    {
        BlockRecord& block = m_blocks[b];
        block.stonesAnchor = 0;
        block.flags = 0;
        block.liberties.count = 0;
        block.liberties.capacity = LIBERTY_AREA;
        block.liberties.start = m_pool.AllocateUnlogged(LIBERTY_AREA);
    }
    m_black.Clear();
    m_white.Clear();
    m_empty.Clear();
    m_masks.Resize(m_size);
    for (const uint16_t* p = m_geometry->onBoardPoints; *p; ++p)
    {
        m_state[*p] = STATE_EMPTY | STATE_NEVER_PLAYED;
        m_empty.Add(*p);
    }
    ClearTouched();
    m_blockObserverFloor = 0;
    // Observers hear of the reset only when the position is complete, since they may read the
    // board while they rebuild. With notification off none of them is called, while OnReset below
    // runs in both cases.
    if (m_notify)
    {
        for (StoneObserver* o : m_stoneObservers)
            o->Reset();
        // Paused block observers are rebuilt when they resume.
        if (!m_blockObserversPaused)
            for (BlockObserver* o : m_blockObservers)
                o->Reset();
        for (MoveObserver* o : m_moveObservers)
            o->OnNewPosition();
        for (BoardObserver* o : m_boardObservers)
            o->Reset();
    }
    OnReset();
}

void GoBoard::ClearTouched()
{
    std::memset(m_touched, 0, sizeof(m_touched));
}

void GoBoard::NewGeneration()
{
    // Raising the generation unmarks all points at once without touching the array. After 255 the
    // byte wraps to 0; the marks are then wiped and counting restarts at 1, otherwise marks left
    // from an earlier generation 1 would count as new.
    if (++m_generation == 0)
    {
        std::memset(m_marks, 0, sizeof(m_marks));
        m_generation = 1;
    }
}

uint32_t GoBoard::MoveRecord(int i) const
{
    // The bound is the vector's size, at least 500 from the start, and not the move number.
    // Callers must stay within MoveNumber() to get moves of this game.
    return i >= 0 && i < static_cast<int>(m_moveRecord.size()) ? m_moveRecord[i] : RESET_ENTRY;
}

// ---- observers

BoardObserver::BoardObserver(GoBoard& board) : m_board(board) { board.m_boardObservers.push_back(this); }
// The destructor uses the board, so the board must outlive its observers. Observers must not be
// created or destroyed inside a callback either, because the board is then looping over the same
// vector.
BoardObserver::~BoardObserver() { Unregister(m_board.m_boardObservers, this); }
MoveObserver::MoveObserver(GoBoard& board) : m_board(board) { board.m_moveObservers.push_back(this); }
MoveObserver::~MoveObserver() { Unregister(m_board.m_moveObservers, this); }
BlockObserver::BlockObserver(GoBoard& board) : m_board(board) { board.m_blockObservers.push_back(this); }
BlockObserver::~BlockObserver() { Unregister(m_board.m_blockObservers, this); }
StoneObserver::StoneObserver(GoBoard& board) : m_board(board) { board.m_stoneObservers.push_back(this); }
StoneObserver::~StoneObserver() { Unregister(m_board.m_stoneObservers, this); }

void GoBoard::ResumeBlockObservers()
{
    m_blockObserversPaused = false;
    RebuildBlockObservers();
}

// Also while notification is off: the trail no longer holds their lists' words, and the pool
// hands those words out again.
void GoBoard::RebuildBlockObservers()
{
    for (BlockObserver* o : m_blockObservers)
        o->Reset();
    // When observers are rebuilt at move 200, the trail can carry their tables back to move 200
    // but not to 199.
    m_blockObserverFloor = m_moveNumber;
}

// ---- stone primitives

void GoBoard::AddStone(int p, int c)
{
    // The point must be empty and c a single colour: the state change below toggles bits and does
    // not test them.
    ++m_stoneCount[c];
    m_empty.Remove(p);
    (c == BLACK ? m_black : m_white).Add(p);
    // Toggles the colour bits and the empty bit together. An empty, never played point holds 4 +
    // 16 = 20; for colour 1 the XOR with 5 gives 17, which is colour 1 with the never-played bit
    // kept. RemoveStone applies the same XOR to return to 20.
    m_state[p] ^= static_cast<uint32_t>(c) | STATE_EMPTY;
    m_masks.AddStone(p, c);
    if (m_notify)
        for (StoneObserver* o : m_stoneObservers)
            o->StoneAdded(p, c);
}

void GoBoard::RemoveStone(int p)
{
    // The colour must be read first, because the XOR below wipes it from the state word.
    int c = static_cast<int>(m_state[p] & STATE_COLOUR);
    --m_stoneCount[c];
    m_empty.Add(p);
    (c == BLACK ? m_black : m_white).Remove(p);
    m_state[p] ^= static_cast<uint32_t>(c) | STATE_EMPTY;
    m_masks.RemoveStone(p, c);
    if (m_notify)
        for (StoneObserver* o : m_stoneObservers)
            o->StoneRemoved(p, c);
}

// ---- block flags

void GoBoard::SetBlockFlags(int p, uint32_t bits)
{
    BlockRecord& block = BlockOf(p);
    // Written through the trail so that undo brings the old flags back. ClearBlockFlags and
    // SetBlockFlagField do the same.
    m_trail.Write(block.flags, block.flags | bits);
}

void GoBoard::ClearBlockFlags(int p, uint32_t bits)
{
    BlockRecord& block = BlockOf(p);
    m_trail.Write(block.flags, block.flags & ~bits);
}

void GoBoard::SetBlockFlagField(int p, uint32_t mask, uint32_t bits)
{
    BlockRecord& block = BlockOf(p);
    // Bits outside the mask are ignored. Flags 1101 with mask 0110 and bits 0011 give 1001 | 0010
    // = 1011.
    m_trail.Write(block.flags, (block.flags & ~mask) | (bits & mask));
}

void GoBoard::ClearAllBlockFlags(uint32_t bits)
{
    // These writes bypass the trail, so undo does not restore the cleared bits by itself. Index 0
    // is left out because it stands for no block.
    for (uint32_t b = 1; b < m_nextBlockIndex; ++b)
        m_blocks[b].flags &= ~bits;
}

PointSet GoBoard::StonesWithBlockFlags(uint32_t bits) const
{
    PointSet set;
    // One matching bit is enough, and since every stone looks up its own block, all stones of a
    // matching block enter the set.
    for (int c = BLACK; c <= WHITE; ++c)
        for (PointSetIterator it(Stones(c)); it.NotDone(); ++it)
            if (BlockOf(*it).flags & bits)
                set.Add(*it);
    return set;
}

// ---- liberties and stones

int GoBoard::TheLiberty(int p) const
{
    const BlockRecord& block = BlockOf(p);
    // Returns the first entry of the list, which is the only liberty just when the block is in
    // atari. With more liberties it is one of them.
    return block.liberties.count > 0 ? static_cast<int>(LibertiesOf(block)[0]) : NO_MOVE;
}

int GoBoard::OtherLiberty(int p, int q) const
{
    const BlockRecord& block = BlockOf(p);
    const uint32_t* libs = LibertiesOf(block);
    // For a block with exactly two liberties, of which q is one, this finds the other. If q is not
    // a liberty, the first entry is returned.
    for (int i = 0; i < block.liberties.count; ++i)
        if (static_cast<int>(libs[i]) != q)
            return static_cast<int>(libs[i]);
    return NO_MOVE;
}

void GoBoard::GetLiberties(int p, CellList& out) const
{
    const BlockRecord& block = BlockOf(p);
    out.Assign(LibertiesOf(block), block.liberties.count);
}

void GoBoard::AddLibertiesToSet(int p, PointSet& set) const
{
    const BlockRecord& block = BlockOf(p);
    const uint32_t* libs = LibertiesOf(block);
    for (int i = 0; i < block.liberties.count; ++i)
        set.Add(static_cast<int>(libs[i]));
}

// Follows the ring from p until it comes back, so p is always the first stone in the list and a
// single stone links to itself. p must be a stone: after Init an empty point links to 0, and a
// walk from there would never return to p. The other ring walks need the same.
void GoBoard::GetStones(int p, CellList& out) const
{
    out.Clear();
    int s = p;
    do
    {
        out.Append(static_cast<uint32_t>(s));
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
}

void GoBoard::AddStonesToSet(int p, PointSet& set) const
{
    int s = p;
    do
    {
        set.Add(s);
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
}

// Stops as soon as n stones are found, so for n of 1 or more the result is the true count capped
// at n.
int GoBoard::StonesWithEmptyNeighbours(int p, int n) const
{
    int count = 0;
    int s = p;
    do
    {
        if (m_masks.HasEmptyNeighbour(s) && ++count >= n)
            return count;
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
    return count;
}

int GoBoard::FirstStoneWithEmptyNeighbour(int p) const
{
    int s = p;
    do
    {
        if (m_masks.HasEmptyNeighbour(s))
            return s;
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
    return NO_MOVE;
}

// ---- neighbour blocks

int GoBoard::NeighbourBlockIndexes(int p, int c, uint32_t* out) const
{
    int count = 0;
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c)); it.NotDone(); ++it)
    {
        uint32_t b = m_blockIndex[*it];
        bool known = false;
        // One block can touch p from several sides and must be reported once. With at most four
        // neighbours a scan of the output is enough.
        for (int i = 0; i < count; ++i)
            known |= out[i] == b;
        if (!known)
            out[count++] = b;
    }
    return count;
}

// Gives the anchors in neighbour order. A null out asks for the count alone.
int GoBoard::NeighbourBlocksMaxLib(int p, int c, int n, int* out) const
{
    uint32_t blocks[4];
    const int blockCount = NeighbourBlockIndexes(p, c, blocks);
    int count = 0;
    for (int i = 0; i < blockCount; ++i)
    {
        const BlockRecord& block = m_blocks[blocks[i]];
        if (block.liberties.count > n)
            continue;
        if (out)
            out[count] = block.Anchor();
        ++count;
    }
    // The closing 0 is no board point, so it can end the list. Four anchors and the 0 are why
    // callers pass room for 5.
    if (out)
        out[count] = 0;
    return count;
}

int GoBoard::NeighbourBlocks(int p, int c, int* out) const
{
    // No block can have as many liberties as the array has points, so this bound filters nothing.
    return NeighbourBlocksMaxLib(p, c, POINT_ARRAY_SIZE, out);
}

int GoBoard::NumNeighbourBlocks(int p, int c) const
{
    return NeighbourBlocksMaxLib(p, c, POINT_ARRAY_SIZE, nullptr);
}

int GoBoard::NumNeighbourBlocksMaxLib(int p, int c, int n) const
{
    return NeighbourBlocksMaxLib(p, c, n, nullptr);
}

int GoBoard::NumNeighbourBlocksWithLiberties(int p, int c, int n) const
{
    int blocks[5];
    int count = NeighbourBlocks(p, c, blocks);
    int result = 0;
    for (int i = 0; i < count; ++i)
        if (NumLibertiesQuiet(blocks[i]) >= n)
            ++result;
    return result;
}

bool GoBoard::HasNeighbourBlockMaxLib(int p, int c, int n) const
{
    return NumNeighbourBlocksMaxLib(p, c, n) > 0;
}

int GoBoard::NeighbourBlockMaxLib(int p, int c, int n) const
{
    int blocks[5];
    return NeighbourBlocksMaxLib(p, c, n, blocks) > 0 ? blocks[0] : NO_MOVE;
}

int GoBoard::NeighbourBlockWithLiberties(int p, int c, int n) const
{
    int blocks[5];
    int count = NeighbourBlocks(p, c, blocks);
    for (int i = 0; i < count; ++i)
        if (NumLibertiesQuiet(blocks[i]) >= n)
            return blocks[i];
    return NO_MOVE;
}

bool NeighbourBlockList::Contains(int anchor) const
{
    for (int i = 0; i < count; ++i)
        if (anchors[i] == anchor)
            return true;
    return false;
}

// Walks the ring of p's block and collects each opponent block that touches it and has at most n
// liberties. p must be a stone, since colour ^ 3 turns 1 into 2 and 2 into 1 but gives no opponent
// for an empty point. Sorting at the end makes the order independent of where in the ring the walk
// began.
void GoBoard::AdjacentBlocksMaxLib(int p, int n, NeighbourBlockList& out) const
{
    out.count = 0;
    const int opp = GetColour(p) ^ 3;
    int s = p;
    do
    {
        for (NibbleIterator it(s, m_masks.DirectNibble(s, opp)); it.NotDone(); ++it)
        {
            const BlockRecord& block = BlockOf(*it);
            if (block.liberties.count > n || out.Contains(block.Anchor()))
                continue;
            // A full list is reported and the search ends with the 100 anchors found so far, still
            // sorted. The count and lookup methods built on this one share that cap.
            if (out.count >= NeighbourBlockList::MAX)
            {
                ReportFailure(false, "GoBoard::AdjacentBlocks", __FILE__, __LINE__);
                std::sort(out.anchors, out.anchors + out.count);
                return;
            }
            out.anchors[out.count++] = block.Anchor();
        }
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
    std::sort(out.anchors, out.anchors + out.count);
}

void GoBoard::AdjacentBlocks(int p, NeighbourBlockList& out) const
{
    AdjacentBlocksMaxLib(p, POINT_ARRAY_SIZE, out);
}

void GoBoard::GetAdjacentBlocksMaxLib(int p, int n, CellList& out) const
{
    NeighbourBlockList list;
    AdjacentBlocksMaxLib(p, n, list);
    out.Assign(list.anchors, list.count);
}

int GoBoard::FirstAdjacentBlockMaxLib(int p, int n) const
{
    NeighbourBlockList list;
    AdjacentBlocksMaxLib(p, n, list);
    // The list is sorted, so this is the smallest anchor and not the block nearest to p.
    return list.count > 0 ? list.anchors[0] : NO_MOVE;
}

int GoBoard::NumAdjacentBlocksMaxLib(int p, int n) const
{
    NeighbourBlockList list;
    AdjacentBlocksMaxLib(p, n, list);
    return list.count;
}

bool GoBoard::HasAdjacentBlockMaxLib(int p, int n) const
{
    return NumAdjacentBlocksMaxLib(p, n) > 0;
}

bool GoBoard::AreAdjacentBlocks(int p, int q) const
{
    const uint32_t target = m_blockIndex[q];
    // The walk covers p's block and looks for stones of q's, so it is cheaper with the smaller
    // block as p. Two stones of one block also give true, because the walk meets that block beside
    // itself.
    const int c = GetColour(q);
    int s = p;
    do
    {
        for (NibbleIterator it(s, m_masks.DirectNibble(s, c)); it.NotDone(); ++it)
            if (m_blockIndex[*it] == target)
                return true;
        s = static_cast<int>(m_nextStone[s]);
    } while (s != p);
    return false;
}

bool GoBoard::IsAdjacentToBlock(int p, int q) const
{
    const uint32_t target = m_blockIndex[q];
    for (NibbleIterator it(p, m_masks.DirectNibble(p, GetColour(q))); it.NotDone(); ++it)
        if (m_blockIndex[*it] == target)
            return true;
    return false;
}

namespace {

// Walks the liberties of the block with fewer liberties and calls found for each shared one
// until it returns false.
template <typename Found>
void ForCommonLiberties(const TrailPool& pool, const PoolListData& a, const PoolListData& b, Found found)
{
    // The same points are found whichever list is walked, but they come in the order of the walked
    // one. With equal counts that is a, so swapping the arguments may change the order.
    const PoolListData& walk = a.count <= b.count ? a : b;
    const PoolListData& other = a.count <= b.count ? b : a;
    for (int i = 0; i < walk.count; ++i)
        if (pool.Contains(other, pool.At(walk, i)) && !found(pool.At(walk, i)))
            return;
}

} // namespace

void GoBoard::CommonLiberties(int p, int q, CellList& out) const
{
    out.Clear();
    ForCommonLiberties(m_pool, BlockOf(p).liberties, BlockOf(q).liberties, [&out](uint32_t lib) {
        out.Append(lib);
        return true;
    });
}

int GoBoard::NumCommonLiberties(int p, int q) const
{
    int n = 0;
    ForCommonLiberties(m_pool, BlockOf(p).liberties, BlockOf(q).liberties, [&n](uint32_t) {
        ++n;
        return true;
    });
    return n;
}

bool GoBoard::HaveCommonLiberty(int p, int q) const
{
    int n = 0;
    ForCommonLiberties(m_pool, BlockOf(p).liberties, BlockOf(q).liberties, [&n](uint32_t) {
        ++n;
        // Returning false ends the walk at the first shared liberty, so n ends as 0 or 1.
        return false;
    });
    return n >= 1;
}

bool GoBoard::HaveTwoCommonLiberties(int p, int q) const
{
    int n = 0;
    ForCommonLiberties(m_pool, BlockOf(p).liberties, BlockOf(q).liberties, [&n](uint32_t) {
        // The walk goes on while fewer than two are found and stops at the second.
        return ++n < 2;
    });
    return n >= 2;
}

void GoBoard::BlocksInSet(const PointSet& set, CellList& out, int maxLiberties) const
{
    // Anchors in increasing order: a block counts when any of its stones lies in the set.
    PointSet stones = PointSet::Union(m_black, m_white);
    stones.Intersect(set);
    PointSet anchors;
    for (PointSetIterator it(stones); it.NotDone(); ++it)
    {
        const BlockRecord& block = BlockOf(*it);
        // The anchor may itself lie outside the given set. Collecting anchors in a point set keeps
        // a block with several stones in the set from being listed twice.
        if (block.liberties.count <= maxLiberties)
            anchors.Add(block.Anchor());
    }
    out.Clear();
    anchors.ToList(out);
}

void GoBoard::AllBlocks(CellList& out) const
{
    BlocksInSet(PointSet::AllPoints(m_size), out);
}

void GoBoard::BlocksWithMaxLiberties(int n, CellList& out) const
{
    BlocksInSet(PointSet::AllPoints(m_size), out, n);
}

// Empty points and numbers off the array are skipped. Anchors come in first-seen order, unlike in
// BlocksInSet. out must not be the same list as points, because it is cleared before points is
// read; this also holds for the other methods here that take a point list.
void GoBoard::BlocksOfPoints(const CellList& points, CellList& out) const
{
    out.Clear();
    for (uint32_t p : points)
        if (p >= 1 && p <= MAX_POINT && IsOccupied(static_cast<int>(p)))
            out.AddIfAbsent(static_cast<uint32_t>(AnchorQuiet(static_cast<int>(p))));
}

PointSet GoBoard::BlockSetOfPoints(const CellList& points) const
{
    PointSet set;
    CellList anchors;
    BlocksOfPoints(points, anchors);
    for (uint32_t anchor : anchors)
        AddStonesToSet(static_cast<int>(anchor), set);
    return set;
}

void GoBoard::GetNeighbourBlocks(int p, int c, CellList& out) const
{
    GetNeighbourBlocksMaxLib(p, c, POINT_ARRAY_SIZE, out);
}

void GoBoard::GetNeighbourBlocksMaxLib(int p, int c, int n, CellList& out) const
{
    int anchors[5];
    int count = NeighbourBlocksMaxLib(p, c, n, anchors);
    out.Assign(anchors, count);
}

void GoBoard::GetNeighbours(int p, int c, CellList& out) const
{
    out.Clear();
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c)); it.NotDone(); ++it)
        out.Append(static_cast<uint32_t>(*it));
}

bool GoBoard::AllNeighbours8Empty(int p) const
{
    // The word has one byte of eight neighbours for each colour c, at bit 8 * c. The mask drops
    // byte 0, so a single neighbour of colour 2, somewhere in bits 16 to 23, already makes this
    // false.
    return (m_masks.Word(p) & 0xFFFFFF00u) == 0;
}

bool GoBoard::HasNoNearbyStone(int p, int c)
{
    Touch(p);
    return NumNeighbours(p, c) == 0 && !HasDiagonal(p, c);
}

// Flood fill over direct neighbours from p, through points whose masked state equals value.
// Passing STATE_EMPTY as both mask and value gives the empty region around p. A start that does
// not match gives an empty set.
PointSet GoBoard::ConnectedArea(int p, uint32_t mask, uint32_t value) const
{
    PointSet area;
    if (p < 1 || p > MAX_POINT || (m_state[p] & mask) != value)
        return area;
    int stack[POINT_ARRAY_SIZE];
    int top = 0;
    area.Add(p);
    stack[top++] = p;
    while (top > 0)
    {
        int q = stack[--top];
        for (const uint16_t* r = m_geometry->neighbours4[q]; *r; ++r)
            if (!area.Contains(*r) && (m_state[*r] & mask) == value)
            {
                // A point joins the area before it is pushed, so it is pushed only once and the
                // stack cannot outgrow the array.
                area.Add(*r);
                stack[top++] = *r;
            }
    }
    return area;
}

PointSet GoBoard::PointsWithStateBits(uint32_t bits) const
{
    PointSet set;
    for (const uint16_t* p = m_geometry->onBoardPoints; *p; ++p)
        if (m_state[*p] & bits)
            set.Add(*p);
    return set;
}

void GoBoard::InteriorOfList(const CellList& points, CellList& out) const
{
    PointSet set;
    set.SetFromList(points);
    out.Clear();
    for (uint32_t p : points)
    {
        if (p < 1 || p > MAX_POINT || !m_geometry->neighbours4[p])
            continue;
        bool inside = true;
        // The neighbour list ends with 0 and holds only on-board points, so a corner needs just
        // its two neighbours in the list. A point listed twice is also reported twice.
        for (const uint16_t* q = m_geometry->neighbours4[p]; *q && inside; ++q)
            inside = set.Contains(*q);
        if (inside)
            out.Append(p);
    }
}

void GoBoard::AdjacentWithStateBits(const CellList& points, uint32_t bits, CellList& out) const
{
    PointSet seen;
    out.Clear();
    for (uint32_t p : points)
    {
        if (p < 1 || p > MAX_POINT || !m_geometry->neighbours4[p])
            continue;
        // The result may contain points of the input list, since only repeats are filtered out.
        for (const uint16_t* q = m_geometry->neighbours4[p]; *q; ++q)
            if ((m_state[*q] & bits) && seen.AddIfAbsent(*q))
                out.Append(*q);
    }
}

void GoBoard::DiagonalsWithStateBits(int p, uint32_t bits, CellList& out) const
{
    out.Clear();
    if (p < 1 || p > MAX_POINT || !m_geometry->diagonals[p])
        return;
    for (const uint16_t* q = m_geometry->diagonals[p]; *q; ++q)
        if (m_state[*q] & bits)
            out.Append(*q);
}

void GoBoard::NeighbourBlocksOfPoints(const CellList& points, int c, CellList& out) const
{
    out.Clear();
    for (uint32_t p : points)
    {
        if (p < 1 || p > MAX_POINT || (m_state[p] & STATE_OFF_BOARD))
            continue;
        for (NibbleIterator it(static_cast<int>(p), m_masks.DirectNibble(static_cast<int>(p), c)); it.NotDone(); ++it)
            out.AddIfAbsent(static_cast<uint32_t>(AnchorQuiet(*it)));
    }
}

PointSet GoBoard::CollectTouchedArea() const
{
    PointSet area;
    for (const uint16_t* p = m_geometry->onBoardPoints; *p; ++p)
    {
        if (!m_touched[*p])
            continue;
        area.Add(*p);
        // Block queries such as NumLiberties touch only the stone they were asked about, yet their
        // answer depends on the whole block, so all its stones join the area. The flags are not
        // cleared here.
        if (IsOccupied(*p))
            AddStonesToSet(*p, area);
    }
    area.GrowOfSize(m_size);
    return area;
}

bool GoBoard::AllBlocksHaveLiberties() const
{
    for (int c = BLACK; c <= WHITE; ++c)
        for (PointSetIterator it(Stones(c)); it.NotDone(); ++it)
            if (BlockOf(*it).liberties.count == 0)
                return false;
    return true;
}

bool GoBoard::IsPlacingHandicap() const
{
    // With a handicap of 3 this holds at 0, 1 and 2 black stones and ends at 3, or as soon as
    // White has a stone. Handicap 0 never gives true.
    return m_stoneCount[WHITE] == 0 && m_stoneCount[BLACK] < m_settings.handicap;
}

// ---- what a move would give

int GoBoard::LibertiesAfterMove(int p, int c, int limit, bool* outCaptures) const
{
    if (outCaptures)
        *outCaptures = false;
    // Adds up three sources: the empty neighbours of p, the liberties of own blocks that p would
    // join, without p itself, and stones of captured blocks that would border the new block. The
    // set keeps a point found through two sources from counting twice. With one empty neighbour,
    // no own block and one captured single stone the result is 1 + 1 = 2.
    PointSet libs;
    int count = 0;
    for (NibbleIterator it(p, m_masks.DirectNibble(p, EMPTY)); it.NotDone(); ++it)
        if (libs.AddIfAbsent(*it))
            ++count;
    uint32_t joined[4];
    const int joinedCount = NeighbourBlockIndexes(p, c, joined);
    for (int j = 0; j < joinedCount; ++j)
    {
        const BlockRecord& block = m_blocks[joined[j]];
        const uint32_t* list = LibertiesOf(block);
        for (int i = 0; i < block.liberties.count; ++i)
            if (static_cast<int>(list[i]) != p && libs.AddIfAbsent(static_cast<int>(list[i])))
                ++count;
        // Beyond the limit the result is only a lower bound, and outCaptures stays false since
        // captures have not been looked at. HasLibertiesAfterMove passes n - 1, so a count of n is
        // enough to stop.
        if (count > limit)
            return count;
    }
    int atari[5];
    // p is a liberty of each opponent block next to it, so a block with one liberty loses its last
    // one.
    int atariCount = NeighbourBlocksMaxLib(p, c ^ 3, 1, atari);
    for (int i = 0; i < atariCount; ++i)
    {
        if (outCaptures)
            *outCaptures = true;
        int s = atari[i];
        do
        {
            // A captured stone's point becomes a liberty only if it touches p or one of the joined
            // blocks; the rest of a large captured block does not count.
            bool adjacent = IsDirectDirection(p - s);
            for (NibbleIterator it(s, m_masks.DirectNibble(s, c)); it.NotDone(); ++it)
                for (int j = 0; j < joinedCount; ++j)
                    adjacent |= m_blockIndex[*it] == joined[j];
            if (adjacent && libs.AddIfAbsent(s))
                ++count;
            s = static_cast<int>(m_nextStone[s]);
        } while (s != atari[i]);
    }
    return count;
}

bool GoBoard::IsNotSelfAtari(int p, int c) const
{
    // Two empty neighbours remain liberties after the move, so the full count can be skipped.
    // Otherwise a limit of 1 lets the count stop at two.
    if (IsEmpty(p) && m_masks.NumNeighbours(p, EMPTY) >= 2)
        return true;
    return LibertiesAfterMove(p, c, 1) >= 2;
}

int GoBoard::FindLibertyAfterMove(int p, int c) const
{
    if (m_masks.HasEmptyNeighbour(p))
        return m_masks.FirstEmptyNeighbour(p);
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c)); it.NotDone(); ++it)
    {
        // p is excluded because the new stone fills it.
        int other = OtherLiberty(*it, p);
        if (other != NO_MOVE)
            return other;
    }
    int atari[5];
    if (NeighbourBlocksMaxLib(p, c ^ 3, 1, atari) > 0)
        return atari[0];
    return NO_MOVE;
}

int GoBoard::BlockSizeAfterMove(int p, int c, int limit) const
{
    // Starts at 1 for the new stone and adds each distinct own neighbour block once: blocks of 2
    // and 4 stones give 7. Past the limit it stops early, so a result above the limit is only a
    // lower bound.
    int size = 1;
    uint32_t blocks[4];
    const int blockCount = NeighbourBlockIndexes(p, c, blocks);
    for (int i = 0; i < blockCount; ++i)
    {
        size += m_blocks[blocks[i]].Stones();
        if (size > limit)
            return size;
    }
    return size;
}

// ---- guards

MoveGuard::MoveGuard(GoBoard& board, uint32_t move) : m_board(board)
{
    // The mask drops the to-play bits of a record word, so a word taken from the move record can
    // be passed as it is. NO_MOVE plays nothing and leaves the guard not legal.
    if (MovePoint(move) != NO_MOVE)
        m_legal = board.PlayMove(move & (GoBoard::RECORD_SETUP | GoBoard::RECORD_ERASE | GoBoard::RECORD_KO_POINT | MOVE_MASK));
}

MoveGuard::~MoveGuard()
{
    // Undo takes back the last recorded move, so moves played inside the guard's scope must be
    // undone before it ends. Nested guards do this by themselves, as they are destroyed in reverse
    // order.
    if (m_legal)
        m_board.Undo();
}

BoardMoveGuard::BoardMoveGuard(GoBoard& board, uint32_t move) : m_board(board), m_notify(board.NotifiesObservers())
{
    board.SetNotifyObservers(false);
    if (MovePoint(move) != NO_MOVE)
        m_legal = board.PlayMove(move & (GoBoard::RECORD_SETUP | GoBoard::RECORD_ERASE | GoBoard::RECORD_KO_POINT | MOVE_MASK));
}

BoardMoveGuard::~BoardMoveGuard()
{
    // Undo comes before notification is restored, so that observers who never heard of the move do
    // not hear it taken back. The saved setting is put back, not true, which lets these guards
    // nest.
    if (m_legal)
        m_board.Undo();
    m_board.SetNotifyObservers(m_notify);
}
