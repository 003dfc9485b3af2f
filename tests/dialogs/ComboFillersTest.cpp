// The shared combo fillers: every filler's entries and selection as one table, and
// SelectOrInsertComboText not inserting twice.

#include "DialogDriver.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/ComboFillers.h"
#include "foundation/Clock.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "platform/gui/WxText.h"

#include <functional>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>

namespace {

// Runs the combo fillers on real controls and compares the entries and the selection they leave.
// Each row of the main table holds a function that fills a list, and it is run on both a plain
// choice and an editable combo box, since the fillers work on the base class that the two share.
// The result is copied into plain strings before it is compared. Some of the expected lists are
// built from the same options and user interface that the fillers are given, so changed print
// sizes or player kinds carry over to them. The second test works on a single list, where the
// order of the calls matters.
std::string U8(const WideString& text)
{
    return std::string(wxString(ToWx(std::u16string_view(text.Data(), text.Length()))).utf8_str());
}

// A copy of a list's state, with the entries in UTF-8 and in list order. A selection of -1 means
// that nothing is selected.
struct Filled
{
    std::vector<std::string> entries;
    int selection;
};

// Takes the common base class, so one function reads both kinds of control.
Filled Read(wxItemContainer& combo)
{
    Filled filled;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        filled.entries.push_back(combo.GetString(i).utf8_string());
    filled.selection = combo.GetSelection();
    return filled;
}

// Provides a frame as the parent for the controls, as they cannot be created without one.
class ComboFillersTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skipped or failed base set-up leaves the frame null, which TearDown allows for.
        if (IsSkipped() || HasFailure())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "fillers");
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        WindowTest::TearDown();
    }
    // Parent and owner of every control the tests create; null until SetUp has succeeded.
    wxFrame* m_frame = nullptr;
    // The options registered with their defaults, whichever test of the program ran before.
    TestOptions m_options;
};

TEST_F(ComboFillersTest, EveryFillerGivesItsEntriesAndSelection)
{
    WideString today;
    GetTodayText(today);
    // Both players get the same name so that the last row can show it listed once and not twice.
    SetStringOption(Opt::BlackPlayer, WideString(u"Honinbo"));
    SetStringOption(Opt::WhitePlayer, WideString(u"Honinbo"));
    const int presetSize = GetOption(Opt::PrintSizeMedium);
    const std::string medium = std::to_string(presetSize) + " twips (Medium)";
    DialogTestUserInterface ui;
    std::vector<std::string> kinds;
    // Numbers for which the interface gives no name are left out, so the expected list has no
    // gaps.
    for (int kind = 1; kind <= 22; ++kind) {
        WideString name;
        if (ui.GetPlayerKindName(kind, true, name))
            kinds.push_back(U8(name));
    }
    // Expected player list: the given names first, then the kinds, then the two fixed entries. The
    // argument is a copy, so it can be extended and returned.
    auto withKinds = [&](std::vector<std::string> front) {
        front.insert(front.end(), kinds.begin(), kinds.end());
        front.push_back("GNU Go");  // the engine of the first GTP slot by default
        front.push_back("<Your Name>");
        return front;
    };
    // Six grids and then five print sizes, 11 entries in all. Medium is the third size and so
    // stands at index 6 + 2 = 8, the selection expected when its text is passed. A size that
    // matches no preset adds a twelfth entry.
    auto layoutEntries = [&](bool other) {
        std::vector<std::string> out = {"1 x 1 (1)", "1 x 2 (2)", "2 x 2 (4)", "2 x 3 (6)", "3 x 4 (12)", "4 x 5 (20)"};
        const std::pair<int, const char*> sizes[] = {{Opt::PrintSizeFullPage, "Full page"}, {Opt::PrintSizeLarge, "Large"},
                                                     {Opt::PrintSizeMedium, "Medium"}, {Opt::PrintSizeSmall, "Small"},
                                                     {Opt::PrintSizeTiny, "Tiny"}};
        for (const auto& [option, label] : sizes)
            out.push_back(std::to_string(GetOption(option)) + " twips (" + label + ")");
        if (other)
            out.push_back("12345 twips (Other)");
        return out;
    };
    const std::vector<std::string> results = {"W+", "B+", "0 (Draw)", "W+R (Resign)", "B+R", "W+T (Time)", "B+T",
                                              "W+F (Forfeit)", "B+F", "Void (No result)", "? (Unknown)"};
    const std::vector<std::string> rules = {"Simple", "Japanese", "Chinese", "AGA (Territory)", "AGA (Area)", "GOE (Ing)", "IGS", "NZ"};
    // Expected list for a text that is no entry: it is put in front, and the others move down by
    // one.
    auto with = [](std::string first, std::vector<std::string> rest) {
        rest.insert(rest.begin(), first);
        return rest;
    };
    // Receives the text of the board size from the filler. The table does not check it; the call
    // after the loop does.
    WideString boardText;

    const struct
    {
        const char* what;
        // Takes the base class, so the same function can fill both controls. It runs once for each
        // of them and must give the same result both times.
        std::function<void(wxItemContainer&)> fill;
        std::vector<std::string> entries;
        int selection;
    } cases[] = {
        {"board size 25 counts as 19", [&](wxItemContainer& c) { FillBoardSizeCombo(c, 25, boardText); },
         {"9 x 9", "13 x 13", "19 x 19"}, 2},
        {"board size 19", [&](wxItemContainer& c) { FillBoardSizeCombo(c, 19, boardText); }, {"9 x 9", "13 x 13", "19 x 19"}, 2},
        {"board size 5 comes first", [&](wxItemContainer& c) { FillBoardSizeCombo(c, 5, boardText); },
         {"5 x 5", "9 x 9", "13 x 13", "19 x 19"}, 0},
        {"board size 11 between 9 and 13", [&](wxItemContainer& c) { FillBoardSizeCombo(c, 11, boardText); },
         {"9 x 9", "11 x 11", "13 x 13", "19 x 19"}, 1},
        {"komi", [](wxItemContainer& c) { FillKomiCombo(c); }, {"0", "0.5", "5.5", "6.5", "7.5"}, -1},
        {"rules select case-insensitively", [](wxItemContainer& c) { FillRulesCombo(c, WideString(u"chinese")); }, rules, 2},
        {"rules unknown go first", [&](wxItemContainer& c) { FillRulesCombo(c, WideString(u"Ancient")); },
         with("Ancient", rules), 0},
        {"results match ignoring case", [](wxItemContainer& c) { FillResultCombo(c, WideString(u"w+r (resign)")); }, results, 3},
        {"a result that is no entry goes first", [&](wxItemContainer& c) { FillResultCombo(c, WideString(u"W+R")); },
         with("W+R", results), 0},
        {"results with an empty text select nothing", [](wxItemContainer& c) { FillResultCombo(c, WideString()); }, results, -1},
        {"an empty date still gives three entries", [](wxItemContainer& c) { FillDateCombo(c, WideString()); },
         {"", U8(today), "YYYY-MM-DD"}, 0},
        {"a date", [](wxItemContainer& c) { FillDateCombo(c, WideString(u"1990-05-01")); },
         {"1990-05-01", U8(today), "YYYY-MM-DD"}, 0},
        {"layouts with a preset print size", [&](wxItemContainer& c) {
             // Set inside the function, so that it takes effect just before this row is filled and
             // not while the table is being built. The value equals the medium preset, so no
             // further entry is expected.
             SetOption(Opt::PrintSize, presetSize);
             FillLayoutCombo(c, WideString(u"2 x 2 (4)"));
         }, layoutEntries(false), 2},
        {"layouts with another print size", [&](wxItemContainer& c) {
             // Equals none of the five presets, so the filler has to add it as the last entry.
             // Medium stays at index 8.
             SetOption(Opt::PrintSize, 12345);
             FillLayoutCombo(c, WideString(NarrowString(medium.c_str()), 65001));
         }, layoutEntries(true), 8},
        {"players without stored names", [&](wxItemContainer& c) { FillPlayerCombo(ui, c, WideString(), true); },
         withKinds({}), -1},
        {"players with stored names once", [&](wxItemContainer& c) { FillPlayerCombo(ui, c, WideString(u"Honinbo"), false); },
         withKinds({"Honinbo"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool editable : {false, true}) {
            // Both branches are cast to the base class because a conditional needs one common
            // type, and the two controls are different classes.
            wxItemContainer* combo = editable ? static_cast<wxItemContainer*>(new wxComboBox(m_frame, wxID_ANY))
                                              : static_cast<wxItemContainer*>(new wxChoice(m_frame, wxID_ANY));
            c.fill(*combo);
            const Filled filled = Read(*combo);
            EXPECT_EQ(filled.entries, c.entries);
            EXPECT_EQ(filled.selection, c.selection);
        }
    }
    // Repeats the row for size 11, this time for the text written back, which must name the size
    // that was inserted. The frame owns the control.
    FillBoardSizeCombo(*new wxChoice(m_frame, wxID_ANY), 11, boardText);
    EXPECT_EQ(U8(boardText), "11 x 11");
}

TEST_F(ComboFillersTest, TheEncodingListKeepsWhatWasThereAndInsertsOnce)
{
    auto* combo = new wxChoice(m_frame, wxID_ANY);
    // An entry from before the call, to show that the filler appends and does not clear the list.
    combo->Append("first");
    FillEncodingCombo(*combo, WideString(u"Unicode (UTF-8): utf-8"));
    const Filled filled = Read(*combo);
    // Stops the test if the list is too short, since entries up to index 4 are read below.
    ASSERT_GE(filled.entries.size(), 5u);
    EXPECT_EQ(filled.entries[0], "first");
    EXPECT_EQ(filled.entries[1], "Western European (ISO): iso-8859-1");
    EXPECT_EQ(filled.entries[3], "Japanese (Shift-JIS): shift_jis");
    EXPECT_EQ(filled.entries[4], " ");
    // The text passed in is found at index 2, with the earlier entry counted.
    EXPECT_EQ(filled.selection, 2);

    SelectOrInsertComboText(*combo, WideString(u"Klingon"));
    // Differs only in case from the entry just inserted, so it must be found and selected, not
    // added.
    SelectOrInsertComboText(*combo, WideString(u"klingon"));
    EXPECT_EQ(combo->GetString(0), "Klingon");
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetCount(), filled.entries.size() + 1) << "a second call does not insert again";
    // An empty text neither inserts nor clears: the selection stays at the entry chosen before.
    SelectOrInsertComboText(*combo, WideString());
    EXPECT_EQ(combo->GetSelection(), 0);
}

} // namespace
