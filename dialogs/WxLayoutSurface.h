// The box layout's surface on a wx dialog or an options page: texts measured in the default
// GUI font, controls found by their dialog ids, the window sized to its client area (a page
// also keeps it as its least size, which its sheet fits) and a dialog centred on its parent.
#pragma once

#include "dialogs/layout/LayoutSurface.h"

class wxDialog;
class wxWindow;

class WxLayoutSurface : public BoxLayout::LayoutSurface
{
public:
    explicit WxLayoutSurface(wxWindow& dialog) : m_dialog(dialog) {}

    // Measured from the GUI font once per process.
    BoxLayout::BaseUnits GetBaseUnits() override;
    int TextWidth(const WideString& text) override;
    int TextHeight(const WideString& text, int width) override;
    WideString ControlText(int id) override;
    BoxLayout::Size ControlBestSize(int id) override;
    void MoveControl(int id, const BoxLayout::Rect& rect) override;
    void SetUpControl(int id, const BoxLayout::ControlSetUp& setUp) override;
    void SizeDialog(int width, int height, bool center) override;

private:
    wxWindow* Control(int id);

    wxWindow& m_dialog;
};
