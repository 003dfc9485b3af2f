// Helpers shared by the drawers.
#include "display/Drawer.h"

namespace {
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

WideString StripLabelColor(const WideString& text, int& colorCode)
{
    colorCode = -1;
    if (text.IsEmpty())
        return text;
    switch (text[0])
    {
    case u'*': colorCode = 20; break;
    case u'-': colorCode = 38; break;
    case u'`': colorCode = 37; break;
    default: return text;
    }
    WideString rest(text);
    rest.DeleteFront(1);
    return rest;
}

bool DropFirstOfThreeDigits(WideString& text)
{
    if (text.Length() < 3 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]))
        return false;
    if (text.Length() > 3 && IsDigit(text[3]))
        return false;
    text.DeleteFront(1);
    return true;
}
