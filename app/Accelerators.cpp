// The shortcut table and the shortcut texts of menus and tooltips.

#include "app/Accelerators.h"

#include "app/CommandIds.h"

#include "commands/UserInterface.h"

namespace {

// Keeps one constant table of shortcuts and reads it in two directions. The window side takes
// consecutive slices of it as spans, while the text side searches it from a command to its key.
// MenuTextWithShortcut loads a label, AppendShortcutText completes it with the text from
// ShortcutText, and ToolTipText trims the result. The order of the table matters twice: it decides
// which slice an entry falls into and which of several keys a text shows.
constexpr uint8_t P = AccelFlag::VirtualKey | AccelFlag::NoMenuFlash;
constexpr uint8_t S = P | AccelFlag::Shift;
constexpr uint8_t C = P | AccelFlag::Control;
constexpr uint8_t CS = C | AccelFlag::Shift;

// Entries 0-50 are the main window's, 51-69 the board pane's, 70 the games list's.
constexpr AcceleratorEntry kTable[] = {
    {P, 112, CommandId::Help}, {S, 112, 57669}, {P, 113, CommandId::FindNextEngineDataPosition},
    {S, 113, CommandId::FindPreviousEngineDataPosition}, {P, 114, CommandId::FindNext},
    {S, 114, CommandId::FindPrevious}, {P, 115, CommandId::NextGame}, {S, 115, CommandId::PreviousGame},
    {P, 116, CommandId::AutomaticReplay}, {P, 117, CommandId::FocusOnBoard},
    {S, 117, CommandId::FocusOnComment}, {P, 118, CommandId::CaptureTactics},
    {S, 119, CommandId::CopyNodePath}, {P, 120, CommandId::PlayOneMove}, {P, 122, CommandId::AnalyzePosition},
    {C, 122, CommandId::AnalyzePositionAgain}, {C, 'A', CommandId::SelectAll},
    {C, 'B', CommandId::ShowBoardCoordinates}, {CS, 'B', CommandId::ShowDiagramCaption},
    {C, 'C', CommandId::Copy}, {CS, 'C', CommandId::CopyAsASCII}, {C, 'D', CommandId::FocusOnGameFilter},
    {C, 'F', CommandId::FindDialog}, {CS, 'F', CommandId::FocusOnFiles}, {C, 'G', CommandId::AnalyzeGame},
    {CS, 'G', CommandId::FocusOnGames}, {C, 'H', CommandId::Hint}, {C, 'I', CommandId::GameInfo},
    {C, 'J', CommandId::JosekiMatchingCornerArea}, {CS, 'J', CommandId::FusekiMatchingWholeBoard},
    {C, 'L', CommandId::NodeName}, {CS, 'M', CommandId::MakeMainBranch}, {C, 'M', CommandId::MakeMainLine},
    {C, 'N', CommandId::NewGame}, {C, 'O', CommandId::Open}, {C, 'P', CommandId::Print},
    {CS, 'P', CommandId::FocusOnPlayers}, {C, 'Q', CommandId::Exit}, {C, 'R', CommandId::GuessNextMove},
    {C, 'S', CommandId::Save}, {CS, 'S', CommandId::SaveAll}, {C, 'T', CommandId::ScoreMode},
    {C, 'V', CommandId::Paste}, {C, 'W', CommandId::OpponentToPlay}, {C, 'X', CommandId::Cut},
    {C, 'Z', CommandId::Undo}, {P, 27, CommandId::StopClock}, {C, 3, CommandId::StopClock},
    {P, 19, CommandId::StopClock}, {CS, 38, CommandId::MoveTextElementUp},
    {CS, 40, CommandId::MoveTextElementDown},
    // The board pane's.
    {P, 46, CommandId::DeleteMarksOrLastMove}, {S, 46, CommandId::DeleteThisBranch},
    {P, 35, CommandId::EndOfCurrentLineOfPlay}, {C, 35, CommandId::EndOfMainLineOfPlay},
    {C, 38, CommandId::MainLineOfPlay}, {P, 34, CommandId::ForwardTenMoves},
    {C, 39, CommandId::ForwardToNextBranch}, {P, 39, CommandId::NextMove},
    {P, 40, CommandId::NextAlternative}, {P, 33, CommandId::BackTenMoves},
    {C, 37, CommandId::BackToPreviousBranch}, {P, 37, CommandId::PreviousMove},
    {P, 38, CommandId::PreviousAlternative}, {P, 36, CommandId::StartOfGame},
    {P, 36, CommandId::BackToStartOfProblem}, {P, 13, CommandId::GameInfo},
    {P, 166, CommandId::BackUndoPreviousGoTo}, {P, 167, CommandId::ForwardRedoPreviousGoTo},
    {P, 9, CommandId::NextProblem},
    // The games list's.
    {P, 46, CommandId::DeleteGame},
};
// The group sizes must follow the table: the main group is what remains, 71 - 19 - 1 = 51 entries.
// An entry added to the board pane's part needs this number raised, or the borders of the slices
// shift.
constexpr size_t kBoardGroupSize = 19;
constexpr size_t kGamesListGroupSize = 1;
constexpr size_t kTableSize = sizeof kTable / sizeof kTable[0];
constexpr size_t kMainGroupSize = kTableSize - kBoardGroupSize - kGamesListGroupSize;
// Checks the total only. An entry moved from one group to another keeps 71 and compiles, so the
// group sizes have to be changed by hand.
static_assert(kTableSize == 71);

// The name of a key in shortcut texts: a string id, or the text itself.
void AppendKeyName(uint16_t key, WideString& text)
{
    // The code of a letter key is its capital letter, so the number goes into the text as it is:
    // 66 becomes B.
    if (key >= 'A' && key <= 'Z') {
        text += static_cast<char16_t>(key);
        return;
    }
    if (key >= 112 && key <= 123) {
        text += u'F';
        // F1 is 112, so key 122 gives 122 - 111 = 11, that is F11.
        text.AppendInt(key - 111);
        return;
    }
    struct KeyName
    {
        uint16_t key;
        int stringId;
    };
    // A new shortcut on a key that is no letter and not F1 to F12 needs a row here, or its text
    // falls through to the last line of the function.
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
    // Table order picks the key shown for a command with several. StopClock has key 27 first, then
    // Ctrl with key 3 and key 19, so its text names key 27. When nothing matches, out keeps what
    // the caller had in it.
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
    // The modifiers come in this fixed order, so a CS entry for B reads control, shift, B with a
    // plus between the parts.
    const std::pair<bool, int> modifiers[] = {{key.control, 3510}, {key.shift, 3511}, {key.alt, 3512}};
    for (const auto& [on, stringId] : modifiers) {
        if (!on)
            continue;
        if (text.Length() > 0)
            text += u'+';
        text += WideString(stringId);
    }
    // Joins the key to the modifiers; without a modifier the text is still empty and F5 gets no
    // leading plus.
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
    // Done before the early return, so a label without a shortcut gets this step as well.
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
    // The captures buttons have no label of their own: their tooltip is the player's, which
    // ends with the count of stones that colour captured.
    const bool captures = command == CommandId::BlackCaptures || command == CommandId::WhiteCaptures;
    // Swaps the command itself, so the label, the player text and the shortcut below are all those
    // of the player button. Without a user interface the captures command keeps its own id.
    if (form == ShortcutForm::Parenthesised && ui && captures)
        command = command == CommandId::BlackCaptures ? CommandId::BlackPlayer : CommandId::WhitePlayer;
    WideString label;
    label.LoadString(command);
    const bool playerButton = command == CommandId::BlackPlayer || command == CommandId::WhitePlayer;
    if (form == ShortcutForm::Parenthesised && ui && playerButton) {
        const int colour = command == CommandId::BlackPlayer ? BLACK : WHITE;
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
    // Comes last, since the shortcut has to follow the player text and the captures.
    AppendShortcutText(command, form, label);
    return label;
}

WideString ToolTipText(int command, UserInterface* ui)
{
    WideString text = MenuTextWithShortcut(command, ShortcutForm::Parenthesised, ui);
    // The cut falls on the finished text, shortcut included: of 85 units the last 6 go.
    if (text.Length() >= 79)
        text.Delete(79, text.Length() - 79);
    return text;
}
