/*
 * Copies, clears, swaps, merges and writes out the counters of a search, and turns a count into a
 * rate. Nothing here locks, so a record shared between threads needs its owner's lock.
 */
#include "engine/tactics/SearchStatistics.h"

#include <utility>

#include "records/Node.h"

// Copies only the base fields unless a derived record overrides it.
SearchStatistics* SearchStatistics::Clone() const
{
    return new SearchStatistics(*this);
}

void SearchStatistics::WriteToNode(Node node) const
{
    if (node.IsNull())
        return;
    // A zero counter leaves its property untouched, so a value already on the node stays.
    if (nodes != 0)
        node.SetIntProp(Prop::NN, static_cast<int>(nodes));
    if (evaluations != 0)
        node.SetIntProp(Prop::NL, static_cast<int>(evaluations));
    // A time alone says nothing about a search that counted nothing.
    if (timeUsed != 0 && (nodes != 0 || evaluations != 0))
        node.SetIntProp(Prop::TU, static_cast<int>(timeUsed));
    // The two depths go together: maxDepth 6 with partialDepth 0 still writes PD as 0.
    if (maxDepth != 0 || partialDepth != 0)
    {
        node.SetIntProp(Prop::MD, static_cast<int>(maxDepth));
        node.SetIntProp(Prop::PD, static_cast<int>(partialDepth));
    }
}

void SearchStatistics::Clear()
{
    nodes = evaluations = timeUsed = 0;
    maxDepth = depthCounter = partialDepth = 0;
    flagA = flagB = 0;
    extra1 = extra2 = extra3 = 0;
}

// Exchanges field by field, so a new field must be added here and in Clear; fields of derived
// records stay where they are.
void SearchStatistics::Swap(SearchStatistics& other) noexcept
{
    std::swap(nodes, other.nodes);
    std::swap(evaluations, other.evaluations);
    std::swap(timeUsed, other.timeUsed);
    std::swap(maxDepth, other.maxDepth);
    std::swap(depthCounter, other.depthCounter);
    std::swap(partialDepth, other.partialDepth);
    std::swap(flagA, other.flagA);
    std::swap(flagB, other.flagB);
    std::swap(extra1, other.extra1);
    std::swap(extra2, other.extra2);
    std::swap(extra3, other.extra3);
}

void SearchStatistics::Add(const SearchStatistics& other)
{
    nodes += other.nodes;
    evaluations += other.evaluations;
    timeUsed += other.timeUsed;
    // Must run before maxDepth is raised below, or a deeper record would no longer compare as
    // deeper. Depth 8 partial 3 merged with 8 partial 5 gives 8 and 5; merged with 10 partial 1 it
    // gives 10 and 1.
    if (other.maxDepth > maxDepth || (other.maxDepth == maxDepth && other.partialDepth > partialDepth))
    {
        depthCounter = other.depthCounter;
        partialDepth = other.partialDepth;
    }
    if (other.maxDepth > maxDepth)
        maxDepth = other.maxDepth;
    extra1 += other.extra1;
    extra2 += other.extra2;
    extra3 += other.extra3;
}

uint32_t SearchStatistics::PerSecond(uint32_t count) const
{
    // Avoids dividing by zero. Otherwise 6000 nodes in 1500 ms give 4000, with fractions cut off.
    if (timeUsed == 0)
        return 0;
    // In 64 bits: count x 1000 overflows 32 bits from about four million nodes on.
    return static_cast<uint32_t>(uint64_t(count) * 1000 / timeUsed);
}
