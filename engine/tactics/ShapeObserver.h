// ShapeObserver: an incremental store of the shapes recognised on a board. Each recognised
// shape has an id with three lists in the board's trail pool (A: the points it covers, B: the
// blocks it touches, C: its member points), and every point has the matching reverse lists.
// All of it changes only through the trail, so the board's undo restores it with the stones.
// Subclasses register their shape kinds in DefineShapes and hear about shapes that appear,
// disappear and change.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BoardObservers.h"
#include "board/Point.h"
#include "board/PointSet.h"
#include "board/Trail.h"
#include "engine/tactics/ShapeTable.h"

class GoBoard;
class PatternObserver;

class ShapeObserver : public BlockObserver
{
public:
    // Shape ids run from 1 to MAX_SHAPES - 1.
    static constexpr int MAX_SHAPES = 2000;
    enum Table { COVERED = 0, BLOCKS = 1, MEMBERS = 2 };

    ShapeObserver(GoBoard& board, const PatternObserver& patterns);
    ~ShapeObserver() override;

    // Rebuilds the tables from the board's position. The most derived observer's owner runs
    // it once after construction; the board runs it on every reset.
    void Reset() override { ResetTables(); }
    void BlocksChanged(const ChangeList& placedPoints, const ChangeList& changedBlocks) override;

    // Brings the tables up to date when a change is pending.
    void Update();

    // ---- queries; each runs Update first when a change is pending
    // Ids of live shapes are 1 .. ShapeCount() without the freed ones.
    int ShapeCount();
    // A shape that still exists (active or not).
    bool Exists(int id);
    int VariantOf(int id) { Refresh(); return CodeVariant(m_codes[id]); }
    bool IsActive(int id) { Refresh(); return m_codes[id] > 0; }
    int AnchorOf(int id) { Refresh(); return CodeAnchor(m_codes[id]); }
    const Shape& Template(int id) { return m_table.Prototype(VariantOf(id)); }
    int ColourOf(int id) { return Template(id).Colour(); }
    // The shape's list in table t, and the ids listed at point p in table t.
    const PoolListData& ShapeList(Table t, int id) { Refresh(); return m_shapeLists[id][t]; }
    const PoolListData& PointShapes(Table t, int p) { Refresh(); return m_pointLists[t][p]; }
    uint32_t ListEntry(const PoolListData& list, int i) const { return m_pool.At(list, i); }
    // Ids given up by removed shapes, reused before new ones.
    const PoolListData& FreeIds() const { return m_freeIds; }
    // x is in the shape's covered points, or the id in x's list, whichever is shorter.
    bool Covers(int id, int x);

    ShapeTable& Matcher() { return m_table; }
    const ShapeTable& Matcher() const { return m_table; }
    bool AddShapeKind(const Shape& kind) { return m_table.AddShapeKind(kind); }

protected:
    // An active shape was tested again and stays active. It is told when the shape's member
    // blocks may have changed, and for the variants marked with HearEveryRefresh every time.
    virtual void ShapeRefreshed(int /*id*/) {}
    virtual void ShapeActivated(int /*id*/, bool /*active*/) {}
    virtual void DefineShapes(ShapeTable& matcher) = 0;
    // Marks variant v, from DefineShapes on, as one whose every refresh ShapeRefreshed hears.
    void HearEveryRefresh(int v) { m_everyRefresh[v] = true; }
    virtual void AfterUpdate() {}
    virtual void ResetTables();

    // A new id for variant v at anchor a; 0 with a failure report when no id is left.
    int AddShape(int v, int a);
    void RemoveShape(int id);
    void RefreshShapeBlocks(int id);
    void RefreshShapeState(int id);
    void FindNewShapes(const ChangeList& points);
    // Tests again the activity of the shapes near the update's changes; ids is scratch room
    // for MAX_SHAPES ids.
    void RetestNearChanges(int* ids);
    bool IsPresent(int v, int a) const;

    void Refresh()
    {
        if (m_stale)
            Update();
    }
    GoBoard& TheBoard() const { return Board(); }
    TrailPool& Pool() { return m_pool; }
    Trail& GetTrail() { return m_trail; }
    // Reads for the update's own steps, which run with the tables current: no refresh.
    bool ActiveQuiet(int id) const { return m_codes[id] > 0; }
    int VariantQuiet(int id) const { return CodeVariant(m_codes[id]); }
    int AnchorQuiet(int id) const { return CodeAnchor(m_codes[id]); }
    int ColourQuiet(int id) const { return m_table.VariantColour(VariantQuiet(id)); }
    const PoolListData& OwnList(Table t, int id) const { return m_shapeLists[id][t]; }
    const PoolListData& ListAtPoint(Table t, int p) const { return m_pointLists[t][p]; }
    const uint32_t* EntriesOf(const PoolListData& list) const { return m_pool.Begin(list); }
    // Changes whenever a covered-point list may have changed (a shape added or removed, an
    // update begun after play or undo, a reset): answers read from those lists keep while
    // it stays the same.
    uint64_t CoveredVersion() const { return m_coveredVersion; }
    // Ends the answers kept under the current version.
    void NewCoveredVersion() { ++m_coveredVersion; }
    // During an update, whether the stones at the shape's members or of its member blocks
    // may have changed; when not, its member blocks are the ones it had before.
    bool BlocksMayHaveChanged(int id) const { return m_everyBlockChanged || m_marks[id].flagged == m_generation; }
    // The change lists of the update in progress: the board's own, which it keeps unchanged
    // while it tells its observers.
    const ChangeList& PendingPoints() const { return m_placedPoints; }
    const ChangeList& PendingBlocks() const { return m_changedBlocks; }

private:
    // A shape's code: its variant in bits 0-7 and its anchor from bit 8, negated while the
    // shape is inactive. One word then answers what a test of the shape needs.
    static constexpr int32_t MakeCode(int v, int a) { return v | a << 8; }
    static int CodeVariant(int32_t code) { return (code < 0 ? -code : code) & 0xFF; }
    static int CodeAnchor(int32_t code) { return (code < 0 ? -code : code) >> 8; }
    static_assert(ShapeTable::PROTOTYPES <= 256);

    // Removes the id from the point lists of each table at every entry of its own list there.
    void UnlistAtPoints(int id);
    // Appends the ids listed at p (or at each point of points) in table t that are not
    // marked yet, marking them; returns the new count.
    int CollectAtPoint(Table t, int p, int* ids, int n);
    int CollectAtPoints(Table t, const ChangeList& points, int* ids, int n);
    // Appends the ids among the m entries that are not marked yet, marking them; returns the
    // new count. Writes entries[m].
    int CollectFresh(uint32_t* entries, int m, int* ids, int n);
    // The same, and the shape of entry j has its blocks flagged to be refreshed when
    // flags[j] is 1, fresh or not.
    int CollectFlagged(const uint32_t* entries, const uint8_t* flags, int m, int* ids, int n);
    // Marks the collected ids listed at p in table t as shapes whose blocks are to be refreshed.
    void FlagBlocksAtPoint(Table t, int p);
    // Whether the stones of the block that the move named at b now have another anchor (or
    // are gone), not just other liberties or more stones.
    bool StonesChanged(int b) const;
    void NewMarkGeneration();
    // A stamp for the blocks seen by one add that no anchor holds yet.
    uint8_t NewAnchorStamp();
    // The finder's calls for each shape found: add it, or add it unless it is present.
    static void AddFoundShape(void* store, int v, int a);
    static void AddFoundShapeIfAbsent(void* store, int v, int a);

    TrailPool& m_pool;
    Trail& m_trail;
    bool m_stale = false;
    ChangeList m_placedPoints;
    ChangeList m_changedBlocks;
    // The lists of the three tables side by side for each shape, on one cache line of their
    // own, so that the work on one id touches one line of them. The point lists are kept table
    // by table: the update reads one table at many neighbouring points.
    struct alignas(64) OwnLists
    {
        PoolListData lists[3];
        operator PoolListData*() { return lists; }
        operator const PoolListData*() const { return lists; }
    };
    OwnLists m_shapeLists[MAX_SHAPES];
    PoolListData m_pointLists[3][POINT_ARRAY_SIZE];
    // +code for an active shape, -code for an inactive one (MakeCode).
    int32_t m_codes[MAX_SHAPES];
    int32_t m_shapeCount = 0;
    // Ids given up by removed shapes, handed out again before new ones, so that a long game
    // does not run out of ids.
    PoolListData m_freeIds;
    // Per id, the update (by its generation) that last collected it and the last one that
    // flagged its blocks to be refreshed. Kept apart, so that collecting an id stores the
    // generation without reading what was there.
    struct IdMarks
    {
        uint32_t collected;
        uint32_t flagged;
    };
    IdMarks m_marks[MAX_SHAPES];
    uint32_t m_generation = 1;
    // Per point, the stamp of the last add or block refresh that found a member block
    // anchored there; kept apart from the trail, as nothing but that one step reads it. A
    // byte a point keeps the array on few cache lines; the stamps start over every 255 steps.
    uint8_t m_anchorStamps[POINT_ARRAY_SIZE];
    uint8_t m_anchorStamp = 0;
    bool m_everyBlockChanged = false;
    // 1 from a move that placed a stone over a stone until that move is taken back.
    int32_t m_placedOverStone = 0;
    // 1 from a shape that found no free id until that move is taken back: the store then
    // lacks a fitting shape, which a later change next to it adds.
    int32_t m_missedShape = 0;
    uint64_t m_coveredVersion = 1;
    // A bit for every point whose covered-point list holds an id: set on the trail for the
    // points of each new shape, cleared on the trail by the removal that empties a point's
    // list, so that undo brings back both. Word w holds points 32 w to 32 w + 31.
    static constexpr int COVERED_WORDS = (POINT_ARRAY_SIZE + 63) / 64 * 2;
    uint32_t m_covered[COVERED_WORDS + 2]; // two spare words for the variants' covered-point masks
    // Per variant, whether ShapeRefreshed hears of its refreshes when the blocks stayed.
    bool m_everyRefresh[ShapeTable::PROTOTYPES] = {};
    // The shapes found around the placed points; kept to reuse its storage.
    std::vector<uint32_t> m_found;
    ShapeTable m_table;
};
