// The language step of the main window: the language dialog over the real frame turns the
// menus to the chosen translation memory at once and stores the paths; Restore Defaults and
// the game-information box; the interface-language commands 4650 + n, which also turn the
// tab strip and the lists.

#include "ShippedLanguages.h"
#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "display/window/FileAndPlayerPanes.h"
#include "display/window/GamesListPane.h"
#include "display/window/TabStripPane.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LanguageFileDialog.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"
#include "library/GamesTab.h"
#include "library/PaneIds.h"
#include "platform/gui/WxText.h"
#include "records/Property.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

// Sends commands to a real MainFrame and checks the texts it shows and the options it stores. No
// dialog waits for a user: the modal runner and the file dialog runner that a test installs work
// the controls from inside RunCommand and return the answer the frame goes on with. A test
// therefore installs its runners before the command, and calls Settle after a language command
// before it reads the window. The loaded language outlives a test, so the fixture resets it at the
// end. Texts are compared as UTF-8 strings.
std::string LanguageUtf8(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

// The bytes are read as code page 65001, UTF-8, so a path such as "first ü.tmx" keeps its umlaut.
WideString LanguageWide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

// The event is handled before the call returns, so a runner can read the dialog's new state on its
// next line. A missing control ends this function but not the calling test, since ASSERT_NE only
// returns from here.
void Press(wxDialog& dialog, int id)
{
    wxWindow* control = FindControl(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    // The event carries the control's own wx id, because id is the program's number and the two
    // can differ.
    wxCommandEvent event(dynamic_cast<wxCheckBox*>(control) ? wxEVT_CHECKBOX : wxEVT_BUTTON, control->GetId());
    event.SetEventObject(control);
    // With a real click the box has changed before its event arrives, but an event made by hand
    // changes nothing, so the box is turned first. A checked box becomes unchecked and the event
    // carries 0. SetValue sends no event of its own, so the handler runs once.
    if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
        check->SetValue(!check->GetValue());
        event.SetInt(check->GetValue());
    }
    control->HandleWindowEvent(event);
}

// The cast is unchecked: id must name a text control that exists in this dialog.
std::string EditText(wxDialog& dialog, int id)
{
    return static_cast<wxTextCtrl*>(FindControl(dialog, id))->GetValue().utf8_string();
}

class LanguageWindowTest : public MainWindowTest
{
protected:
    // GoogleTest also runs this after a failed ASSERT, so a test that stops halfway in German
    // still puts the language back.
    void TearDown() override
    {
        // The process's other tests run in English.
        LoadLanguageFiles(9, WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"));
        MainWindowTest::TearDown();
    }

    // A German memory with the File menu's title, and one with a single other text.
    std::string GermanMemory(const std::string& name, bool withFileMenu)
    {
        // This unit is in both variants, so the file has a German text even without the menu
        // title. The first test needs that: it loads such a file and expects language 7.
        std::string units = "<tu tuid=\"3252\"><tuv xml:lang=\"de\"><seg>ODER</seg></tuv></tu>\n";
        // The access key is stored as a suffix. The menu tests expect the title as "Datei", while
        // the merge test expects the raw "Datei (D)" in the table.
        if (withFileMenu)
            units += "<tu tuid=\"3461\"><tuv xml:lang=\"de\"><seg>Datei (D)</seg></tuv></tu>\n";
        return WriteScratchFile(name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n" +
                                          units + "</body></tmx>\n");
    }

    // The menu bar is fetched anew on each call, so the result is right even if the frame has
    // replaced its bar. Without a bar the title is empty, which fails the comparisons instead of
    // crashing.
    std::string FirstMenuTitle()
    {
        wxMenuBar* bar = m_frame->GetMenuBar();
        return bar ? bar->GetMenuLabelText(0).utf8_string() : "";
    }
};

TEST_F(LanguageWindowTest, ChoosingAMemoryTurnsTheMenusAtOnceAndStoresThePaths)
{
    // German is already the language, but this memory has no text 3461, so the File menu stays
    // "File". A later "Datei" can then come only from the memory chosen in the dialog, not from a
    // change of language.
    LoadLanguageFiles(7, LanguageWide(GermanMemory("first ü.tmx", false)), WideString());
    ASSERT_EQ(GetLanguage(), 7);
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    EXPECT_EQ(FirstMenuTitle(), "File");

    // The umlaut and the spaces must survive the file chooser, the path field and the stored
    // option, which are each compared with this string.
    const std::string chosen = GermanMemory("Übersetzung mit Leerzeichen.tmx", true);
    std::vector<FileDialogRequest> requests;
    m_frame->SetFileDialogRunner([&](FileDialogRequest& request) {
        // The copy is taken before the path is filled in, so it shows the request as the frame
        // made it.
        requests.push_back(request);
        request.path = FromWx(wxString::FromUTF8(chosen));
        return true;
    });
    std::string shownPath, menuWhileOpen;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        Press(dialog, LanguageFileDialog::UiBrowseId);
        shownPath = EditText(dialog, LanguageFileDialog::UiPathId);
        Press(dialog, 1);
        // Read while the runner still holds the dialog open: the menus must have turned in the
        // handler of button 1, not after RunCommand has finished with the dialog.
        menuWhileOpen = FirstMenuTitle();
        // The dialog's return code is mapped back to the program's number. The runner answers OK
        // only if pressing button 1 really ended the dialog with 1.
        return FromWxId(dialog.GetReturnCode()) == 1 ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    });
    ASSERT_TRUE(m_frame->RunCommand(4824, false));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(LanguageUtf8(WideString(requests[0].filter.c_str())), "TMX Files (*.tmx)\t*.tmx;\t");
    EXPECT_EQ(shownPath, chosen);
    EXPECT_EQ(menuWhileOpen, "Datei") << "the menus follow at once";
    EXPECT_EQ(FirstMenuTitle(), "Datei");
    EXPECT_EQ(LanguageUtf8(GetStringOption(Opt::LanguageFile)), chosen);
    // Nobody touched the game-information path, yet OK stores it too, with the same default path
    // that Restore Defaults puts into the field.
    EXPECT_EQ(LanguageUtf8(GetStringOption(Opt::GameInfoFile)), LanguageUtf8(GetGameInfoTmxPath(true)));
    EXPECT_EQ(GetOption(Opt::Language), 7);
}

// The thanks to the translators: German and French ship, so neither says that it has no
// translator yet, as Russian and Polish, which do not ship, do; in every shipped language.
TEST_F(LanguageWindowTest, TheLanguageDialogCreditsTheLanguagesThatShip)
{
    for (int language : {Lang::English, Lang::German, Lang::Japanese}) {
        SCOPED_TRACE(language);
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
        m_frame->Show();
        Settle();
        std::map<int, std::string> names;
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            for (int id : {2463, 2466, 2468, 2449})
                if (wxWindow* name = FindControl(dialog, id))
                {
                    // Without the access key that each label gets: " (K)" in Japanese.
                    std::string text = wxControl::RemoveMnemonics(name->GetLabel()).utf8_string();
                    // Two labels with the same words can have different keys, so the key must go
                    // before they are compared. The suffix is four bytes: "ABC (K)" has seven and
                    // is cut to "ABC". The size check keeps size() - 4 from wrapping around on a
                    // short text.
                    if (text.size() > 4 && text.compare(text.size() - 4, 2, " (") == 0 && text.back() == ')')
                        text.resize(text.size() - 4);
                    names[id] = text;
                }
            return static_cast<int>(wxID_CANCEL);
        });
        ASSERT_TRUE(m_frame->RunCommand(4824, false));
        // A control that is not found leaves no entry. Without this check, the lookups below would
        // insert empty strings, and two missing names would count as equal.
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[2463], names[2468]) << "Russian and Polish: no translator yet";
        EXPECT_NE(names[2466], names[2463]) << "German ships";
        EXPECT_NE(names[2449], names[2463]) << "French ships";
        // wxWidgets puts off the deletion of a top-level window, so Settle lets it happen before
        // the next language builds its frame. The pointer is cleared so that nothing uses the
        // dying window.
        m_frame->Destroy();
        m_frame = nullptr;
        Settle();
    }
}

// Restore Defaults puts back the paths and the Korean box but not "Translate game info:";
// unchecking that box greys three controls, and OK still stores their values.
TEST_F(LanguageWindowTest, RestoreDefaultsKeepsTheGameInfoBoxAndOkStoresGreyedValues)
{
    SetStringOption(Opt::LanguageFile, LanguageWide("/somewhere/else.tmx"));
    SetOption(Opt::TranslateGameInfo, 1);
    SetOption(Opt::KoreanNamesInKanji, 1);
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    std::string before, restored, restoredInfo;
    // The first flag starts as false and is expected to be true, so the test fails if the runner
    // is not called.
    bool translateAfterDefaults = false, koreanAfterDefaults = true;
    std::vector<bool> greyed;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        before = EditText(dialog, LanguageFileDialog::UiPathId);
        Press(dialog, LanguageFileDialog::DefaultsId);
        restored = EditText(dialog, LanguageFileDialog::UiPathId);
        restoredInfo = EditText(dialog, LanguageFileDialog::InfoPathId);
        translateAfterDefaults = static_cast<wxCheckBox*>(FindControl(dialog, LanguageFileDialog::TranslateInfoId))->GetValue();
        koreanAfterDefaults = static_cast<wxCheckBox*>(FindControl(dialog, LanguageFileDialog::KoreanId))->GetValue();
        // The Korean box has to be pressed before the game-information box, because unchecking the
        // latter greys it. It stands at its default here, so a default of 0 becomes 1 and any
        // other becomes 0; that is the value OK must store from the greyed box.
        Press(dialog, LanguageFileDialog::KoreanId);
        Press(dialog, LanguageFileDialog::TranslateInfoId);
        for (int id : {LanguageFileDialog::InfoPathId, LanguageFileDialog::InfoBrowseId, LanguageFileDialog::KoreanId})
            greyed.push_back(!FindControl(dialog, id)->IsEnabled());
        Press(dialog, 1);
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(m_frame->RunCommand(4824, false));
    EXPECT_EQ(before, "/somewhere/else.tmx");
    EXPECT_EQ(restored, LanguageUtf8(GetLanguageTmxPath(true)));
    // The comparison above would also hold if both paths were empty; this one checks that there is
    // a real file name.
    EXPECT_NE(restored.find("/Language.tmx"), std::string::npos);
    EXPECT_EQ(restoredInfo, LanguageUtf8(GetGameInfoTmxPath(true)));
    EXPECT_TRUE(translateAfterDefaults) << "Restore Defaults leaves Translate game info";
    EXPECT_EQ(koreanAfterDefaults, GetOptionDefault(Opt::KoreanNamesInKanji) != 0);
    EXPECT_EQ(greyed, std::vector<bool>(3, true));
    EXPECT_EQ(GetOption(Opt::TranslateGameInfo), 0);
    EXPECT_EQ(GetOption(Opt::KoreanNamesInKanji), GetOptionDefault(Opt::KoreanNamesInKanji) != 0 ? 0 : 1)
        << "the greyed box's value is stored";
    EXPECT_EQ(LanguageUtf8(GetStringOption(Opt::GameInfoFile)), restoredInfo);
}

// Commands 4650 + n switch the interface language of a memory that has it: the menus follow
// once the command's event is over, and option 126 keeps the language.
TEST_F(LanguageWindowTest, TheLanguageCommandsSwitchTheMenus)
{
    // The memory has German texts only, so "File" at the start and after switching back is the
    // program's own text.
    LoadLanguageFiles(9, LanguageWide(GermanMemory("both.tmx", true)), WideString());
    ASSERT_EQ(GetLanguage(), 9);
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    EXPECT_EQ(FirstMenuTitle(), "File");
    // 4650 + 7 = 4657 selects German and 4650 + 9 = 4659 English. Without Settle the old menus
    // would still be read, since they are turned after the command.
    ASSERT_TRUE(m_frame->RunCommand(4650 + 7, false));
    Settle();
    EXPECT_EQ(FirstMenuTitle(), "Datei");
    EXPECT_EQ(GetOption(Opt::Language), 7);
    ASSERT_TRUE(m_frame->RunCommand(4650 + 9, false));
    Settle();
    EXPECT_EQ(FirstMenuTitle(), "File");
    EXPECT_EQ(GetOption(Opt::Language), 9);
}

// The translation memory beside the program: the Help menu offers each of its languages by
// its own name, German turns the window at once and English turns it back; the main window is
// pictured in German and, when shipped, in Japanese.
TEST_F(LanguageWindowTest, TheShippedLanguagesAreOfferedAndTurnTheWindow)
{
    LoadLanguageFiles(9, ShippedLanguageFile(), WideString());
    m_frame = new MainFrame(wxRect(0, 0, 1000, 720), false);
    m_frame->Show();
    Settle();
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The Help menu is taken by position, as the last one, because its title depends on the
    // language.
    wxMenu* help = bar->GetMenu(bar->GetMenuCount() - 1);
    const std::vector<int> languages = ShippedLanguages();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(languages.empty());
    for (int language : languages) {
        WideString name;
        ASSERT_TRUE(GetNativeLanguageName(language, name));
        const wxMenuItem* item = help->FindItem(4650 + language);
        ASSERT_NE(item, nullptr) << ShippedLanguageCode(language);
        EXPECT_NE(item->GetItemLabelText().utf8_string().find(LanguageUtf8(name)), std::string::npos)
            << item->GetItemLabelText().utf8_string();
    }
    for (int language : {int(Lang::German), int(Lang::Japanese)}) {
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            continue;
        ASSERT_TRUE(m_frame->RunCommand(4650 + language, false));
        Settle();
        EXPECT_EQ(GetLanguage(), language);
        EXPECT_EQ(GetOption(Opt::Language), language);
        // The text is fetched after the switch, so it is in the new language. rfind with position
        // 0 looks only at the start, so the menu title may go on after this text.
        WideString fileMenu = GetUIText(3461);
        fileMenu.ApplyMnemonicSuffix(true);
        EXPECT_EQ(FirstMenuTitle().rfind(LanguageUtf8(fileMenu), 0), 0u) << FirstMenuTitle();
        // The language code in the name keeps one picture from overwriting the other.
        const std::string picture = "main-window-" + ShippedLanguageCode(language) + ".png";
        EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / picture).string()));
    }
    ASSERT_TRUE(m_frame->RunCommand(4650 + 9, false));
    Settle();
    EXPECT_EQ(FirstMenuTitle(), "File");
    EXPECT_EQ(GetOption(Opt::Language), 9);
}

// A change of the interface language turns the tab strip's captions and the headers and
// captions of the games, players and files lists; switching back turns them back.
TEST_F(LanguageWindowTest, TheTabStripAndTheListsFollowTheLanguage)
{
    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    const int tab = m_frame->Ui().GetCurrentTab();
    // Each pane is one bit at its Pane number, added to the tab's own flags so that the other
    // panes stay. The 1 is 64 bits wide because a shift of 32 or more is undefined for an ordinary
    // int. The flags are set before the frame is shown and laid out, and the three lists must
    // exist after that.
    m_frame->Tabs().SetDisplayFlags(tab, m_frame->Tabs().GetDisplayFlags(tab) | (uint64_t{1} << Pane::Games) |
                                             (uint64_t{1} << Pane::Players) | (uint64_t{1} << Pane::Files));
    m_frame->Show();
    m_frame->LayoutWindows();
    Settle();
    // The order is shared with captions below: 0 games, 1 players, 2 files. The pointers are used
    // again after both switches, so the panes must survive a change of language.
    ReportListPane* lists[] = {m_frame->GamesList(), m_frame->PlayersList(), m_frame->FilesList()};
    for (ReportListPane* list : lists)
        ASSERT_NE(list, nullptr);

    // Every text in question gets a German one: the headers' property names, the games tab's
    // name and the count words of the captions.
    std::set<int> ids = {3207, 3031, 3032, 3033, 3034, 3223, 3224};
    // Columns without a name id are left out and keep their own title in both languages. The set
    // drops ids that several columns share, so the memory gets one unit for each id.
    for (ReportListPane* list : lists)
        for (int k = 0; k < list->GetColumnCount(); ++k)
            if (int id = PropertyNameId(list->Columns().ColumnIdAt(k)); id > 0)
                ids.insert(id);
    std::map<int, std::string> germanTexts;
    std::string units;
    for (int id : ids) {
        // The English text must be read now, before the memory is loaded and the language changes.
        // The prefix makes each German text differ from its English one, and the last loop finds
        // leftovers by it.
        germanTexts[id] = "DE " + LanguageUtf8(GetUIText(id));
        units += "<tu tuid=\"" + std::to_string(id) + "\"><tuv xml:lang=\"de\"><seg>" + germanTexts[id] + "</seg></tuv></tu>\n";
    }
    // at() throws for an id that was not collected, where operator[] would quietly supply an empty
    // text.
    auto german = [&germanTexts](int id) { return germanTexts.at(id); };
    const std::string memory = WriteScratchFile("lists.tmx", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n" +
                                                                 units + "</body></tmx>\n");
    LoadLanguageFiles(9, LanguageWide(memory), WideString());
    ASSERT_EQ(GetLanguage(), 9);

    // The captions start empty and are filled only when a list reports one, so the checks below
    // also show that the lists report again after a switch.
    std::vector<std::string> captions(3);
    for (size_t i = 0; i < 3; ++i)
        lists[i]->SetCaptionHandler([&captions, i](const WideString& caption) { captions[i] = LanguageUtf8(caption); });
    auto headers = [](ReportListPane& list) {
        std::vector<std::string> texts;
        for (int k = 0; k < list.GetColumnCount(); ++k) {
            wxListItem item;
            // The mask tells GetColumn which fields to fill; without it the text would stay empty.
            item.SetMask(wxLIST_MASK_TEXT);
            list.GetColumn(k, item);
            texts.push_back(item.GetText().utf8_string());
        }
        return texts;
    };
    auto expectedHeaders = [&](ReportListPane& list, bool inGerman) {
        std::vector<std::string> texts;
        for (int k = 0; k < list.GetColumnCount(); ++k) {
            const int id = PropertyNameId(list.Columns().ColumnIdAt(k));
            // In English, the expected header is the title held by the column model, so the shown
            // control is compared with the model.
            texts.push_back(id > 0 && inGerman ? german(id) : LanguageUtf8(list.Columns().TitleAt(k)));
        }
        return texts;
    };
    auto tabCaption = [this, tab] {
        // The strip's item number is looked up from the tab number, since the two need not be
        // equal.
        GamesTabStrip& strip = m_frame->TabStrip()->Strip();
        return LanguageUtf8(strip.Control().Item(strip.ItemOfTab(tab)).text);
    };
    const std::vector<std::string> englishGames = headers(*lists[0]);
    ASSERT_EQ(tabCaption(), "Games");

    ASSERT_TRUE(m_frame->RunCommand(4650 + 7, false));
    Settle();
    ASSERT_EQ(GetLanguage(), 7);
    EXPECT_EQ(tabCaption(), german(3207));
    for (ReportListPane* list : lists)
        EXPECT_EQ(headers(*list), expectedHeaders(*list, true)) << list->GetName();
    // Had no column a name id, the expected headers would be the plain titles in both languages;
    // this shows that the games headers really changed.
    EXPECT_NE(headers(*lists[0]), englishGames);
    // The lists are empty: the plural count words.
    EXPECT_NE(captions[0].find(german(3032)), std::string::npos) << captions[0];
    EXPECT_NE(captions[1].find(german(3224)), std::string::npos) << captions[1];
    EXPECT_NE(captions[2].find(german(3034)), std::string::npos) << captions[2];

    ASSERT_TRUE(m_frame->RunCommand(4650 + 9, false));
    Settle();
    EXPECT_EQ(tabCaption(), "Games");
    EXPECT_EQ(headers(*lists[0]), englishGames);
    for (ReportListPane* list : lists)
        EXPECT_EQ(headers(*list), expectedHeaders(*list, false)) << list->GetName();
    for (const std::string& caption : captions)
        EXPECT_EQ(caption.find("DE "), std::string::npos) << caption;
}

// Merge Translations acts on a translation tab alone; a cancelled chooser merges nothing, and
// a chosen memory's new texts go into the tab's table on Yes.
TEST_F(LanguageWindowTest, MergeTranslationsActsOnATranslationTabOnly)
{
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    int choosers = 0;
    std::string chosen;
    m_frame->SetFileDialogRunner([&](FileDialogRequest& request) {
        ++choosers;
        // An empty path plays the user who cancels. The variable is captured by reference, so
        // filling it later makes the same runner choose a file.
        if (chosen.empty())
            return false;
        request.path = FromWx(wxString::FromUTF8(chosen));
        return true;
    });
    std::vector<std::string> questions;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        // Each dialog is answered with Yes and its title kept, so the size of the list is the
        // number of questions asked.
        questions.push_back(dialog.GetTitle().utf8_string());
        return static_cast<int>(wxID_YES);
    });
    ASSERT_TRUE(m_frame->RunCommand(4830, false));
    EXPECT_EQ(choosers, 0) << "a games tab asks for no file";

    const int tab = m_frame->Tabs().AddTranslationTab(&m_frame->Ui());
    ASSERT_GE(tab, 0);
    // The command acts on the current tab, so the new tab has to be selected before it.
    ASSERT_TRUE(m_frame->Ui().SwitchGamesTab(tab));
    auto* translation = dynamic_cast<TranslationTab*>(m_frame->Tabs().Tab(tab));
    ASSERT_NE(translation, nullptr);
    ASSERT_TRUE(m_frame->RunCommand(4830, false));
    EXPECT_EQ(choosers, 1);
    EXPECT_FALSE(translation->Table().IsModified()) << "a cancelled chooser merges nothing";
    EXPECT_TRUE(questions.empty());

    chosen = GermanMemory("merge.tmx", true);
    ASSERT_TRUE(m_frame->RunCommand(4830, false));
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(translation->Table().IsModified());
    ASSERT_TRUE(translation->Table().HasText(3461, 7));
    // Column 7 is German and is indexed by text id.
    EXPECT_EQ(LanguageUtf8(translation->Table().GetColumn(7)[3461]), "Datei (D)");
}

} // namespace
