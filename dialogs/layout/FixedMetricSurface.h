// A layout surface without a display: every character is 7 px wide, a line 16 px high, the
// base units are 8 and 16 (so 1 DU is 2 px both ways) and the controls are a table of texts
// and best sizes. It records where controls went and how the dialog was sized, for tests of
// the layout and of dialogs' layout routines.
#pragma once

#include <map>

#include "dialogs/layout/LayoutSurface.h"

namespace BoxLayout {

class FixedMetricSurface : public LayoutSurface
{
public:
    static constexpr int CharWidth = 7;
    static constexpr int LineHeight = 16;

    // A control with a text and, optionally, a best size (0 × 0: none beyond its measure).
    void AddControl(int id, const WideString& text, Size best = {});
    bool HasMoved(int id) const { return m_moved.count(id) != 0; }
    // Requires: HasMoved(id).
    const Rect& MovedTo(int id) const { return m_moved.at(id); }
    const ControlSetUp* SetUpOf(int id) const;
    Size DialogSize() const { return m_dialogSize; }
    bool Centred() const { return m_centred; }
    int MoveCount() const { return m_moveCount; }

    BaseUnits GetBaseUnits() override { return {8, 16, false}; }
    int TextWidth(const WideString& text) override { return CharWidth * text.Length(); }
    // Greedy word wrap at width.
    int TextHeight(const WideString& text, int width) override;
    WideString ControlText(int id) override;
    Size ControlBestSize(int id) override;
    void MoveControl(int id, const Rect& rect) override;
    void SetUpControl(int id, const ControlSetUp& setUp) override;
    void SizeDialog(int width, int height, bool center) override;

private:
    struct Control
    {
        WideString text;
        Size best;
    };
    std::map<int, Control> m_controls;
    std::map<int, Rect> m_moved;
    std::map<int, ControlSetUp> m_setUps;
    Size m_dialogSize;
    bool m_centred = false;
    int m_moveCount = 0;
};

} // namespace BoxLayout
