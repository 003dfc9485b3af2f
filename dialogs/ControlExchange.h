// Moving one exchange entry (DataExchange.h) between its field and its control on a dialog or
// an options page: the dialog base and the options pages share these steps and their checks.
#pragma once

#include "dialogs/DataExchange.h"

#include <functional>

class wxWindow;

enum class ExchangeResult
{
    Done,
    Unreadable,  // a number field holds no number: beep and focus
    Invalid,     // a value outside its range or a text too long: also the range message
};

// Puts the field's value into control, a child of window (radio groups are found among
// window's children from their first button).
void LoadExchangeEntry(wxWindow& window, wxWindow& control, const ExchangeEntry& entry);
// Reads control into the field; the field keeps its value unless the answer is Done.
ExchangeResult SaveExchangeEntry(wxWindow& window, wxWindow& control, const ExchangeEntry& entry);

// Loads or saves every entry of list (only controlId's unless it is -1) whose control
// findControl gives. Saving stops at the first entry that is not Done; failed then points at it.
ExchangeResult ExchangeEntries(wxWindow& window, const ExchangeList& list, bool save, int controlId,
                               const std::function<wxWindow*(int)>& findControl, const ExchangeEntry*& failed);
