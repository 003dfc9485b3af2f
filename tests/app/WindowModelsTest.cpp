// The main window's menus and tool bands as data.

#include "app/MenuModel.h"
#include "app/ToolbarModel.h"
#include "CommandScript.h"

#include <cctype>
#include <set>
#include <string>

namespace {

class WindowModelsTest : public TreeCommandTest
{
};

// Reduces a band to its ids in order, so that it can be compared with a plain list.
std::vector<int> Ids(const std::vector<ToolItem>& items)
{
    std::vector<int> ids;
    for (const ToolItem& item : items)
        ids.push_back(item.id);
    return ids;
}

TEST_F(WindowModelsTest, PopupLabelsHaveDistinctMnemonicsAndTheirShortcuts)
{
    const MenuNode bar = BuildMenuBarModel();
    ASSERT_EQ(bar.children.size(), 7u);
    std::vector<std::string> titles;
    for (const WideString& label : PopupLabels(bar))
        titles.push_back(U8(label));
    EXPECT_EQ(titles, std::vector<std::string>({"&File", "&Edit", "&View", "&Play", "&Replay", "&Tools", "&Help"}));

    // The titles checked above put Replay at index 4 and Play at index 3.
    const MenuNode& replay = bar.children[4];
    const std::vector<WideString> labels = PopupLabels(replay);
    std::set<char16_t> mnemonics;
    // Labels and children share their index. Separators have an entry in both, so they are skipped
    // and not left out.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (replay.children[i].IsSeparator())
            continue;
        // A copy, so that labels[i] still has its mnemonic for the failure messages.
        WideString label = labels[i];
        const char16_t mnemonic = label.RemoveMnemonic();
        EXPECT_NE(mnemonic, 0) << U8(labels[i]);
        // insert reports false for a character already in the set, which means that two entries
        // share a mnemonic.
        EXPECT_TRUE(mnemonics.insert(mnemonic).second) << U8(labels[i]);
    }
    EXPECT_EQ(U8(labels[2]), "Find &Next\tF3");

    // Only the text before a line feed shows; the Play menu's stone entries.
    const std::vector<WideString> play = PopupLabels(bar.children[3]);
    // Stays false if no entry has the id, so a missing entry fails the test just like a wrong
    // label.
    bool found = false;
    for (size_t i = 0; i < play.size(); ++i)
        if (bar.children[3].children[i].id == 4271)
            found = U8(play[i]).find('\n') == std::string::npos && U8(play[i]).find("Black Stones") != std::string::npos;
    EXPECT_TRUE(found);
}

// Every English menu label's mnemonic is a letter or digit of its own text, never a
// bracketed letter the label lacks and never the blank ("&&" is a literal ampersand).
void CheckEnglishMnemonics(const MenuNode& popup, std::vector<std::string>& faults)
{
    // Adds each faulty label to the list instead of failing at once, so one run shows them all.
    const std::vector<WideString> labels = PopupLabels(popup);
    for (size_t i = 0; i < popup.children.size(); ++i) {
        const MenuNode& entry = popup.children[i];
        if (entry.IsSeparator())
            continue;
        // Goes down into the submenu and then still checks the label of the entry that opens it.
        if (entry.submenu)
            CheckEnglishMnemonics(entry, faults);
        // Cuts off the shortcut after the tab. Without a tab, find gives npos and the whole label
        // stays.
        const std::string label = U8(labels[i]).substr(0, U8(labels[i]).find('\t'));
        // The recent-files placeholder is never shown.
        if (entry.id == kRecentFilesPlaceholder)
            continue;
        // Finds an ending such as in "Open (&O)": 9 characters, with " (&" at position 4 and ")"
        // at the end. The loop below would accept it, since O is a letter.
        if (label.size() >= 5 && label.compare(label.size() - 5, 3, " (&") == 0 && label.back() == ')')
            faults.push_back(label);
        // In "Save && E&xit" the pair at 5 and 6 is skipped, then the mark at 9 is checked against
        // the x. The bound keeps at + 1 inside the label.
        for (size_t at = 0; at + 1 < label.size(); ++at) {
            if (label[at] != '&')
                continue;
            if (label[at + 1] == '&') {
                ++at;
                continue;
            }
            // The labels are UTF-8, whose bytes above 127 may be negative as char; isalnum is
            // undefined for such values without the cast.
            if (!std::isalnum(static_cast<unsigned char>(label[at + 1])))
                faults.push_back(label);
            break;
        }
    }
}

TEST_F(WindowModelsTest, EnglishMnemonicsAreLettersOfTheirOwnLabels)
{
    std::vector<std::string> faults;
    CheckEnglishMnemonics(BuildMenuBarModel(), faults);
    // Goes through every kind by number. A kind without entries, such as 15, adds nothing.
    for (int kind = 0; kind < kContextMenuCount; ++kind)
        CheckEnglishMnemonics(BuildContextMenuModel(kind), faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(WindowModelsTest, ContextMenusAndDropDownKinds)
{
    EXPECT_EQ(BuildContextMenuModel(6).children.size(), 2u);
    EXPECT_TRUE(BuildContextMenuModel(15).children.empty());
    EXPECT_TRUE(BuildContextMenuModel(38).children.empty());
    EXPECT_EQ(BuildContextMenuModel(13).children.back().id, 4324);
    EXPECT_EQ(DropDownMenuKind(4147, false), 10);
    // The same button opens another menu when the second argument is true.
    EXPECT_EQ(DropDownMenuKind(4147, true), 35);
    EXPECT_EQ(DropDownMenuKind(4000, false), 2);
}

TEST_F(WindowModelsTest, BandsAreCutExtendedAndSizedAsBuilt)
{
    EXPECT_EQ(Ids(ToolBandItems(2, false)), std::vector<int>({4081, 4147, 4607}));
    // Entries with id 0 count as positions, so 4162 is item 11, whose width is checked below.
    EXPECT_EQ(Ids(ToolBandItems(9, false)),
              std::vector<int>({4079, 4093, 4095, 4087, 4098, 4089, 4173, 4090, 4099, 4092, 0, 4162, 4145, 0, 4044}));
    EXPECT_EQ(Ids(ToolBandItems(19, false)).front(), 4501);
    EXPECT_EQ(Ids(ToolBandItems(1, false)), std::vector<int>({4800, 4910, 4911, 4072, 4541, 4543}));

    const std::vector<ToolItem> band21 = ToolBandItems(21, false);
    EXPECT_EQ(band21[1].id, 4259);
    EXPECT_EQ(band21[1].width, 140);
    EXPECT_EQ(band21[3].textId, 3533);  // Hint
    EXPECT_TRUE(band21[3].autoSize);
    // Default widths: 20 + 10, the player bands 32 + 10, drop-downs 17 more, small screens 2 less.
    EXPECT_EQ(ToolBandItems(9, false)[0].width, 30);
    // 20 + 10 - 2 for a small screen.
    EXPECT_EQ(ToolBandItems(9, true)[0].width, 28);
    // 20 + 10 + 17, so 4162 is a drop-down.
    EXPECT_EQ(ToolBandItems(9, false)[11].width, 47);
    // 32 + 10, so band 2 is a player band and its first item has no drop-down.
    EXPECT_EQ(ToolBandItems(2, false)[0].width, 42);
    EXPECT_TRUE(ToolBandItems(2, false)[1].dropDownWhole);
    // None of the default sums gives 56, so this button has a width of its own.
    EXPECT_EQ(GetToolbarButtonWidth(4501, true), 56);
    // A number without a band gives an empty list and no error.
    EXPECT_TRUE(ToolBandItems(27, false).empty());
}

} // namespace
