// The rules board: stones, blocks with liberty lists, captures, suicide, ko and repetition
// under every rules kind, the position hash, a record of the moves and undo through an undo
// stack and a trail. Observers hear about every change.
// A board belongs to one thread at a time, whose current board size must be the board's; that
// thread has run InitBoardThreadModules (the point-set operations read its all-points set).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BaseBoard.h"
#include "board/BoardObservers.h"
#include "board/GameSettings.h"
#include "board/PointSet.h"
#include "board/PositionKeys.h"
#include "board/Trail.h"

// At most this many anchors in the lists of adjacent blocks.
struct NeighbourBlockList
{
    static constexpr int MAX = 100;
    int count = 0;
    int anchors[MAX];
    bool Contains(int anchor) const;
};

// The running state of a coupon game.
struct CouponState
{
    int32_t value = 0;
    int32_t balance = 0;
    int32_t count = 0;
    bool operator==(const CouponState&) const = default;
};

// Takes a coupon for colour c; false when none is left.
bool TakeCoupon(CouponState& state, int c, const CouponSettings& settings);
// The form that keeps its balance outside: adds or subtracts the value itself.
bool TakeCoupon(CouponState& state, int c, const CouponSettings& settings, int32_t& balance);

class GoBoard : public BaseBoard
{
public:
    // State word bits of a point.
    static constexpr uint32_t STATE_COLOUR = 3;
    static constexpr uint32_t STATE_EMPTY = 4;
    static constexpr uint32_t STATE_OFF_BOARD = 8;
    static constexpr uint32_t STATE_NEVER_PLAYED = 16;
    static constexpr uint32_t STATE_ENGINE_BITS = ~uint32_t(31);

    // Move record word flags above the move.
    static constexpr uint32_t RECORD_SETUP = 1u << 12;
    static constexpr uint32_t RECORD_ERASE = 1u << 13;
    static constexpr uint32_t RECORD_KO_POINT = 1u << 14;
    static constexpr int RECORD_TO_PLAY_SHIFT = 15;

    // moveFlags indexes.
    enum
    {
        FLAG_KO_VIOLATION = 0,
        FLAG_SUICIDE_REFUSED = 1,
        FLAG_OWN_BLOCK_REMOVED = 2,
        FLAG_CAPTURED = 3,
        FLAG_PLACED_OVER_STONE = 4 // a stone was placed over a stone (free placement, set-up) or erased
    };

    explicit GoBoard(const GameSettings& settings);
    ~GoBoard() override;
    GoBoard(const GoBoard&) = delete;
    GoBoard& operator=(const GoBoard&) = delete;

    // The empty position of the settings; sets the thread's current board size.
    void Init(const GameSettings& settings);
    virtual void OnReset() {}
    virtual void OnSecondHook() {}

    // ---- moves
    // Plays p (a point or special code) for colour c; false, nothing changed, when illegal.
    bool Play(int p, int c);
    bool PlayMove(uint32_t moveRecordWord);
    // Recorded entries: a setup stone (no captures), an erased point, a ko point.
    void SetupStone(int c, int p);
    void EraseStone(int p);
    void SetKoPoint(int p, int c);
    void SetToPlay(int c);
    bool IsLegal(int p, int c);
    bool IsKoIllegal(int p);
    // Takes back the last recorded move. Requires: MoveNumber() > 0.
    void Undo();
    void SetNotifyObservers(bool notify) { m_notify = notify; }
    // How many moves per second this board plays and takes back (GoBoardSpeed.cpp); 0 unless
    // the board is 19 x 19. Reseeds the program's random generator with 1; the observers hear
    // nothing of it and the position is left as it was.
    int MeasureMoveSpeed();
    bool NotifiesObservers() const { return m_notify; }
    // While a long line is walked (a record opened at its end), the block observers hear of no
    // move and log nothing, so the trail keeps only the board's own words for those moves.
    // Resuming rebuilds them from the position reached. Their tables then hold no undo for the
    // moves below that point: an undo that goes below it rebuilds them again.
    void PauseBlockObservers() { m_blockObserversPaused = true; }
    void ResumeBlockObservers();
    bool BlockObserversPaused() const { return m_blockObserversPaused; }

    // ---- rule switches (the engine's guards set them)
    bool& FreePlacement() { return m_freePlacement; }
    bool& FreeKoRetake() { return m_freeKoRetake; }
    bool& KoThreatMode() { return m_koThreatMode; }
    bool& MultiStoneSuicide() { return m_multiStoneSuicide; }
    bool& Superko() { return m_superko; }
    int& BarredColour() { return m_barredColour; }

    // ---- stone primitives (no blocks, no undo records)
    void AddStone(int p, int c);
    void RemoveStone(int p);
    void PutStone(int p, int c) { m_state[p] ^= static_cast<uint32_t>(c) | STATE_EMPTY; m_masks.AddStone(p, c); }
    void LiftStone(int p, int c) { m_state[p] ^= static_cast<uint32_t>(c) | STATE_EMPTY; m_masks.RemoveStone(p, c); }

    // ---- point state
    int GetColour(int p) const { return static_cast<int>(m_state[p] & STATE_COLOUR); }
    bool IsOccupied(int p) const { return (m_state[p] & STATE_COLOUR) != 0; }
    bool IsEmpty(int p) const { return (m_state[p] & STATE_EMPTY) != 0; }
    bool IsOnBoard(int p) const { return p >= 1 && p <= MAX_POINT && !(m_state[p] & STATE_OFF_BOARD); }
    bool HasColour(int p, int mask) const { return (m_state[p] & static_cast<uint32_t>(mask)) != 0; }
    uint32_t GetStateBits(int p, uint32_t mask) const { return m_state[p] & mask; }
    bool LacksStateBits(int p, uint32_t mask) const { return (m_state[p] & mask) == 0; }
    int ComplementMask(int p) const { return IsEmpty(p) ? 3 : static_cast<int>(m_state[p] & 3) ^ 3; }
    void SetStateBits(int p, uint32_t bits) { m_state[p] |= bits & STATE_ENGINE_BITS; }
    void ClearStateBits(int p, uint32_t bits) { m_state[p] &= ~(bits & STATE_ENGINE_BITS); }
    void ReplaceStateBits(int p, uint32_t mask, uint32_t bits)
    {
        mask &= STATE_ENGINE_BITS;
        m_state[p] = (m_state[p] & ~mask) | (bits & mask);
    }

    // ---- game state
    int GetToPlay() const { return m_toPlay; }
    int MoveNumber() const { return m_moveNumber; }
    const GameSettings& Settings() const { return m_settings; }
    HashCode GetHashCode() const { return m_hash; }
    int Prisoners(int c) const { return m_prisoners[c]; }
    int StoneCount(int c) const { return m_stoneCount[c]; }
    BoardColourSets ColourSets() const { return BoardColourSets{m_black, m_white, m_empty}; }
    const PointSet& Stones(int c) const { return c == BLACK ? m_black : m_white; }
    const PointSet& EmptyPoints() const { return m_empty; }
    bool MoveFlag(int i) const { return m_moveFlags[i] != 0; }
    uint32_t CapturedFlags() const { return m_capturedFlags; }
    const CellList& Captured() const { return m_captured; }
    // What the current move changed. Only moves played while the board notifies keep lists.
    ChangeList ChangedPoints() const
    {
        const ChangeRange& range = m_changeRanges[m_moveNumber];
        return ChangeList{m_changedPointWords.data() + range.pointStart, static_cast<int>(range.pointEnd - range.pointStart)};
    }
    ChangeList ChangedBlocks() const
    {
        const ChangeRange& range = m_changeRanges[m_moveNumber];
        return ChangeList{m_changedBlockWords.data() + range.blockStart, static_cast<int>(range.blockEnd - range.blockStart)};
    }
    int KoPoint() const { return m_koPoint; }
    int KoColour() const { return m_koColour; }
    int ThreatCount() const { return m_threatCount; }
    int LastThreatColour() const { return m_lastThreatColour; }
    bool IsPositionValid() const { return m_positionValid != 0; }
    uint32_t MoveRecord(int i) const;
    bool AllBlocksHaveLiberties() const;
    bool IsPlacingHandicap() const;
    bool IsGameOver(bool twoPasses = false) const;
    uint32_t GetLastMove(int n) const;
    void GetLastMoves(int n, CellList& out) const; // oldest first
    int PassStoneBalance() const;
    void ReplayToObserver(MoveObserver& observer) const;
    CouponState GetCouponState() const { return m_couponState; }
    void SetCoupons(const CouponSettings& coupons);
    bool IsRepetition() const;

    // ---- touched points (read and cleared by the engine)
    uint8_t* Touched() { return m_touched; }
    void Touch(int p) { m_touched[p] = 1; }
    void ClearTouched();
    PointSet CollectTouchedArea() const;

    // ---- blocks; p is a stone of the block
    int Anchor(int p) { Touch(p); return BlockOf(p).Anchor(); }
    int AnchorQuiet(int p) const { return BlockOf(p).Anchor(); }
    bool InSameBlock(int p, int q) const { return m_blockIndex[p] == m_blockIndex[q]; }
    bool IsAnchor(int p) const { return BlockOf(p).Anchor() == p; }
    int NumStones(int p) { Touch(p); return BlockOf(p).Stones(); }
    bool IsSingleStone(int p) { Touch(p); return BlockOf(p).Stones() == 1; }
    bool IsSingleStoneQuiet(int p) const { return BlockOf(p).Stones() == 1; }
    bool HasAtMostTwoStones(int p) { Touch(p); return BlockOf(p).Stones() <= 2; }
    uint32_t BlockFlags(int p) const { return BlockOf(p).flags; }
    bool HasBlockFlags(int p, uint32_t bits) const { return (BlockOf(p).flags & bits) != 0; }
    bool LacksBlockFlags(int p, uint32_t bits) const { return (BlockOf(p).flags & bits) == 0; }
    bool HasAllBlockFlags(int p, uint32_t bits) const { return (BlockOf(p).flags & bits) == bits; }
    void SetBlockFlags(int p, uint32_t bits);
    void ClearBlockFlags(int p, uint32_t bits);
    void SetBlockFlagField(int p, uint32_t mask, uint32_t bits);
    void ClearAllBlockFlags(uint32_t bits);
    PointSet StonesWithBlockFlags(uint32_t bits) const;
    uint32_t& BlockFlagsInUse() { return m_blockFlagsInUse; }
    uint32_t& InheritedBlockFlags() { return m_inheritedBlockFlags; }

    int NumLiberties(int p) { Touch(p); return BlockOf(p).liberties.count; }
    int NumLibertiesQuiet(int p) const { return BlockOf(p).liberties.count; }
    bool HasAtMostLiberties(int p, int n) { return NumLiberties(p) <= n; }
    bool HasAtLeastLiberties(int p, int n) { return NumLiberties(p) >= n; }
    bool InAtari(int p) { return NumLiberties(p) == 1; }
    bool InAtariQuiet(int p) const { return NumLibertiesQuiet(p) == 1; }
    int TheLiberty(int p) const;
    int OtherLiberty(int p, int q) const;
    void GetLiberties(int p, CellList& out) const;
    void AddLibertiesToSet(int p, PointSet& set) const;
    // Calls f(point) for every liberty of the block at p.
    template <typename F>
    void ForEachLiberty(int p, F f) const
    {
        const BlockRecord& block = BlockOf(p);
        const uint32_t* libs = LibertiesOf(block);
        for (int i = 0; i < block.liberties.count; ++i)
            f(static_cast<int>(libs[i]));
    }
    void GetStones(int p, CellList& out) const;
    void AddStonesToSet(int p, PointSet& set) const;
    int StonesWithEmptyNeighbours(int p, int n) const;
    int FirstStoneWithEmptyNeighbour(int p) const;
    int NextStone(int p) const { return static_cast<int>(m_nextStone[p]); }

    // Distinct blocks of colour c among the direct neighbours of p, as anchors.
    int NeighbourBlocks(int p, int c, int* out) const;          // out: room for 5, 0-terminated
    int NeighbourBlocksMaxLib(int p, int c, int n, int* out) const;
    int NumNeighbourBlocks(int p, int c) const;
    int NumNeighbourBlocksMaxLib(int p, int c, int n) const;
    int NumNeighbourBlocksWithLiberties(int p, int c, int n) const; // with at least n
    bool HasNeighbourBlockMaxLib(int p, int c, int n) const;
    int NeighbourBlockMaxLib(int p, int c, int n) const;       // NO_MOVE when none
    int NeighbourBlockWithLiberties(int p, int c, int n) const; // NO_MOVE when none
    // Opponent blocks adjacent to the block at p, anchors in increasing order.
    void AdjacentBlocks(int p, NeighbourBlockList& out) const;
    void AdjacentBlocksMaxLib(int p, int n, NeighbourBlockList& out) const;
    void GetAdjacentBlocksMaxLib(int p, int n, CellList& out) const;
    int FirstAdjacentBlockMaxLib(int p, int n) const; // NO_MOVE when none
    int NumAdjacentBlocksMaxLib(int p, int n) const;
    bool HasAdjacentBlockMaxLib(int p, int n) const;
    bool AreAdjacentBlocks(int p, int q) const;
    bool IsAdjacentToBlock(int p, int q) const; // point p next to the block at q
    void CommonLiberties(int p, int q, CellList& out) const;
    int NumCommonLiberties(int p, int q) const;
    bool HaveCommonLiberty(int p, int q) const;
    bool HaveTwoCommonLiberties(int p, int q) const;
    void AllBlocks(CellList& out) const;
    void BlocksWithMaxLiberties(int n, CellList& out) const;
    void BlocksInSet(const PointSet& set, CellList& out, int maxLiberties = POINT_ARRAY_SIZE) const;
    void BlocksOfPoints(const CellList& points, CellList& out) const;
    PointSet BlockSetOfPoints(const CellList& points) const;
    void GetNeighbourBlocks(int p, int c, CellList& out) const;
    void GetNeighbourBlocksMaxLib(int p, int c, int n, CellList& out) const;

    // ---- neighbourhood counts from the masks
    int NumNeighbours(int p, int c) const { return m_masks.NumNeighbours(p, c); }
    int NumNeighboursAndSelf(int p, int c) const { return NumNeighbours(p, c) + (GetColour(p) == c ? 1 : 0); }
    bool HasEmptyNeighbour(int p) const { return m_masks.HasEmptyNeighbour(p); }
    void GetNeighbours(int p, int c, CellList& out) const;
    void GetEmptyNeighbours(int p, CellList& out) const { GetNeighbours(p, EMPTY, out); }
    int NumNeighbours8(int p, int c) const { return CountBits((m_masks.Word(p) >> (8 * c)) & 255); }
    int NumEmpty8(int p) const { return NumNeighbours8(p, EMPTY); }
    bool AllNeighbours8Empty(int p) const;
    int NumInSquare3x3(int p, int c) const { return NumNeighbours8(p, c) + (GetColour(p) == c ? 1 : 0); }
    int NumDiagonals(int p, int c) const { return m_masks.NumDiagonals(p, c); }
    bool HasDiagonal(int p, int c) const { return m_masks.DiagonalNibble(p, c) != 0; }
    // No stone of colour c among p's direct and diagonal neighbours. Marks p touched.
    bool HasNoNearbyStone(int p, int c);

    // ---- flood fills and point collections over state words
    PointSet ConnectedArea(int p, uint32_t mask, uint32_t value) const;
    PointSet PointsWithStateBits(uint32_t bits) const;
    // The points of the list all of whose on-board neighbours are in the list.
    void InteriorOfList(const CellList& points, CellList& out) const;
    // Points with any of the state bits next to a point of the list, in first-seen order.
    void AdjacentWithStateBits(const CellList& points, uint32_t bits, CellList& out) const;
    void DiagonalsWithStateBits(int p, uint32_t bits, CellList& out) const;
    // Anchors of the blocks of colour c next to any point of the list.
    void NeighbourBlocksOfPoints(const CellList& points, int c, CellList& out) const;

    // ---- what a move would give, without playing it
    int LibertiesAfterMove(int p, int c, int limit, bool* outCaptures = nullptr) const;
    bool HasLibertiesAfterMove(int p, int c, int n) const { return LibertiesAfterMove(p, c, n - 1) >= n; }
    bool IsNotSelfAtari(int p, int c) const;
    int FindLibertyAfterMove(int p, int c) const;
    int BlockSizeAfterMove(int p, int c, int limit) const;

    // ---- ko shapes
    bool IsKoShape(int p, int q);
    bool IsRecaptureTrap(int p);
    bool OnlyRecaptureTraps(int p);

    // Moves per second of play and undo on 19 x 19; 0 on another size.
    int MeasureSpeed();

    // The marks: a point is marked when its byte equals the generation.
    void NewGeneration();
    void Mark(int p) { m_marks[p] = m_generation; }
    bool IsMarked(int p) const { return m_marks[p] == m_generation; }

    Trail& GetTrail() { return m_trail; }
    TrailPool& GetPool() { return m_pool; }

private:
    friend class BoardObserver;
    friend class MoveObserver;
    friend class BlockObserver;
    friend class StoneObserver;

    struct BlockRecord
    {
        uint32_t stonesAnchor; // stones in bits 0-15, anchor in bits 16-31
        uint32_t flags;
        PoolListData liberties;

        int Stones() const { return static_cast<int>(stonesAnchor & 0xFFFF); }
        int Anchor() const { return static_cast<int>(stonesAnchor >> 16); }
    };

    BlockRecord& BlockOf(int p) { return m_blocks[m_blockIndex[p]]; }
    const BlockRecord& BlockOf(int p) const { return m_blocks[m_blockIndex[p]]; }
    const uint32_t* LibertiesOf(const BlockRecord& block) const { return m_pool.Begin(block.liberties); }

    // Distinct block indexes of colour c (or EITHER_COLOUR) next to p, in neighbour order.
    int NeighbourBlockIndexes(int p, int c, uint32_t* out) const; // out: room for 4
    uint32_t PushMoveRecord(uint32_t move, bool setup = false, bool erase = false, bool koEntry = false);
    void ReserveUndoSpace();
    void RebuildBlockObservers();
    void PushUndo(uint32_t w);
    uint32_t NewBlock(int p);
    bool GrowBlocks();
    void PlaceStone(int p, int c);
    void ExtendBlock(uint32_t block, int q, int p);
    void JoinBlocks(int p, int q);
    void CaptureIfNoLiberties(int p);
    // Takes the stone of colour k off s; the distinct neighbour blocks of neighbourColour
    // gain s as a liberty.
    void LiftStone(int s, int k, int neighbourColour);
    void SplitAndLift(int p);
    bool KoOrRepetitionRefuses(int p, int c, bool neverPlayed);
    // The walk down the undo stack that compares the position with the earlier ones.
    bool WalkFindsRepetition() const;
    uint64_t StoneKey() const { return (static_cast<uint64_t>(m_stoneHash.first) << 32) | m_stoneHash.second; }
    void XorStoneKey(int p, int c) { m_stoneHash.XorEntry((c - 1) * 380 + p); }
    // The stones' key with the parity of the colour flips so far: two positions with the same
    // stones get the same key when an even number of flips lies between them.
    static constexpr uint64_t ODD_FLIPS_KEY = 0x5bd1e9955bd1e995ull;
    uint64_t KeyWithFlips(int flips) const { return StoneKey() ^ ((flips & 1) ? ODD_FLIPS_KEY : 0); }
    void RecordThreat(int colour);
    void FinishMove(int p, int c);
    void TakeBackRefused();
    void NotifyMove(uint32_t word);
    void StartChangeLists();
    void GrowChangeStores();
    void RestartChangeStamps();
    void AddChangedBlock(int anchor);
    void AddChangedPoint(int p);
    void ToggleChangedPoint(int p);
    bool UpdateValidityAfterSetup(bool wasValid, int p, int c);

    GameSettings m_settings;
    int m_toPlay = BLACK;
    HashCode m_hash;
    int32_t m_moveNumber = 0;
    int32_t m_prisoners[3] = {0, 0, 0};
    CouponState m_couponState;
    PointSet m_black;
    PointSet m_white;
    PointSet m_empty;
    uint8_t m_moveFlags[5] = {0, 0, 0, 0, 0};
    uint32_t m_capturedFlags = 0;
    CellList m_captured;
    uint8_t m_generation = 1;
    uint8_t m_marks[POINT_ARRAY_SIZE];
    // Kept in the board itself, so that touching a point needs no pointer to be read first.
    uint8_t m_touched[POINT_ARRAY_SIZE];
    int m_stoneCount[3] = {0, 0, 0};
    int32_t m_positionValid = 1;
    std::vector<BoardObserver*> m_boardObservers;
    std::vector<MoveObserver*> m_moveObservers;
    std::vector<BlockObserver*> m_blockObservers;
    std::vector<StoneObserver*> m_stoneObservers;
    bool m_notify = true;
    bool m_blockObserversPaused = false;
    // The move number from which on the block observers' changes are all on the trail.
    int m_blockObserverFloor = 0;
    bool m_multiStoneSuicide = false;
    bool m_freeKoRetake = false;
    bool m_koThreatMode = false;
    bool m_freePlacement = false;
    bool m_superko = false;
    bool m_undoingFailedMove = false;
    int m_lastThreatColour = 4;
    int m_barredColour = 4;
    int m_threatCount = 0;
    int32_t m_koPoint = NO_MOVE;
    int32_t m_koColour = BLACK;
    Trail m_trail;
    TrailPool m_pool;
    uint32_t m_state[POINT_ARRAY_SIZE];
    uint32_t m_nextStone[POINT_ARRAY_SIZE];
    uint32_t m_blockFlagsInUse = 0;
    uint32_t m_inheritedBlockFlags = 0;
    uint32_t m_nextBlockIndex = 1;
    uint32_t m_blockIndex[POINT_ARRAY_SIZE];
    // Block records grow past their first 500 when a long game line needs more; the trail's
    // addresses into them follow.
    std::unique_ptr<BlockRecord[]> m_blocks;
    uint32_t m_blockCapacity = 0;
    // Entry 0 describes the start position, entry i the i-th move; all three grow with the game.
    std::vector<uint32_t> m_moveRecord;
    // The change lists of the moves, stacked move after move: entry i bounds the i-th move's
    // points and anchors in the two word stores. A move starts its lists where the previous
    // one's end, with room for every point, so adding needs no test.
    struct ChangeRange
    {
        uint32_t pointStart, pointEnd, blockStart, blockEnd;
    };
    std::vector<ChangeRange> m_changeRanges;
    std::vector<uint32_t> m_changedPointWords;
    std::vector<uint32_t> m_changedBlockWords;
    uint32_t m_changeCapacity; // the size of each store
    // A point (an anchor) is in the current move's list when its stamp is the move's serial.
    // Byte stamps, a point's two side by side, keep them on few cache lines; the serial
    // starts over, with the stamps cleared, every 255 moves.
    struct ChangeStamps
    {
        uint8_t point;
        uint8_t block;
    };
    uint8_t m_changeSerial = 0;
    ChangeStamps m_changeStamps[POINT_ARRAY_SIZE];
    WordArray m_undo;
    int m_undoTop = 0;
    // For the repetition test under superko: the hash of the stones alone (the position hash
    // also holds captures and threats), the colour flips on the undo stack, and for every
    // recorded move the stones' key at its start with the parity of the flips below it mixed
    // in. The keys of all but the current move are counted in a set, filled when the test
    // first needs them, so that the test looks up one key whatever the game's length and
    // walks the undo stack only on a match.
    HashCode m_stoneHash;
    int m_flips = 0;
    std::vector<uint64_t> m_moveStartKeys;
    mutable PositionKeyCounts m_earlierKeys;
    mutable size_t m_countedKeys = 0;
    const GoBoardConst* m_geometry = nullptr;
};

// Walks the stones of the block at a point.
class StoneIterator
{
public:
    StoneIterator(const GoBoard& board, int p) : m_board(board), m_start(p), m_current(p) {}
    bool NotDone() const { return !m_done; }
    int operator*() const { return m_current; }
    void operator++()
    {
        m_current = m_board.NextStone(m_current);
        m_done = m_current == m_start;
    }

private:
    const GoBoard& m_board;
    int m_start;
    int m_current;
    bool m_done = false;
};

// Scope guards over a board.
class MoveGuard
{
public:
    MoveGuard(GoBoard& board, uint32_t move);
    ~MoveGuard();
    bool IsLegal() const { return m_legal; }
    MoveGuard(const MoveGuard&) = delete;
    MoveGuard& operator=(const MoveGuard&) = delete;

protected:
    GoBoard& m_board;
    bool m_legal = false;
};

// A trial move with observer notification off.
class BoardMoveGuard
{
public:
    BoardMoveGuard(GoBoard& board, uint32_t move);
    ~BoardMoveGuard();
    bool IsLegal() const { return m_legal; }
    BoardMoveGuard(const BoardMoveGuard&) = delete;
    BoardMoveGuard& operator=(const BoardMoveGuard&) = delete;

private:
    GoBoard& m_board;
    bool m_notify;
    bool m_legal = false;
};

class ToPlayGuard
{
public:
    ToPlayGuard(GoBoard& board, int c) : m_board(board), m_saved(board.GetToPlay()) { board.SetToPlay(c); }
    ~ToPlayGuard() { m_board.SetToPlay(m_saved); }
    ToPlayGuard(const ToPlayGuard&) = delete;
    ToPlayGuard& operator=(const ToPlayGuard&) = delete;

private:
    GoBoard& m_board;
    int m_saved;
};

class FreePlacementGuard
{
public:
    FreePlacementGuard(GoBoard& board, bool on) : m_board(board), m_saved(board.FreePlacement()) { board.FreePlacement() = on; }
    ~FreePlacementGuard() { m_board.FreePlacement() = m_saved; }
    FreePlacementGuard(const FreePlacementGuard&) = delete;
    FreePlacementGuard& operator=(const FreePlacementGuard&) = delete;

private:
    GoBoard& m_board;
    bool m_saved;
};

// The points where the board's colour to play may not play because of ko or repetition;
// true when there is one. Marks every on-board point touched.
bool FindKoIllegalPoints(GoBoard& board, PointSet* out);
