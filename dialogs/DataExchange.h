// A dialog's exchange list: which member field goes with which control, in a fixed order,
// with the checks applied on saving. The dialog base moves the values (MivorelDialogImpl::
// DoDataExchange); the text rules for numbers live here so that they can be tested alone.
#pragma once

#include <vector>

#include "foundation/WideString.h"

enum class ExchangeKind
{
    Check,    // check box <-> int 0 or 1
    Radio,    // radio group from its first button <-> index, -1 when none is checked
    Int,      // number <-> int
    Float,    // number <-> float, 6 significant digits
    Double,   // number <-> double, 15 significant digits
    Text,     // text <-> WideString; a drop-down list selects the matching entry
};

struct ExchangeEntry
{
    ExchangeKind kind;
    int controlId;
    void* value;
    bool ranged = false;
    double min = 0;
    double max = 0;
    int maxLength = 0;  // texts: 0 for no limit
};

class ExchangeList
{
public:
    void Check(int controlId, int& value) { Add({ExchangeKind::Check, controlId, &value}); }
    void Radio(int firstControlId, int& value) { Add({ExchangeKind::Radio, firstControlId, &value}); }
    void Int(int controlId, int& value) { Add({ExchangeKind::Int, controlId, &value}); }
    void Int(int controlId, int& value, int min, int max)
    {
        Add({ExchangeKind::Int, controlId, &value, true, double(min), double(max)});
    }
    void Float(int controlId, float& value, double min, double max)
    {
        Add({ExchangeKind::Float, controlId, &value, true, min, max});
    }
    void Double(int controlId, double& value) { Add({ExchangeKind::Double, controlId, &value}); }
    void Double(int controlId, double& value, double min, double max)
    {
        Add({ExchangeKind::Double, controlId, &value, true, min, max});
    }
    void Text(int controlId, WideString& value, int maxLength = 0)
    {
        Add({ExchangeKind::Text, controlId, &value, false, 0, 0, maxLength});
    }

    const std::vector<ExchangeEntry>& Entries() const { return m_entries; }

private:
    void Add(const ExchangeEntry& entry) { m_entries.push_back(entry); }
    std::vector<ExchangeEntry> m_entries;
};

// A number field's text as an int: blanks around an optional sign and decimal digits; an
// empty field is 0. False for anything else and for a number an int cannot hold.
bool ParseDialogInt(const WideString& text, int& value);
// A floating field's text: blanks and tabs around one decimal number (with fraction and
// exponent). False for an empty field, "nan", "inf", text after the number, or overflow.
bool ParseDialogFloat(const WideString& text, double& value);
// "%.*g" with the given significant digits.
WideString FormatDialogFloat(double value, int digits);
