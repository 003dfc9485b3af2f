// The text rules of number fields.

#include "dialogs/DataExchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Turns the text of a number field into an int or a double, and a double back into text. Both
// parsers first go through TrimmedAscii, which hands them a plain narrow string, and then check
// the syntax themselves. They write value only on success, so a caller's old number survives a
// refused text.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The text without surrounding blanks, as ASCII; false when a unit is not ASCII.
bool TrimmedAscii(const WideString& text, std::string& out)
{
    int begin = 0;
    int end = text.Length();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    out.clear();
    for (int i = begin; i < end; ++i) {
        if (text[i] > 127)
            return false;
        out += static_cast<char>(text[i]);
    }
    return true;
}

} // namespace

bool ParseDialogInt(const WideString& text, int& value)
{
    std::string digits;
    if (!TrimmedAscii(text, digits))
        return false;
    if (digits.empty()) {
        value = 0;
        return true;
    }
    size_t i = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // A lone sign is refused here; without this the loop would not run and "-" would read as 0.
    if (i == digits.size())
        return false;
    long long number = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        number = number * 10 + (digits[i] - '0');
        // Checked after each digit, so number cannot overflow. The limit is one above the int
        // maximum to let "-2147483648" through; the check after the negation refuses the same
        // digits without a minus.
        if (number > 2147483648LL)
            return false;
    }
    if (digits[0] == '-')
        number = -number;
    if (number > 2147483647LL)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ParseDialogFloat(const WideString& text, double& value)
{
    std::string number;
    if (!TrimmedAscii(text, number) || number.empty())
        return false;
    // strtod also reads "nan", "inf" and hexadecimal numbers, which a field never means.
    for (char c : number)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(number.c_str(), &end);
    // strtod stops at the first character it cannot use: "1-2" passes the filter above, but the
    // reading ends at the minus and is refused.
    if (end != number.c_str() + number.size() || errno == ERANGE || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

WideString FormatDialogFloat(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    WideString out;
    for (const char* c = buffer; *c; ++c)
        out += static_cast<char16_t>(*c);
    return out;
}
