// The shortcut table and the shortcut texts of menus and tooltips.

#include "app/Accelerators.h"

#include "commands/UserInterface.h"

namespace {

constexpr uint8_t P = AccelFlag::VirtualKey | AccelFlag::NoMenuFlash;
constexpr uint8_t S = P | AccelFlag::Shift;
constexpr uint8_t C = P | AccelFlag::Control;
constexpr uint8_t CS = C | AccelFlag::Shift;

// Entries 0-50 are the main window's, 51-69 the board pane's, 70 the games list's.
constexpr AcceleratorEntry kTable[] = {
    {P, 112, 4918}, {S, 112, 57669}, {P, 113, 4393}, {S, 113, 4392}, {P, 114, 4097},
    {S, 114, 4096}, {P, 115, 4386}, {S, 115, 4385}, {P, 116, 4162}, {P, 117, 4316},
    {S, 117, 4317}, {P, 118, 4211}, {S, 119, 4307}, {P, 120, 4154}, {P, 122, 4153},
    {C, 122, 4157}, {C, 'A', 4926}, {C, 'B', 4146}, {CS, 'B', 4137}, {C, 'C', 4922},
    {CS, 'C', 4927}, {C, 'D', 4308}, {C, 'F', 4085}, {CS, 'F', 4313}, {C, 'G', 4380},
    {CS, 'G', 4318}, {C, 'H', 4930}, {C, 'I', 4072}, {C, 'J', 4504}, {CS, 'J', 4503},
    {C, 'L', 4076}, {CS, 'M', 4264}, {C, 'M', 4077}, {C, 'N', 4800}, {C, 'O', 4910},
    {C, 'P', 4915}, {CS, 'P', 4314}, {C, 'Q', 4917}, {C, 'R', 4312}, {C, 'S', 4911},
    {CS, 'S', 4536}, {C, 'T', 4931}, {C, 'V', 4923}, {C, 'W', 4247}, {C, 'X', 4921},
    {C, 'Z', 4919}, {P, 27, 4084}, {C, 3, 4084}, {P, 19, 4084}, {CS, 38, 4843},
    {CS, 40, 4844},
    {P, 46, 4145}, {S, 46, 4265}, {P, 35, 4092}, {C, 35, 4086}, {C, 38, 4093},
    {P, 34, 4099}, {C, 39, 4091}, {P, 39, 4090}, {P, 40, 4095}, {P, 33, 4098},
    {C, 37, 4088}, {P, 37, 4089}, {P, 38, 4094}, {P, 36, 4087}, {P, 36, 4356},
    {P, 13, 4072}, {P, 166, 4331}, {P, 167, 4332}, {P, 9, 4355},
    {P, 46, 4437},
};
constexpr size_t kBoardGroupSize = 19;
constexpr size_t kGamesListGroupSize = 1;
constexpr size_t kTableSize = sizeof kTable / sizeof kTable[0];
constexpr size_t kMainGroupSize = kTableSize - kBoardGroupSize - kGamesListGroupSize;
static_assert(kTableSize == 71);

// The name of a key in shortcut texts: a string id, or the text itself.
void AppendKeyName(uint16_t key, WideString& text)
{
    if (key >= 'A' && key <= 'Z') {
        text += static_cast<char16_t>(key);
        return;
    }
    if (key >= 112 && key <= 123) {
        text += u'F';
        text.AppendInt(key - 111);
        return;
    }
    struct KeyName
    {
        uint16_t key;
        int stringId;
    };
    static const KeyName names[] = {
        {3, 3513}, {9, 3529}, {19, 3515}, {27, 3514}, {33, 3516}, {34, 3517}, {35, 3518},
        {36, 3519}, {37, 3520}, {38, 3521}, {39, 3522}, {40, 3523}, {45, 3524}, {46, 3525},
        {47, 3526}, {166, 3527}, {167, 3528},
    };
    for (const KeyName& name : names) {
        if (name.key == key) {
            text += WideString(name.stringId);
            return;
        }
    }
    text += u"Bug";
}

} // namespace

std::span<const AcceleratorEntry> AllAccelerators()
{
    return {kTable, kTableSize};
}

std::span<const AcceleratorEntry> MainAccelerators()
{
    return AllAccelerators().first(kMainGroupSize);
}

std::span<const AcceleratorEntry> BoardAccelerators()
{
    return AllAccelerators().subspan(kMainGroupSize, kBoardGroupSize);
}

std::span<const AcceleratorEntry> GamesListAccelerators()
{
    return AllAccelerators().last(kGamesListGroupSize);
}

bool FindAccelerator(int command, ShortcutKey& out)
{
    for (const AcceleratorEntry& entry : kTable) {
        if (entry.command == command) {
            out.key = entry.key;
            out.control = (entry.flags & AccelFlag::Control) != 0;
            out.shift = (entry.flags & AccelFlag::Shift) != 0;
            out.alt = (entry.flags & AccelFlag::Alt) != 0;
            return true;
        }
    }
    return false;
}

WideString ShortcutText(int command)
{
    WideString text;
    ShortcutKey key;
    if (!FindAccelerator(command, key))
        return text;
    const std::pair<bool, int> modifiers[] = {{key.control, 3510}, {key.shift, 3511}, {key.alt, 3512}};
    for (const auto& [on, stringId] : modifiers) {
        if (!on)
            continue;
        if (text.Length() > 0)
            text += u'+';
        text += WideString(stringId);
    }
    if (text.Length() > 0)
        text += u'+';
    AppendKeyName(key.key, text);
    return text;
}

void AppendShortcutText(int command, ShortcutForm form, WideString& label)
{
    if (label.Length() == 0)
        label.AppendInt(command);
    const WideString shortcut = ShortcutText(command);
    label.ApplyMnemonicSuffix(form == ShortcutForm::Parenthesised);
    if (shortcut.Length() == 0)
        return;
    if (form == ShortcutForm::Tab) {
        label += u'\t';
        label += shortcut;
    } else {
        label.RemoveMnemonic();
        label += u" (";
        label += shortcut;
        label += u')';
    }
}

WideString MenuTextWithShortcut(int command, ShortcutForm form, UserInterface* ui)
{
    // The captures buttons (4607 Black, 4608 White) have no label of their own: their tooltip
    // is the player's, which ends with the count of stones that colour captured.
    if (form == ShortcutForm::Parenthesised && ui && (command == 4607 || command == 4608))
        command -= 4607 - 4147;
    WideString label;
    label.LoadString(command);
    if (form == ShortcutForm::Parenthesised && ui && (command == 4147 || command == 4148)) {
        const int colour = command - 4146;
        WideString player;
        ui->Record().GetPlayerText(colour, player);
        label += u": ";
        label += player;
        const int captured = ui->DisplayBoard().Prisoners(colour);
        if (captured != 0) {
            label += u" [+";
            label.AppendInt(captured);
            label += u']';
        }
    }
    AppendShortcutText(command, form, label);
    return label;
}

WideString ToolTipText(int command, UserInterface* ui)
{
    WideString text = MenuTextWithShortcut(command, ShortcutForm::Parenthesised, ui);
    if (text.Length() >= 79)
        text.Delete(79, text.Length() - 79);
    return text;
}
