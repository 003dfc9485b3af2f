// Labels broken at the width of their wrapped box.

#include "dialogs/WrappedLabels.h"

#include "dialogs/DialogControls.h"
#include "dialogs/WxLayoutSurface.h"

#include <wx/dialog.h>
#include <wx/stattext.h>

void WrapLabel(wxWindow& dialog, int controlId, int widthDU)
{
    auto* label = dynamic_cast<wxStaticText*>(FindControl(dialog, controlId));
    auto* owner = dynamic_cast<wxDialog*>(&dialog);
    if (!label || !owner)
        return;
    WxLayoutSurface surface(*owner);
    label->Wrap(BoxLayout::MulDiv(widthDU, surface.GetBaseUnits().baseX, 4));
    // A label that keeps its size keeps the best size it was first measured with, too.
    label->InvalidateBestSize();
}
