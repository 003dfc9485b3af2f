// The range of values an integer option may take, and the check of an option's value typed
// as text (the More Options list) before it is stored.
#pragma once

#include "foundation/WideString.h"

// What a typed value is to its option.
enum class OptionTextCheck
{
    Fits,        // stored as it stands
    NotAnOption, // n is not a registered option
    NotANumber,  // an integer option's text is not a whole number (blanks around it allowed)
    OutOfRange,  // a whole number outside the option's range
    TooLong,     // a text option's text is longer than MaxStoredOptionTextLength
};

// Gives integer option n the values minValue to maxValue; a value outside them that the
// store held reads as the option's default. Requires: n registered as an integer option,
// minValue <= maxValue, the default inside the range.
void SetOptionRange(int n, int minValue, int maxValue);
// Gives every registered integer option from first to last its range (OptionRangesTable.cpp).
void SetOptionRanges(int first, int last);
// The range of integer option n: the one set, else every 32-bit value.
void GetOptionRange(int n, int& minValue, int& maxValue);
// The value of integer option n brought into its range, for arithmetic that relies on it.
int GetOptionInRange(int n);
// Whether SetOptionFromText would store text for option n.
OptionTextCheck CheckOptionText(int n, const WideString& text);
// The message that tells the user why CheckOptionText refused text for option n: the
// option's key and its range or longest text. Empty when it fits.
WideString OptionTextCheckMessage(int n, OptionTextCheck check);
