// The groups of a position: the records in the order they were made, and an index that answers
// which group holds a point (an empty point a group encloses answers that group). The index is
// rebuilt on the first look-up after the list changed. Joining and giving up groups go through
// the table, which owns its records. The evaluator keeps one per position, the local search
// copies, swaps and clears its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/Point.h"
#include "board/PointSet.h"
#include "engine/analysis/GroupRecord.h"

class MivoBoard;

class GroupTable
{
public:
    explicit GroupTable(MivoBoard& board);
    // A deep copy of every record, in the same order, on the same board.
    GroupTable(const GroupTable& other);
    GroupTable& operator=(const GroupTable& other);
    ~GroupTable();

    // Exchanges the records; both indexes go stale.
    void Swap(GroupTable& other);
    void Clear();
    // Takes the record into the table at its place in creation order.
    GroupRecord* Insert(std::unique_ptr<GroupRecord> record);
    // Takes the record out of the table and hands it back; null when it is not in the table.
    std::unique_ptr<GroupRecord> Remove(GroupRecord* record);

    const std::vector<std::unique_ptr<GroupRecord>>& Groups() const { return m_groups; }
    int Count() const { return static_cast<int>(m_groups.size()); }

    // The group holding p, null for none; where two groups hold a point, the later one.
    GroupRecord* GroupAt(int p);
    const PointSet& Indexed();
    bool AllNeighboursGrouped(int p);
    bool NoNeighbourGrouped(int p);
    // The number of grouped empty points next to an empty point no group holds; out, when
    // given, receives them.
    int FreeEdgeOfGroups(PointSet* out);

    // The groups met when growing outwards from the record's area, in creation order: the
    // groups on its border, then up to two more rings through points no group holds, where a
    // group of the record's colour and owner counts only when several ring points meet such
    // groups. With limit, the walk stops at the first ring that found any.
    void NearbyGroups(const GroupRecord& record, bool limit, std::vector<GroupRecord*>& out);
    // The record changed; its nearby groups are to look again.
    void MarkChanged(GroupRecord& record);
    // Folds every pending change into the changed flag; true when any was pending.
    bool FoldChanges();

    // Joins the records into a new group made for the merge reason. Without keepAsCopies the
    // records become its members and the new group enters the table (with applyBounds it
    // inherits its members' life, caps and floors); with keepAsCopies the records stay and each
    // receives the join in its joins, the first record the new group itself and every later
    // one a copy of its own. Returns the new group. Requires: records is not empty and each
    // record is in the table.
    GroupRecord* JoinGroups(const std::vector<GroupRecord*>& records, int mergeReason, bool applyBounds,
                            bool keepAsCopies);
    // Declares the group dead for the reason and joins it to the groups around it that own
    // the area now. Returns the group that holds it then (the joined group or itself).
    GroupRecord* GiveUpGroup(GroupRecord* record, int deadReason);
    // Joins the record with the one group near it when that group has the same colour.
    bool JoinWithSingleNeighbour(GroupRecord* record, int mergeReason);

    // The state-word bits (first word) and view bits (second word) ViewMarksAt writes.
    static constexpr uint32_t ViewMarkMask[2] = {0x0F00C400u, 0x0003020Eu};
    // The marks the board display shows for p, the first word in the low half: the owner
    // colour and moyo, then what the flags ask for (undecided, vulnerable, the ko's colour).
    uint64_t ViewMarksAt(int p, bool showUndecided, bool showVulnerable, bool showKo);

    MivoBoard& Board() const { return *m_board; }

private:
    void InvalidateIndex() { m_indexValid = false; }
    void RebuildIndex();
    std::vector<std::unique_ptr<GroupRecord>>::iterator Find(const GroupRecord* record);

    std::vector<std::unique_ptr<GroupRecord>> m_groups; // in creation order
    MivoBoard* m_board;
    bool m_indexValid = false;
    GroupRecord* m_groupAt[POINT_ARRAY_SIZE] = {};
    PointSet m_indexed;
};
