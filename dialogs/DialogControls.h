// The controls of a dialog template as wx windows, and the mapping between the templates'
// control ids and wx ids: 1 (OK) and 2 (Cancel) are wx's own, so that Enter and Escape work;
// every other id is the same number.
#pragma once

#include "foundation/WideString.h"
#include "resources/DialogTemplates.h"

class wxDialog;
class wxWindow;

int ToWxId(int controlId);
int FromWxId(int wxId);

// Creates the template's controls on dialog (a dialog or an options page) in template order
// (which is the tab order) with their English texts, and sets the template's title as the
// window's label.
void CreateTemplateControls(wxWindow& dialog, const DialogTemplate& dialogTemplate);

// The control with the template id; null when the dialog has none.
wxWindow* FindControl(wxWindow& dialog, int controlId);

// A control's text as the layout and the translation see it: the label without mnemonic
// marks, or an edit's or combo box's value.
WideString ControlTextOf(wxWindow& control);
