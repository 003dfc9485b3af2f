// PaneStack: the one-dimensional allocator of one column of the main window. Pane ids are
// laid out along the column in visual order, separated by splitter gaps; space is handed out
// in allocation order, first each pane's minimum, then up to its desired size, and the rest to
// the first visible pane that is not fixed. Splitter drags move space between the panes before
// and after a splitter without taking any pane below its minimum. Platform-neutral.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PaneStack
{
public:
    static constexpr int MaxPanes = 40;

    explicit PaneStack(int gap = 3);

    // Requires: start <= end.
    void SetExtent(int start, int end);
    int Start() const { return m_start; }
    int End() const { return m_end; }
    // Stored as the larger of size and the pane's minimum.
    void SetDesiredSize(int id, int size);
    void SetMinimum(int id, int size);
    void SetVisible(int id, bool on);
    // A fixed pane keeps its size in drags and never takes the remainder.
    void SetFixed(int id, bool on);
    void SetNoSplitter(int id, bool on);
    void SetAllocationOrder(const std::vector<int>& ids);
    void SetVisualOrder(const std::vector<int>& ids);
    // Every pane hidden, unfixed, with splitters, minimum and desired size 0.
    void ClearPanes();

    bool IsVisible(int id) const { return Valid(id) && m_visible[id]; }
    bool HasSplitter(int id) const;
    int GetSize(int id);
    // False for a hidden pane; else its begin and end along the axis.
    bool GetExtent(int id, int& begin, int& end);
    // The gap just before the pane; false when it has no splitter.
    bool GetSplitterExtent(int id, int& begin, int& end);
    // How far the splitter before id may move: backwards (a positive number) and forwards.
    void GetDragRange(int id, int& backwards, int& forwards);
    int ClampDrag(int id, int delta);
    void ApplyDrag(int id, int delta);
    // The visible panes and the splitter gaps between them.
    int CountVisible(int& gaps) const;

private:
    static bool Valid(int id) { return id >= 0 && id < MaxPanes; }
    void Compute();
    // The position of id in visual order; -1 when it is not listed.
    int VisualIndex(int id) const;

    int m_start = 0;
    int m_end = 0;
    int m_gap;
    std::vector<int> m_allocationOrder;
    std::vector<int> m_visualOrder;
    std::array<int, MaxPanes> m_desired{};
    std::array<int, MaxPanes> m_minimum{};
    std::array<int, MaxPanes> m_size{};
    std::array<bool, MaxPanes> m_visible{};
    std::array<bool, MaxPanes> m_fixed{};
    std::array<bool, MaxPanes> m_noSplitter{};
    bool m_dirty = true;
};
