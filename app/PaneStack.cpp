// The column allocator of the pane layout.

#include "app/PaneStack.h"

#include <algorithm>

PaneStack::PaneStack(int gap) : m_gap(gap)
{
}

void PaneStack::SetExtent(int start, int end)
{
    m_start = start;
    m_end = std::max(start, end);
    m_dirty = true;
}

void PaneStack::SetDesiredSize(int id, int size)
{
    if (!Valid(id))
        return;
    m_desired[id] = std::max(size, m_minimum[id]);
    m_dirty = true;
}

void PaneStack::SetMinimum(int id, int size)
{
    if (!Valid(id))
        return;
    m_minimum[id] = std::max(0, size);
    m_dirty = true;
}

void PaneStack::SetVisible(int id, bool on)
{
    if (!Valid(id))
        return;
    m_visible[id] = on;
    m_dirty = true;
}

void PaneStack::SetFixed(int id, bool on)
{
    if (!Valid(id))
        return;
    m_fixed[id] = on;
    m_dirty = true;
}

void PaneStack::SetNoSplitter(int id, bool on)
{
    if (!Valid(id))
        return;
    m_noSplitter[id] = on;
    m_dirty = true;
}

void PaneStack::SetAllocationOrder(const std::vector<int>& ids)
{
    m_allocationOrder.clear();
    for (int id : ids)
        if (Valid(id))
            m_allocationOrder.push_back(id);
    m_dirty = true;
}

void PaneStack::SetVisualOrder(const std::vector<int>& ids)
{
    m_visualOrder.clear();
    for (int id : ids)
        if (Valid(id))
            m_visualOrder.push_back(id);
    m_dirty = true;
}

void PaneStack::ClearPanes()
{
    m_desired.fill(0);
    m_minimum.fill(0);
    m_visible.fill(false);
    m_fixed.fill(false);
    m_noSplitter.fill(false);
    m_dirty = true;
}

int PaneStack::CountVisible(int& gaps) const
{
    int visible = 0;
    int withSplitter = 0;
    for (int id : m_visualOrder) {
        if (!m_visible[id])
            continue;
        ++visible;
        if (!m_noSplitter[id])
            ++withSplitter;
    }
    gaps = std::max(0, withSplitter - 1);
    return visible;
}

int PaneStack::VisualIndex(int id) const
{
    for (size_t i = 0; i < m_visualOrder.size(); ++i)
        if (m_visualOrder[i] == id)
            return static_cast<int>(i);
    return -1;
}

bool PaneStack::HasSplitter(int id) const
{
    if (!IsVisible(id) || m_noSplitter[id])
        return false;
    const int index = VisualIndex(id);
    for (int i = 0; i < index; ++i)
        if (m_visible[m_visualOrder[i]])
            return true;
    return false;
}

void PaneStack::Compute()
{
    if (!m_dirty)
        return;
    int gaps = 0;
    CountVisible(gaps);
    int available = std::max(0, m_end - m_start - m_gap * gaps);
    m_size.fill(0);
    for (int id : m_allocationOrder) {
        if (!m_visible[id])
            continue;
        m_size[id] = std::min(m_minimum[id], available);
        available -= m_size[id];
    }
    for (int id : m_allocationOrder) {
        if (!m_visible[id])
            continue;
        const int grow = std::max(0, std::min(m_desired[id] - m_size[id], available));
        m_size[id] += grow;
        available -= grow;
    }
    if (available > 0) {
        for (int id : m_allocationOrder) {
            if (m_visible[id] && !m_fixed[id]) {
                m_size[id] += available;
                break;
            }
        }
    }
    m_dirty = false;
}

int PaneStack::GetSize(int id)
{
    Compute();
    return IsVisible(id) ? m_size[id] : 0;
}

bool PaneStack::GetExtent(int id, int& begin, int& end)
{
    if (!IsVisible(id))
        return false;
    Compute();
    int position = m_start;
    for (int other : m_visualOrder) {
        if (other == id)
            break;
        if (!m_visible[other])
            continue;
        if (HasSplitter(other))
            position += m_gap;
        position += m_size[other];
    }
    if (HasSplitter(id))
        position += m_gap;
    begin = position;
    end = begin + m_size[id];
    return true;
}

bool PaneStack::GetSplitterExtent(int id, int& begin, int& end)
{
    int paneBegin = 0, paneEnd = 0;
    if (!HasSplitter(id) || !GetExtent(id, paneBegin, paneEnd))
        return false;
    begin = paneBegin - m_gap;
    end = paneBegin;
    return true;
}

void PaneStack::GetDragRange(int id, int& backwards, int& forwards)
{
    Compute();
    backwards = 0;
    forwards = 0;
    const int index = VisualIndex(id);
    for (int i = 0; i < static_cast<int>(m_visualOrder.size()); ++i) {
        const int other = m_visualOrder[i];
        if (!m_visible[other] || m_fixed[other] || m_size[other] <= m_minimum[other])
            continue;
        (i < index ? backwards : forwards) += m_size[other] - m_minimum[other];
    }
}

int PaneStack::ClampDrag(int id, int delta)
{
    int backwards = 0, forwards = 0;
    GetDragRange(id, backwards, forwards);
    return std::clamp(delta, -backwards, forwards);
}

void PaneStack::ApplyDrag(int id, int delta)
{
    if (HasSplitter(id))
        delta = ClampDrag(id, delta);
    Compute();
    const int index = VisualIndex(id);
    if (index < 0 || delta == 0)
        return;
    // The panes before the splitter: the nearest grows, or they shrink from the nearest on.
    int left = delta;
    for (int i = index - 1; i >= 0 && left != 0; --i) {
        const int other = m_visualOrder[i];
        if (!m_visible[other] || m_fixed[other])
            continue;
        if (left > 0) {
            m_size[other] += left;
            left = 0;
        } else {
            const int shrink = std::min(-left, m_size[other] - m_minimum[other]);
            m_size[other] -= std::max(0, shrink);
            left += std::max(0, shrink);
        }
    }
    // The pane itself and those after it: they shrink from the nearest on, or the nearest grows.
    left = delta;
    for (int i = index; i < static_cast<int>(m_visualOrder.size()) && left != 0; ++i) {
        const int other = m_visualOrder[i];
        if (!m_visible[other] || m_fixed[other])
            continue;
        if (left > 0) {
            const int shrink = std::min(left, m_size[other] - m_minimum[other]);
            m_size[other] -= std::max(0, shrink);
            left -= std::max(0, shrink);
        } else {
            m_size[other] -= left;
            left = 0;
        }
    }
}
