// Moving one exchange entry (DataExchange.h) between its field and its control on a dialog or
// an options page: the dialog base and the options pages share these steps and their checks.
#pragma once

#include "dialogs/DataExchange.h"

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
