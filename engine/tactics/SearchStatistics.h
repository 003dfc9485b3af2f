// The counters of one search: nodes, evaluations, time and depth. Every search keeps one
// record; the computer player keeps a derived record that adds its own fields.
#pragma once

#include <cstdint>

class Node;

class SearchStatistics
{
public:
    SearchStatistics() = default;
    SearchStatistics(const SearchStatistics&) = default;
    SearchStatistics& operator=(const SearchStatistics&) = default;
    virtual ~SearchStatistics() = default;

    // A new copy on the heap; the caller owns it.
    virtual SearchStatistics* Clone() const;
    // Writes the non-zero counters as properties of node: NN, NL, TU (only with nodes or
    // evaluations), MD with PD (unless both are 0).
    virtual void WriteToNode(Node node) const;
    // Nothing in the base; derived records clear their own state here.
    virtual void Reset() {}

    // Every field 0.
    void Clear();
    void Assign(const SearchStatistics& other) { *this = other; }
    void Swap(SearchStatistics& other) noexcept;
    // Merges other into this record: counts and time add up, the deeper search keeps its
    // depth counter and partial depth (on equal depth the larger partial depth wins).
    void Add(const SearchStatistics& other);
    // count x 1000 / timeUsed; 0 when no time was used.
    uint32_t NodesPerSecond() const { return PerSecond(nodes); }
    uint32_t EvaluationsPerSecond() const { return PerSecond(evaluations); }

    uint32_t nodes = 0;
    uint32_t evaluations = 0;
    uint32_t timeUsed = 0;     // milliseconds of the search's clock
    uint32_t maxDepth = 0;
    uint32_t depthCounter = 0; // travels with maxDepth when records merge
    uint32_t partialDepth = 0;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint32_t extra1 = 0;
    uint32_t extra2 = 0;
    uint32_t extra3 = 0;

private:
    uint32_t PerSecond(uint32_t count) const;
};
