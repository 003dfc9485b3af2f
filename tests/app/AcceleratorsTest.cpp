// Shortcut texts of menus and tooltips, read from the one accelerator table.

#include "app/Accelerators.h"
#include "CommandScript.h"
#include "ShippedLanguages.h"

#include <set>

namespace {

class AcceleratorsTest : public TreeCommandTest
{
};

TEST_F(AcceleratorsTest, MenuAndTooltipTextsCarryTheFirstKeyOfTheCommand)
{
    struct Case
    {
        int command;
        ShortcutForm form;
        const char* expected;
    };
    const Case cases[] = {
        {4137, ShortcutForm::Tab, "Show Diagram Caption\tCtrl+Shift+B"},
        {4162, ShortcutForm::Tab, "Automatic Replay\tF5"},
        {4918, ShortcutForm::Tab, "Mivorel Help\tF1"},
        {4084, ShortcutForm::Tab, "Stop Clock\tEsc"},
        {4072, ShortcutForm::Tab, "Game Info...\tCtrl+I"},
        {4087, ShortcutForm::Tab, "Start of Game\tHome"},
        {4356, ShortcutForm::Tab, "Back to Start of Problem\tHome"},
        {4910, ShortcutForm::Tab, "&Open...\tCtrl+O"},
        {4912, ShortcutForm::Tab, "Save &As..."},
        {4910, ShortcutForm::Parenthesised, "Open... (Ctrl+O)"},
        {4157, ShortcutForm::Parenthesised, "4157 (Ctrl+F11)"},
        {4088, ShortcutForm::Parenthesised, "Back to Previous Branch (Ctrl+Left Arrow)"},
        {4271, ShortcutForm::Parenthesised,
         "Add/Remove Black Stones\nDrag to add multiple stones\nHold down Shift key to add white stones"},
        {4355, ShortcutForm::Parenthesised, "Next Problem (Correct / Total) (Tab)"},
        {4265, ShortcutForm::Tab, "Delete This Branch\tShift+Delete"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(MenuTextWithShortcut(c.command, c.form)), c.expected) << c.command;
    EXPECT_EQ(U8(ShortcutText(57669)), "Shift+F1");
    EXPECT_EQ(U8(ShortcutText(4916)), "");
}

TEST_F(AcceleratorsTest, TheTableSplitsIntoItsGroupsAndFindsTheFirstEntry)
{
    EXPECT_EQ(AllAccelerators().size(), 71u);
    EXPECT_EQ(MainAccelerators().size(), 51u);
    EXPECT_EQ(BoardAccelerators().size(), 19u);
    ASSERT_EQ(GamesListAccelerators().size(), 1u);
    // Delete deletes a game in the games list and the last move on the board.
    EXPECT_EQ(GamesListAccelerators()[0].command, 4437);
    EXPECT_EQ(BoardAccelerators()[0].command, 4145);
    ShortcutKey key;
    ASSERT_TRUE(FindAccelerator(4072, key));
    EXPECT_EQ(key.key, 'I');
    EXPECT_TRUE(key.control);
    EXPECT_FALSE(FindAccelerator(4916, key));
}

TEST_F(AcceleratorsTest, PlayerButtonTooltipsShowThePlayerAndTheCaptures)
{
    Open("(;GM[1]SZ[9]PB[Shusaku]PW[Genan];B[ba];W[aa];B[ab])");
    GoTo("0+3");
    EXPECT_EQ(U8(ToolTipText(4147, &Ui())), "Black: Shusaku [+1]");
    EXPECT_EQ(U8(ToolTipText(4148, &Ui())), "White: Genan");
    // The captures buttons, which show only a count, tell whose count it is.
    EXPECT_EQ(U8(ToolTipText(4607, &Ui())), "Black: Shusaku [+1]");
    Open("(;GM[1]SZ[9]PB[Shusaku]PW[Genan];B[aa];W[ba];B[ii];W[ab])");
    GoTo("0+4");
    EXPECT_EQ(U8(ToolTipText(4608, &Ui())), "White: Genan [+1]");
    // Tooltips are cut to 79 units.
    Open("(;GM[1]SZ[9]PB[Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku Shusaku])");
    EXPECT_EQ(ToolTipText(4147, &Ui()).Length(), 79);
}

// In French the shortcut texts of tooltips and menus name the keys in French, and so does the
// View menu's Focus submenu its title.
TEST_F(AcceleratorsTest, FrenchNamesTheKeysOfItsShortcutsInFrench)
{
    LoadLanguageFiles(Lang::French, ShippedLanguageFile(), WideString());
    ASSERT_EQ(GetLanguage(), Lang::French);
    struct Case
    {
        int command;
        const char* expected;
    };
    const Case cases[] = {
        {4088, "Ctrl+Flèche gauche"},
        {4265, "Maj+Suppr"},
        {4087, "Origine"},
        {57669, "Maj+F1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(ShortcutText(c.command)), c.expected) << c.command;
    // Tooltips and menus both show the French names.
    const std::string tooltip = U8(MenuTextWithShortcut(4265, ShortcutForm::Parenthesised));
    EXPECT_NE(tooltip.find("(Maj+Suppr)"), std::string::npos) << tooltip;
    const std::string menu = U8(MenuTextWithShortcut(4265, ShortcutForm::Tab));
    EXPECT_NE(menu.find("\tMaj+Suppr"), std::string::npos) << menu;
    // Every named key of the table reads otherwise than in English, but for the names French
    // writes as English does.
    const std::set<std::string> same = {"Ctrl", "Alt", "Pause", "Tab"};
    for (int id = 3510; id <= 3529; ++id) {
        const std::string french = U8(WideString(id));
        if (!same.count(french)) {
            EXPECT_NE(french, U8(WideString(GetEnglishTexts()[id]))) << id;
        }
    }
    EXPECT_NE(U8(WideString(3474)), "Focus");
    LoadLanguageFiles(Lang::English, WideString(u"/nonexistent/Language.tmx"), WideString());
}

} // namespace
