// ConnShapeObserver: the shape store specialised to connection shapes. For every recognised
// connection shape it keeps the blocks the shape joins and whether the connection holds:
// 0 inactive, 1 dominated (a larger live shape joins the same blocks and more), 2 in conflict
// (it shares a key point with another live shape of its colour), 3 holding.
#pragma once

#include <cstdint>

#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/ShapeObserver.h"

class ConnShapeObserver : public ShapeObserver
{
public:
    enum State { INACTIVE = 0, DOMINATED = 1, IN_CONFLICT = 2, HOLDING = 3 };

    ConnShapeObserver(GoBoard& board, const PatternObserver& patterns);

    // Runs the update without the setting order and, in the rare case that the order decides
    // something, takes the update back and runs it again with the order.
    void BlocksChanged(const ChangeList& placedPoints, const ChangeList& changedBlocks) override;

    int ConnectionState(int id) { Refresh(); return static_cast<int>(m_states[id]); }
    bool IsHolding(int id) { return ConnectionState(id) == HOLDING; }
    // The anchors of the blocks the shape joins (own colour only).
    const PoolListData& JoinedBlocks(int id) { Refresh(); return m_blockLists[id]; }
    const ConnShape& ConnTemplate(int id) { return static_cast<const ConnShape&>(Template(id)); }
    // The points where the opponent attacks the connection, through the shape's template.
    void KeyPointsOf(int id, CellList& out) { ConnTemplate(id).KeyPoints(TheBoard(), AnchorOf(id), out); }
    // Marks touched the points that reading a protected liberty's key points at p marks: p,
    // and its empty neighbour when it has only one.
    static void TouchKeyPointReads(GoBoard& board, int p);

protected:
    // Reads for callers that have brought the tables up to date: no refresh.
    int StateQuiet(int id) const { return static_cast<int>(m_states[id]); }
    const PoolListData& JoinedQuiet(int id) const { return m_blockLists[id]; }

    void ShapeRefreshed(int id) override;
    void ShapeActivated(int id, bool active) override;
    void DefineShapes(ShapeTable& matcher) override;
    void ResetTables() override;
    // Settles the connection states that the update's changes may have touched.
    void AfterUpdate() override;
    // A connection came into or went out of the holding state; flag is the old state, or 0
    // before and 1 after a change of the joined blocks.
    virtual void ConnectionChanged(int /*id*/, int /*flag*/) {}
    // Whether setting the holding changes of these shapes in another order could end in
    // another result; here ConnectionChanged does nothing, so it cannot.
    virtual bool SettingOrderMatters(const int* /*ids*/, int /*n*/) { return false; }

private:
    // The current anchors of the blocks of the shape's stones, each once; returns the count.
    int CurrentBlocks(int id, uint32_t* anchors);
    int ComputeState(int id);
    bool IsDominated(int id);
    // IsDominated of a shape whose dominance may have changed: computed once per flush.
    bool MemoDominated(int id);
    bool HasTwin(int id);
    bool ComputeDominated(int id);
    bool ComputeTwin(int id);
    // The memo bits of id in the running flush, reset when they belong to an older one.
    uint8_t& Memo(int id);
    // What the update reads of a variant, filled when the kinds are defined: its connection
    // kind, its colour, and for the two-stone kinds the step from the first stone to the
    // second and the key points as steps from the anchor (they stay where the pattern put
    // them; a protected liberty's follow the empty points around it).
    struct VariantInfo
    {
        uint8_t kind = 0;
        uint8_t colour = 0;
        uint8_t keyCount = 0;
        int16_t step = 0;
        int16_t keySteps[ConnShape::MAX_POINTS] = {};
        // The key points' steps modulo 64 as a mask: turned by the anchor, the mask of the
        // key points modulo 64.
        uint64_t keyStepMask = 0;
    };
    const VariantInfo& Info(int id) const { return m_variantInfo[VariantQuiet(id)]; }
    // The state of a live shape that is not dominated: in conflict or holding.
    int ConflictState(int id, const VariantInfo& info);
    void FillVariantInfo(const ShapeTable& matcher, int v);
    int KindOf(int id) const { return Info(id).kind; }
    // The other shapes, active or not, sharing a covered point with id, in the order of its
    // covered points and of the lists at them; returns the count. out has room for capacity
    // ids and four words more.
    int SharingShapes(int id, uint32_t* out, int capacity);
    // Links a shape that has just become active with the active shapes sharing a covered
    // point with it, and unlinks one that has just stopped being active.
    void LinkSharing(int id);
    void UnlinkSharing(int id);
    // Notes the shapes sharing a covered point with id (the ids of the setting order), as
    // SharingShapes gives them; id must be noted already.
    void NoteSharing(int id);
    // Records that the lists at id's covered points were read whole for the setting order.
    void MarkPointsNoted(int id);
    // The key points of a protected liberty that the last check left (logged: count and
    // points in three words, unused points 0), which are the shape's own, and the flush
    // whose reading of them was marked already. Four entries share a cache line.
    struct alignas(16) KeyEntry
    {
        uint32_t generation = 0;
        uint32_t stored[3] = {};
    };
    static_assert(ConnShape::MAX_POINTS == 5, "count and key points fill three words");
    // The key points of a protected liberty read from the board, as stored (count and points
    // in three words); the reading is marked for the coming flush.
    void ComputeKeys(int id, KeyEntry& entry, uint32_t* words);
    // The shape's key points into out (room for MAX_POINTS) and a mask of them modulo 64;
    // returns their number.
    int KeysOf(int id, const VariantInfo& info, int* out, uint64_t& mask);
    // The mask of KeysOf; the key points themselves only for a protected liberty (which
    // reads them for the mask), and their number then.
    int KeyMaskOf(int id, const VariantInfo& info, int* out, uint64_t& mask);
    // A change of the shape's activity or joined blocks (spread) reaches the states of the
    // shapes up to two sharing steps away; a change of a protected liberty's key points only
    // those one step away. Both are noted for FlushStates.
    void NoteChanged(int id, bool spread);
    // The setting order's part of NoteChanged.
    void NoteOrder(int id);
    // Whether a stone came or went within two steps of p in the update.
    bool ChangedNear(int p) const;
    // ShapeRefreshed for a shape whose member blocks may have changed.
    void RefreshJoinedBlocks(int id);
    void MarkDirty(int id, bool spread);
    void MarkDirty(const uint32_t* ids, int count, bool spread);
    // Keeps the key points of a live protected liberty whose key points may have moved, and
    // when they did and markSharing is set, marks it and its sharing shapes for the flush.
    void CheckKeys(int id, bool markSharing);
    // The order in which the states of one flush are set: the changed shapes, each followed
    // by the shapes sharing a point with it as they stood at the change, then the shapes
    // sharing a point with any of those at the flush. Chains dissolve in this order.
    void Note(int id);
    // Adds the shapes sharing a point with the noted ones until the first changes of
    // m_changed all have their places.
    void CompleteOrder(int changes);
    // Recomputes the states of the shapes whose inputs may have changed and sets those that
    // differ.
    void FlushStates();
    void SetState(int id, int state);
    void NewFlushGeneration();

    PoolListData m_blockLists[MAX_SHAPES];
    // For each active shape, the other active shapes that share a covered point with it.
    PoolListData m_activeSharing[MAX_SHAPES];
    // Emptied with the shape table and filled as its kinds are defined.
    VariantInfo m_variantInfo[ShapeTable::PROTOTYPES];
    uint32_t m_states[MAX_SHAPES];
    // Whether the update keeps the setting order, and whether one that did not needed it.
    bool m_keepOrder = true;
    bool m_orderMissing = false;
    // The setting order of one update: ids in order and the place of each; marks tell the
    // noted ids of this update. Empty between updates.
    int m_noted[MAX_SHAPES];
    int m_notedCount = 0;
    int m_notedPlace[MAX_SHAPES];
    uint32_t m_notedMarks[MAX_SHAPES];
    // The covered version at which a shape's sharing shapes were last put in the order, and
    // at which the shapes listed at a point were.
    uint64_t m_orderedVersion[MAX_SHAPES];
    uint64_t m_pointNotedVersion[POINT_ARRAY_SIZE];
    // The shapes whose states the next flush computes, and their marks: the update's
    // generation (a multiple of 4), plus 1 when the change spreads from the shape and 2 when
    // it began there.
    int m_dirty[MAX_SHAPES];
    int m_dirtyCount = 0;
    uint32_t m_dirtyMarks[MAX_SHAPES];
    uint32_t m_updateGeneration = 4;
    // The states a flush changes, in the order they are set, and the ones among them that
    // come into or go out of the holding state.
    int m_changed[MAX_SHAPES];
    int m_holdingChanged[MAX_SHAPES];
    uint8_t m_changedStates[MAX_SHAPES];
    // Dominance and twin answers of one FlushStates, which changes no shape or block list:
    // bit 0 dominance known, bit 1 dominated, bit 2 twin known, bit 3 has a twin.
    uint32_t m_memoGeneration[MAX_SHAPES];
    uint8_t m_memo[MAX_SHAPES];
    uint32_t m_flushGeneration = 1;
    KeyEntry m_keyEntries[MAX_SHAPES];
    // Marks of the scans of covered points, one generation a scan.
    uint32_t m_shareMarks[MAX_SHAPES];
    uint32_t m_shareGeneration = 1;
};
