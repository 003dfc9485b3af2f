// MoveList: the candidate moves a generator proposes, with values and reasons, and from which
// searches and players take their best moves. One primary entry per distinct move word holds
// the best value proposed for it; the other proposals of that move stay behind the primary
// entries as extra entries, so every reason survives for display while sorting and selection
// look at the primary entries only. A fixed block without heap storage except the optional
// detail copies, so a search can keep one per node.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/tactics/MoveReason.h"
#include "foundation/CellList.h"

class MoveList
{
public:
    static constexpr int CAPACITY = 380;

    MoveList();
    MoveList(const MoveList& other);
    MoveList& operator=(const MoveList& other);
    ~MoveList() { Truncate(0); }

    void Swap(MoveList& other);
    // From now on the list keeps its own copy of each added detail; entries already in it get
    // none. Does nothing when the list keeps details already.
    void KeepDetails();
    bool OwnsDetails() const { return m_ownsDetails; }

    void Clear() { Truncate(0); }
    // Keeps the first n primary entries and drops every extra entry; n above Count() keeps
    // all primary entries.
    void Truncate(int n);

    // Adds a proposal. A move already among the primary entries becomes an extra entry unless
    // its value is strictly greater, in which case it takes the primary place. On a full list
    // the last extra entry gives way; a full list without extra entries drops the proposal
    // and returns false. detail may be null; it is only read.
    bool Add(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail = nullptr);
    // Adds with the detail's value times weight, and the reason marked as carrying a detail
    // with the detail's colour flags.
    bool AddDetailed(uint32_t move, const MoveDetail& detail, const MoveReason& reason, double weight);

    bool ContainsMove(uint32_t move) const { return FindPrimary(move) >= 0; }
    // The reason (and value, when value is not null) of the move's primary entry; the null
    // reason and 0 when the move is not in the list.
    void GetReason(uint32_t move, MoveReason& reason, double* value) const;

    // Exchange or move whole entries, detail included. Requires: positions below CAPACITY.
    void SwapEntries(int i, int j);
    // dst's detail is released and src's handed over.
    void MoveEntry(int dst, int src);

    // Orders the primary entries by value, highest first; among equal values the one at the
    // lower position wins each round, so equal values need not keep their insertion order.
    void Sort();
    // Sorts, then writes into out the best moves: at most maxCount, the first minCount
    // whatever their values, and beyond those only moves whose value reaches threshold.
    void GetBestMoves(CellList& out, int minCount, int maxCount, double threshold);
    // GetBestMoves, then with truncate the list keeps only the moves written to out.
    void SelectBestMoves(CellList& out, int minCount, int maxCount, double threshold, bool truncate);
    // Keeps the best limits[0] moves of Black and limits[1] of White, best first. A move
    // word of neither colour is dropped with a failure report.
    void LimitPerColour(const int limits[2]);
    // Keeps, in the order of moves, the primary entries whose move words are in it, without
    // details; the list no longer keeps details afterwards.
    void RestrictToMoves(const CellList& moves);

    int Count() const { return m_count; }
    int ExtraCount() const { return m_extraCount; }
    // Requires: 0 <= i < Count() + ExtraCount().
    uint32_t Move(int i) const { return m_moves[i]; }
    double Value(int i) const { return m_values[i]; }
    const MoveReason& Reason(int i) const { return m_reasons[i]; }
    // The stored copy of the entry's detail; null when the list keeps none.
    const MoveDetail* Detail(int i) const { return m_details[i].get(); }

private:
    int FindPrimary(uint32_t move) const;

    int m_count = 0;
    int m_extraCount = 0;
    bool m_ownsDetails = false;
    uint32_t m_moves[CAPACITY];
    double m_values[CAPACITY] = {};
    MoveReason m_reasons[CAPACITY];
    // Null unless the list keeps details; always null beyond the entries in use.
    std::unique_ptr<MoveDetail> m_details[CAPACITY];
};
