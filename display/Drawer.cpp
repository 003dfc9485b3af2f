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

void FitTextToBox(Drawer& drawer, WideString& shown, int boxWidth, TextAlign& align, bool ellipsis, int& width,
                  int& height, bool* shortened)
{
    if (shortened != nullptr)
        *shortened = false;
    drawer.GetTextExtent(shown, width, height);
    if (width >= boxWidth && DropFirstOfThreeDigits(shown))
    {
        if (shortened != nullptr)
            *shortened = true;
        drawer.GetTextExtent(shown, width, height);
    }
    if (align == TextAlign::Centre && width > boxWidth)
    {
        align = TextAlign::Left;
        if (shortened != nullptr)
            *shortened = true;
    }
    if (ellipsis && width > boxWidth)
    {
        const WideString dots(u"...");
        while (!shown.IsEmpty())
        {
            shown.Delete(shown.Length() - 1, 1);
            WideString trial(shown);
            trial += dots;
            drawer.GetTextExtent(trial, width, height);
            if (width <= boxWidth)
                break;
        }
        shown += dots;
        drawer.GetTextExtent(shown, width, height);
    }
}
