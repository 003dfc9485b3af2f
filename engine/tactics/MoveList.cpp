// The candidate move list: adding proposals, selection of the best moves and restriction.
#include "engine/tactics/MoveList.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "foundation/Failure.h"

MoveList::MoveList()
{
    std::fill(std::begin(m_moves), std::end(m_moves), static_cast<uint32_t>(NO_MOVE));
}

MoveList::MoveList(const MoveList& other)
    : MoveList()
{
    m_count = other.m_count;
    m_extraCount = other.m_extraCount;
    m_ownsDetails = other.m_ownsDetails;
    for (int i = 0; i < m_count + m_extraCount; ++i)
    {
        m_moves[i] = other.m_moves[i];
        m_values[i] = other.m_values[i];
        m_reasons[i] = other.m_reasons[i];
        if (m_ownsDetails && other.m_details[i])
            m_details[i] = std::make_unique<MoveDetail>(*other.m_details[i]);
    }
}

MoveList& MoveList::operator=(const MoveList& other)
{
    if (this != &other)
    {
        MoveList copy(other);
        Swap(copy);
    }
    return *this;
}

void MoveList::Swap(MoveList& other)
{
    std::swap(m_count, other.m_count);
    std::swap(m_extraCount, other.m_extraCount);
    std::swap(m_ownsDetails, other.m_ownsDetails);
    std::swap(m_moves, other.m_moves);
    std::swap(m_values, other.m_values);
    std::swap(m_reasons, other.m_reasons);
    std::swap(m_details, other.m_details);
}

void MoveList::KeepDetails()
{
    // Entries added so far carry no detail: their pointers are null already.
    m_ownsDetails = true;
}

void MoveList::Truncate(int n)
{
    n = std::clamp(n, 0, m_count);
    for (int i = n; i < m_count + m_extraCount; ++i)
        m_details[i].reset();
    m_count = n;
    m_extraCount = 0;
}

int MoveList::FindPrimary(uint32_t move) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_moves[i] == move)
            return i;
    return -1;
}

bool MoveList::Add(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail)
{
    if (m_count + m_extraCount == CAPACITY)
    {
        if (m_extraCount == 0)
            return false;
        --m_extraCount;
    }
    int pos = m_count + m_extraCount;
    m_moves[pos] = move;
    m_values[pos] = value;
    m_reasons[pos] = reason;
    if (m_ownsDetails && detail)
        m_details[pos] = std::make_unique<MoveDetail>(*detail);
    else
        m_details[pos].reset();

    int i = FindPrimary(move);
    if (i >= 0)
    {
        // On equal values the earlier proposal stays primary.
        if (value > m_values[i])
            SwapEntries(i, pos);
        ++m_extraCount;
    }
    else
    {
        if (m_extraCount > 0)
            SwapEntries(m_count, pos);
        ++m_count;
    }
    return true;
}

bool MoveList::AddDetailed(uint32_t move, const MoveDetail& detail, const MoveReason& reason, double weight)
{
    MoveReason detailed = reason;
    PackReason(detailed, reason.Motive(), reason.PointA(), reason.PointB(), reason.PointC(), true,
               detail.blackFlag != 0, detail.whiteFlag != 0, reason.SecondMotive());
    return Add(move, detail.Value() * weight, detailed, &detail);
}

void MoveList::GetReason(uint32_t move, MoveReason& reason, double* value) const
{
    int i = FindPrimary(move);
    if (i < 0)
    {
        reason.Reset();
        if (value)
            *value = 0;
        return;
    }
    reason = m_reasons[i];
    if (value)
        *value = m_values[i];
}

void MoveList::SwapEntries(int i, int j)
{
    assert(i >= 0 && i < CAPACITY && j >= 0 && j < CAPACITY);
    if (i == j)
        return;
    std::swap(m_moves[i], m_moves[j]);
    std::swap(m_values[i], m_values[j]);
    std::swap(m_reasons[i], m_reasons[j]);
    std::swap(m_details[i], m_details[j]);
}

void MoveList::MoveEntry(int dst, int src)
{
    assert(dst >= 0 && dst < CAPACITY && src >= 0 && src < CAPACITY);
    if (dst == src)
        return;
    m_moves[dst] = m_moves[src];
    m_values[dst] = m_values[src];
    m_reasons[dst] = m_reasons[src];
    m_details[dst] = std::move(m_details[src]);
}

void MoveList::Sort()
{
    for (int i = 0; i < m_count - 1; ++i)
    {
        int best = i;
        for (int j = i + 1; j < m_count; ++j)
            if (m_values[j] > m_values[best])
                best = j;
        SwapEntries(i, best);
    }
}

void MoveList::GetBestMoves(CellList& out, int minCount, int maxCount, double threshold)
{
    Sort();
    int n = std::clamp(maxCount, 0, m_count);
    while (n > 0 && n > minCount && m_values[n - 1] < threshold)
        --n;
    out.Assign(m_moves, n);
}

void MoveList::SelectBestMoves(CellList& out, int minCount, int maxCount, double threshold, bool truncate)
{
    GetBestMoves(out, minCount, maxCount, threshold);
    if (truncate)
        Truncate(std::min(m_count, out.Length()));
}

void MoveList::LimitPerColour(const int limits[2])
{
    Sort();
    int kept[3] = {0, 0, 0};
    for (int j = 0; j < m_count; ++j)
    {
        int c = MoveColour(m_moves[j]);
        if (c != BLACK && c != WHITE)
        {
            MIVOREL_REPORT_FAILURE(false, "MoveList::LimitPerColour: move without a colour");
            continue;
        }
        if (kept[c] < limits[c - 1])
        {
            MoveEntry(kept[BLACK] + kept[WHITE], j);
            ++kept[c];
        }
    }
    Truncate(kept[BLACK] + kept[WHITE]);
}

void MoveList::RestrictToMoves(const CellList& moves)
{
    MoveList restricted;
    for (uint32_t move : moves)
    {
        int i = FindPrimary(move);
        if (i >= 0)
            restricted.Add(m_moves[i], m_values[i], m_reasons[i]);
    }
    Swap(restricted);
}
