// The shipped languages in the real window with a game open: Game Info in a translated
// interface changes nothing but what the user typed, the name placeholder, the Help menu's
// association links, the access keys of the menu entries that change their text, and the
// message boxes' buttons follow the language. The main window is pictured in each language.

#include "DialogDriver.h"
#include "KeyTyping.h"
#include "ListHeaderCheck.h"
#include "RealInputLock.h"
#include "ShippedLanguages.h"
#include "WindowTestSupport.h"

#include "app/Accelerators.h"
#include "app/ButtonStates.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/window/MainFrame.h"
#include "app/window/ToolbarPictures.h"
#include "display/window/GameTreePane.h"
#include "display/window/ReportListPane.h"
#include "display/window/GamesListPane.h"
#include "commands/UserInterface.h"
#include "dialogs/DialogControls.h"
#include "dialogs/GameInfoDialog.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "platform/gui/AlphaImageList.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/MenuShortcut.h"
#include "platform/gui/ToolStrip.h"
#include "platform/gui/WxText.h"
#include "records/GameContest.h"
#include "records/Property.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <wx/button.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

std::string SwitchUtf8(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

// The properties of a file's first node, by name.
std::map<std::string, std::string> SavedRootProperties(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const size_t start = text.find(';');
    const size_t end = text.find(';', start + 1);
    text = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    std::map<std::string, std::string> properties;
    const std::regex property(R"(([A-Z]+)\s*\[([^\]]*)\])");
    for (std::sregex_iterator it(text.begin(), text.end(), property), last; it != last; ++it)
        properties[(*it)[1]] = (*it)[2];
    return properties;
}

// The texts of the move tree's items, depth first.
std::vector<std::string> TreeTexts(wxTreeCtrl& tree)
{
    std::vector<std::string> texts;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        if (item != tree.GetRootItem() || !tree.HasFlag(wxTR_HIDE_ROOT))
            texts.push_back(tree.GetItemText(item).utf8_string());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
            walk(child);
    };
    if (tree.GetRootItem().IsOk())
        walk(tree.GetRootItem());
    return texts;
}

class LanguageSwitchWindowTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // The process's other tests run in English.
        LoadLanguageFiles(9, WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"));
        MainWindowTest::TearDown();
    }

    // The frame over the shipped memories, in language, with a game opened from text.
    MainFrame& OpenIn(int language, const std::string& game, const wxRect& window = wxRect(0, 0, 1000, 760))
    {
        SetOption(Opt::SaveEachMove, 0);
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString(NarrowString(MIVOREL_GAMEINFO_TMX), 65001));
        m_frame = new MainFrame(window, false);
        m_frame->Show();
        Settle();
        m_path = WriteScratchFile("game.sgf", game);
        EXPECT_TRUE(m_frame->OpenCommandLineFile(m_path, 0));
        Settle();
        return *m_frame;
    }

    void Switch(int language)
    {
        ASSERT_TRUE(m_frame->RunCommand(4650 + language, false));
        Settle();
        ASSERT_EQ(GetLanguage(), language);
    }

    // Runs command id with every dialog it opens driven by driver.
    void RunWith(int id, DialogDriver& driver)
    {
        m_frame->SetModalRunner([&driver](wxDialog& dialog) { return driver.Run(dialog); });
        EXPECT_TRUE(m_frame->RunCommand(id, false));
        Settle();
        m_frame->SetModalRunner(nullptr);
        EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
    }

    std::string MenuLabel(int id)
    {
        const wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        return item ? item->GetItemLabel().BeforeFirst('\t').utf8_string() : "(none)";
    }

    std::string m_path;
};

// A translation is for display: Game Info shows the stored words in Korean (the rules too),
// and OK after typing a Round leaves every other stored value as it was, in the saved file.
TEST_F(LanguageSwitchWindowTest, GameInfoInATranslatedInterfaceWritesOnlyWhatWasTyped)
{
    SetOption(Opt::TranslateGameInfo, 1);
    MainFrame& frame = OpenIn(Lang::Korean,
                              "(;GM[1]FF[4]CA[UTF-8]SZ[19]EV[Honinbo]BR[9p]WR[9p]PB[Cho Chikun]PW[Kobayashi Koichi]"
                              "PC[Tokyo]RE[W+R]RU[Japanese]KM[5.5]DT[1990-05-01]TM[28800];B[pd];W[dp])");
    const std::map<std::string, std::string> before = SavedRootProperties(m_path);

    std::string shownEvent, shownRank, shownRules, shownEncoding;
    DialogDriver driver;
    driver.Inspect([&](wxDialog& dialog) {
              shownEvent = SwitchUtf8(ControlTextOf(*FindControl(dialog, 1173)));
              shownRank = SwitchUtf8(ControlTextOf(*FindControl(dialog, 1166)));
              shownRules = SwitchUtf8(ControlTextOf(*FindControl(dialog, 1198)));
              shownEncoding = SwitchUtf8(ControlTextOf(*FindControl(dialog, 1222)));
          })
        .Type(1196, "3")
        .Click(1);
    RunWith(CommandId::GameInfo, driver);
    EXPECT_EQ(shownEvent, "본인방");
    EXPECT_EQ(shownRank, "프로 9단");
    EXPECT_EQ(shownRules, SwitchUtf8(GetUIText(3801))) << "the rules read in the interface language";
    EXPECT_NE(shownRules, "Japanese");
    EXPECT_EQ(shownEncoding, SwitchUtf8(GetUIText(3279))) << "the encodings offered first read in the language";

    ASSERT_TRUE(frame.RunCommand(CommandId::Save, false));
    Settle();
    std::map<std::string, std::string> after = SavedRootProperties(m_path);
    EXPECT_EQ(after["RO"], "3");
    after.erase("RO");
    // What opening and saving do anyway: an unnamed game is named after its file, the
    // program names itself, the time is written as a real.
    EXPECT_EQ(after["GN"], "game");
    after.erase("GN");
    after.erase("AP");
    std::map<std::string, std::string> expected = before;
    expected.erase("AP");
    EXPECT_EQ(std::stod(after["TM"]), std::stod(expected["TM"]));
    after.erase("TM");
    expected.erase("TM");
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// "<Your Name>" stored while the program ran in English is the placeholder in every language:
// New Game shows it in the interface language, and OK with it left as it is names White by it,
// as the games list shows.
TEST_F(LanguageSwitchWindowTest, TheNamePlaceholderReadsInEveryLanguageAndNamesWhite)
{
    MainFrame& frame = OpenIn(Lang::English, "(;GM[1]FF[4]SZ[9];B[cc])");
    ASSERT_EQ(SwitchUtf8(GetStringOption(Opt::WhitePlayer)), "<Your Name>");
    for (int language : ShippedLanguages()) {
        Switch(language);
        std::string shown;
        DialogDriver look;
        look.Inspect([&](wxDialog& dialog) { shown = SwitchUtf8(ControlTextOf(*FindControl(dialog, 1058))); }).Click(2);
        RunWith(CommandId::NewGame, look);
        EXPECT_EQ(shown, SwitchUtf8(GetUIText(3012))) << ShippedLanguageCode(language);
    }
    Switch(Lang::German);
    DialogDriver play;
    play.Click(1053).Type(1043, "9").Type(1040, "Ann").Click(1);
    RunWith(CommandId::NewGame, play);
    frame.Ui().Record().StopClock();
    const Node root = frame.Ui().GetCurrentGame().Root();
    WideString white;
    EXPECT_TRUE(root.GetTextProp(Prop::PB, white));
    EXPECT_EQ(SwitchUtf8(white), "Ann");
    EXPECT_TRUE(root.GetTextProp(Prop::PW, white));
    EXPECT_EQ(SwitchUtf8(white), SwitchUtf8(GetUIText(3012)));
    GamesListPane& games = *frame.GamesList();
    const int row = games.Model().GetArray().FindGame(root, false, -1);
    ASSERT_GE(row, 0);
    WideString shown;
    games.Model().GetDisplayText(Prop::PW, row, shown);
    EXPECT_EQ(SwitchUtf8(shown), SwitchUtf8(GetUIText(3012)));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Japanese and Korean offer their national association in place of the three other links,
// under a name, not a number.
TEST_F(LanguageSwitchWindowTest, TheHelpMenuNamesTheNationalAssociations)
{
    OpenIn(Lang::English, "(;GM[1]FF[4]SZ[9];B[cc])");
    for (const auto& [language, link] : {std::pair{int(Lang::Japanese), int(CommandId::WebJapaneseGoAssociation)},
                                         {int(Lang::Korean), int(CommandId::WebKoreanGoAssociation)}}) {
        Switch(language);
        std::string label = MenuLabel(link);
        EXPECT_EQ(label.find(std::to_string(link)), std::string::npos) << label;
        label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
        const std::string name = SwitchUtf8(GetUIText(link));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(label.rfind(name, 0), 0u) << label;
    }
}

// The entries whose text changes with the game keep an access key in every language; the
// message boxes' buttons read in the language, each with its own key. The window with its
// game is pictured in each language.
TEST_F(LanguageSwitchWindowTest, ChangingTextsKeepTheirAccessKeysAndMessageButtonsFollow)
{
    MainFrame& frame = OpenIn(Lang::English, "(;GM[1]FF[4]SZ[19]PB[Honinbo Shusaku]PW[Gennan Inseki]RE[B+2];B[qd];W[dc];B[pq])");
    std::vector<int> languages = ShippedLanguages();
    languages.push_back(Lang::English);
    for (int language : languages) {
        Switch(language);
        const std::string code = ShippedLanguageCode(language);
        frame.Ui().RefreshViews();
        Settle();
        for (int id : {CommandId::DeleteMove, CommandId::CountNodes, CommandId::Slow, CommandId::Medium,
                       CommandId::Fast, CommandId::LimitRangeOfMoveNumbers}) {
            const std::string label = MenuLabel(id);
            if (label == "(none)")
                continue; // not in this menu bar
            const size_t amp = label.find('&');
            EXPECT_TRUE(amp != std::string::npos && amp + 1 < label.size()) << code << " " << id << ": " << label;
        }

        std::vector<std::string> buttons;
        // The box makes its buttons as it shows: they are read once it is up.
        frame.SetModalRunner([&buttons](wxDialog& dialog) {
            dialog.CallAfter([&buttons, &dialog] {
                for (int id : {wxID_YES, wxID_NO, wxID_CANCEL})
                    if (auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id)))
                        buttons.push_back(button->GetLabel().utf8_string());
                dialog.EndModal(wxID_NO);
            });
            return dialog.ShowModal();
        });
        static_cast<UserInterface&>(frame.Ui()).ShowMessageText(WideString(u"?"), 3 | 0x20);
        frame.SetModalRunner(nullptr);
        std::vector<std::string> expected;
        for (int id : {3577, 3578}) {
            WideString text = GetUIText(id);
            text.ApplyMnemonicSuffix(true);
            expected.push_back(SwitchUtf8(text));
        }
        ASSERT_EQ(buttons.size(), 3u) << code;
        std::set<char> keys;
        for (size_t i = 0; i < 2; ++i) {
            std::string plain = buttons[i];
            const size_t amp = plain.find('&');
            ASSERT_NE(amp, std::string::npos) << code << " " << plain;
            keys.insert(static_cast<char>(std::toupper(plain[amp + 1])));
            plain.erase(amp, 1);
            EXPECT_EQ(plain.rfind(expected[i], 0), 0u) << code << " " << plain;
        }
        EXPECT_EQ(keys.size(), 2u) << code;
        EXPECT_TRUE(Screenshot(frame, (std::filesystem::path(MIVOREL_BINARY_DIR) /
                                       ("main-window-game-" + code + ".png")).string()));
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The bands' texts made in one language follow a switch: the find band's choice names its
// entry in the new language and its picture is drawn anew, and the chat button widens to hold
// its translated label.
TEST_F(LanguageSwitchWindowTest, ASwitchRelabelsTheFindChoiceItsPictureAndTheChatButton)
{
    MainFrame& frame = OpenIn(Lang::English, "(;GM[1]FF[4]SZ[19];B[qd];W[dc];B[pq])");
    frame.ShowBand(10, true);
    ASSERT_TRUE(frame.IsBandShown(10));
    ASSERT_TRUE(frame.RunCommand(CommandId::FindBlackMoves, false));
    Settle();
    ToolStrip& find = *frame.Toolbar(10);
    ASSERT_NE(find.FindButton(CommandId::PropertyToSearchFor), nullptr);
    ASSERT_EQ(find.FindButton(CommandId::PropertyToSearchFor)->text.utf8_string(), " Black Moves");
    // The picture is drawn while the band shows it in English.
    const ToolStrip::Button& choice = *find.FindButton(CommandId::PropertyToSearchFor);
    find.Images()->Get(choice.image, AlphaImageList::State::Normal);

    for (int language : {int(Lang::German), int(Lang::French)}) {
        Switch(language);
        const std::string code = ShippedLanguageCode(language);
        WideString label(u" ");
        label += PlainCommandLabel(CommandId::FindBlackMoves);
        EXPECT_EQ(choice.text.utf8_string(), SwitchUtf8(label)) << code;
        // The picture as drawn now, in the language.
        AlphaImageList fresh(find.Images()->Size());
        fresh.Add([&] { return DrawToolStatePicture(CommandId::PropertyToSearchFor, FindButtonImage(frame.Ui()),
                                                    fresh.Size()); });
        const wxImage shown = find.Images()->Get(choice.image, AlphaImageList::State::Normal).ConvertToImage();
        const wxImage expected = fresh.Get(0, AlphaImageList::State::Normal).ConvertToImage();
        ASSERT_EQ(shown.GetSize(), expected.GetSize());
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + 3 * shown.GetWidth() * shown.GetHeight(),
                               expected.GetData()))
            << code << ": the find picture keeps the language it was drawn in";

        ToolStrip& server = *frame.Toolbar(25);
        const ToolStrip::Button& chat = *server.FindButton(CommandId::ChatPlayer);
        EXPECT_EQ(chat.text, ToWx(std::u16string_view(PlainCommandLabel(CommandId::ChatPlayer).Data(),
                                                      PlainCommandLabel(CommandId::ChatPlayer).Length())));
        EXPECT_GE(server.ButtonRect(CommandId::ChatPlayer).width, server.GetTextExtent(chat.text).GetWidth())
            << code << ": " << chat.text.utf8_string();
        EXPECT_GE(server.GetBestSize().GetWidth(), server.ButtonsWidth()) << code;
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// A new user's window on a small screen (1024 x 768) holds the board column's bands whole in
// each language: the navigation band, and the playing band of a game against the computer with
// every one of its buttons inside its bar, each as wide as its whole label (and its picture,
// when the band has room for the pictures); the bar is pictured (play-band-<language>.png).
TEST_F(LanguageSwitchWindowTest, ThePlayingBandFitsItsBarInEveryLanguage)
{
    const wxRect screen(0, 0, 1024, 768);
    for (int language : ShippedLanguagesAfter(Lang::English)) {
        const std::string code = ShippedLanguageCode(language);
        SCOPED_TRACE(code);
        // Each language starts as a new user's window, without the layout the last one stored.
        std::filesystem::remove(MainFrame::SettingsPath());
        MainFrame& frame = OpenIn(language, "(;GM[1]FF[4]SZ[19])", screen);
        ToolStrip& navigation = *frame.Toolbar(9);
        ASSERT_TRUE(navigation.IsShownOnScreen());
        EXPECT_LE(navigation.GetRect().x + navigation.ButtonsWidth(),
                  frame.PaneBar(GetToolbarHostPane(9))->GetClientSize().x)
            << "the navigation buttons need " << navigation.ButtonsWidth();
        // A game against the computer shows the band.
        DialogDriver play;
        play.Click(1053).Click(1);
        RunWith(CommandId::NewGame, play);
        ASSERT_EQ(frame.Ui().GetPlayMode(), 1);
        ASSERT_TRUE(frame.IsBandShown(21));
        BandBar& bar = *frame.PaneBar(GetToolbarHostPane(21));
        ToolStrip& band = *frame.Toolbar(21);
        ASSERT_TRUE(band.IsShownOnScreen());
        const int barWidth = bar.GetClientSize().x;
        const wxRect strip = band.GetRect();
        EXPECT_LE(strip.x + band.ButtonsWidth(), barWidth) << "the buttons need " << band.ButtonsWidth();
        for (const ToolStrip::Button& button : band.Buttons()) {
            if (button.id == 0 || !button.visible)
                continue;
            const wxRect rect = band.ButtonRect(button.id);
            EXPECT_LE(strip.x + rect.GetRight(), barWidth - 1)
                << "button " << button.id << " \"" << button.text.utf8_string() << "\" ends outside the bar";
            if (!button.text.empty()) {
                const int picture = band.TextOnly() ? 0 : band.Images()->Size();
                EXPECT_GE(rect.width, band.GetTextExtent(button.text).GetWidth() + picture)
                    << "\"" << button.text.utf8_string() << "\" is cut";
            }
        }
        EXPECT_TRUE(Screenshot(bar, (std::filesystem::path(MIVOREL_BINARY_DIR) / ("play-band-" + code + ".png")).string()));
        frame.Ui().Record().StopClock();
        m_frame->Destroy();
        Settle();
        m_frame = nullptr;
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The move tree's texts follow a switch while the pane stays shown: the value of a move, read
// with the Spanish letter of its colour, reads in Japanese after the switch, as the pane shown
// anew shows it.
TEST_F(LanguageSwitchWindowTest, TheMoveTreeShowsTheResultInTheNewLanguage)
{
    constexpr int kSpanish = 10;
    MainFrame& frame = OpenIn(kSpanish, "(;GM[1]FF[4]SZ[19];B[qd];W[dc];B[pq]V[19.1])");
    if (!frame.GameTree()->IsShownOnScreen())
        frame.RunCommand(CommandId::PaneMoveTree, false);
    Settle();
    ASSERT_TRUE(frame.GameTree()->IsShownOnScreen());
    const std::vector<std::string> spanish = TreeTexts(*frame.GameTree());
    Switch(Lang::Japanese);
    const std::vector<std::string> switched = TreeTexts(*frame.GameTree());
    // The pane shown anew makes its items in the language.
    frame.RunCommand(CommandId::PaneMoveTree, false);
    Settle();
    frame.RunCommand(CommandId::PaneMoveTree, false);
    Settle();
    ASSERT_TRUE(frame.GameTree()->IsShownOnScreen());
    const std::vector<std::string> shownAgain = TreeTexts(*frame.GameTree());
    ASSERT_EQ(spanish.size(), 2u);
    EXPECT_NE(spanish[1].find("+19.1"), std::string::npos) << spanish[1];
    EXPECT_NE(switched, spanish);
    EXPECT_EQ(switched, shownAgain);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace

namespace {

// Every report list of the window: the games, players and files lists and the translation list.
std::vector<ReportListPane*> ReportLists(wxWindow& top)
{
    std::vector<ReportListPane*> lists;
    std::function<void(wxWindow&)> walk = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (auto* list = dynamic_cast<ReportListPane*>(child))
                lists.push_back(list);
            else if (!child->IsTopLevel())
                walk(*child);
        }
    };
    walk(top);
    return lists;
}

// The column headers of every list show their whole texts in a window opened in each shipped
// language, and after a switch to each language from English.
TEST_F(LanguageSwitchWindowTest, EveryListHeaderShowsItsWholeTextInEveryLanguage)
{
    const std::vector<int> languages = ShippedLanguagesAfter(Lang::English);
    for (int language : languages) {
        OpenIn(language, "(;GM[1]FF[4]SZ[19]PB[Cho]PW[Lee]DT[2001-01-01])");
        ASSERT_FALSE(ReportLists(*m_frame).empty());
        for (const std::string& column : CutListHeaders(*m_frame))
            ADD_FAILURE() << ShippedLanguageCode(language) << ", opened so: " << column;
        m_frame->Close(true);
        Settle();
        m_frame = nullptr;
    }
    OpenIn(Lang::English, "(;GM[1]FF[4]SZ[19])");
    for (int language : languages) {
        Switch(language);
        for (const std::string& column : CutListHeaders(*m_frame))
            ADD_FAILURE() << ShippedLanguageCode(language) << ", switched to: " << column;
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// A new user's window on each of the common screens shows a typical row of the games list whole
// in each shipped language: every default column within the list, the date, the result and the
// names in the bold font of the current row. The players list shows its columns too, the year
// and the selected (bold) row whole.
TEST_F(LanguageSwitchWindowTest, TheListsShowATypicalRowWholeAtTheDefaultSize)
{
    for (const wxSize screen : {wxSize(1280, 1024), wxSize(1366, 768), wxSize(1920, 1080)}) {
        const std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        for (int language : ShippedLanguagesAfter(Lang::English)) {
            const std::string code = ShippedLanguageCode(language);
            SCOPED_TRACE(code + " on " + size);
            // Each language starts from the default columns, not from those the last one stored.
            std::filesystem::remove(MainFrame::SettingsPath());
            OpenIn(language, "(;GM[1]FF[4]SZ[19]PB[Cho Chikun]PW[Lee Sedol]DT[2024-12-31]RE[W+12.5];B[pd])",
                   wxRect(wxPoint(0, 0), screen));
            ReportListPane& games = *m_frame->GamesList();
            ASSERT_EQ(games.GetItemCount(), 1);
            ASSERT_EQ(games.GetColumnCount(), 7);
            EXPECT_EQ(games.GetItemFont(0).GetWeight(), wxFONTWEIGHT_BOLD) << "the current game's row";
            for (const std::string& cut : CutRowCells(games, 0))
                ADD_FAILURE() << cut;

            ReportListPane* players = nullptr;
            for (ReportListPane* list : ReportLists(*m_frame))
                if (list->IsShownOnScreen() && list->GetName() == "Players")
                    players = list;
            ASSERT_NE(players, nullptr);
            ASSERT_EQ(players->GetItemCount(), 2);
            players->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            Settle();
            for (long row : {0L, 1L})
                for (const std::string& cut : CutRowCells(*players, row))
                    ADD_FAILURE() << cut;
            EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) /
                                              ("main-window-lists-" + code + "-" + size + ".png")).string()));
            m_frame->Close(true);
            Settle();
            m_frame = nullptr;
        }
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The entries of menu and its submenus that run a command.
void CommandItems(wxMenu& menu, std::vector<wxMenuItem*>& items)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu())
            CommandItems(*item->GetSubMenu(), items);
        else if (!item->IsSeparator())
            items.push_back(item);
    }
}

// Every menu entry with a key shows its shortcut beside its label as the menus' texts give it,
// in the interface language (the modifiers first, "Esc", the keys as that language's keyboards
// name them), the board's keys too; the toolkit binds none of them, the window's own tables
// do. The toolbars' tooltips name the keys in the language as well.
TEST_F(LanguageSwitchWindowTest, MenusAndTooltipsNameTheShortcutsInTheLanguage)
{
    struct Expected
    {
        const char* code;
        const char* diagramCaption;  // Ctrl+Shift+B
        const char* stopClock;       // Esc
        const char* nextMove;        // Right Arrow
        const char* deleteBranch;    // Shift+Delete
    };
    const Expected table[] = {
        {"en", "Ctrl+Shift+B", "Esc", "Right Arrow", "Shift+Delete"},
        {"de", "Strg+Umschalt+B", "Esc", "Pfeil nach rechts", "Umschalt+Entf"},
        {"es", "Ctrl+Mayús+B", "Esc", "Flecha derecha", "Mayús+Supr"},
        {"fr", "Ctrl+Maj+B", "Échap", "Flèche droite", "Maj+Suppr"},
        {"ja", "Ctrl+Shift+B", "Esc", "右矢印", "Shift+Delete"},
        {"ko", "Ctrl+Shift+B", "Esc", "오른쪽 화살표", "Shift+Delete"},
        {"zh-cn", "Ctrl+Shift+B", "Esc", "右箭头", "Shift+Delete"},
    };
    MainFrame& frame = OpenIn(Lang::English, "(;GM[1]FF[4]SZ[9];B[cc])");
    std::vector<int> languages = ShippedLanguagesAfter(Lang::English);
    languages.push_back(Lang::English);
    for (size_t i = 0; i < languages.size(); ++i) {
        if (i > 0)
            Switch(languages[i]);
        const std::string code = ShippedLanguageCode(languages[i]);
        SCOPED_TRACE(code);
        const Expected* expected = nullptr;
        for (const Expected& row : table)
            if (code == row.code)
                expected = &row;
        ASSERT_NE(expected, nullptr) << "a shipped language without its expected key names";
        wxMenuBar& bar = *frame.GetMenuBar();
        auto shown = [&](int id) { return bar.FindItem(id) ? MenuShortcut(*bar.FindItem(id)).utf8_string() : "(none)"; };
        EXPECT_EQ(shown(CommandId::ShowDiagramCaption), expected->diagramCaption);
        EXPECT_EQ(shown(CommandId::StopClock), expected->stopClock);
        EXPECT_EQ(shown(CommandId::NextMove), expected->nextMove);
        EXPECT_EQ(shown(CommandId::DeleteThisBranch), expected->deleteBranch);
        const std::string tooltip = SwitchUtf8(ToolTipText(CommandId::NextMove, &frame.Ui()));
        EXPECT_EQ(tooltip, SwitchUtf8(GetUIText(CommandId::NextMove)) + " (" + expected->nextMove + ")");

        std::vector<wxMenuItem*> items;
        for (size_t menu = 0; menu < bar.GetMenuCount(); ++menu)
            CommandItems(*bar.GetMenu(menu), items);
        for (wxMenuItem* item : items) {
            EXPECT_EQ(MenuShortcut(*item).utf8_string(), SwitchUtf8(ShortcutText(item->GetId()))) << item->GetId();
            const std::unique_ptr<wxAcceleratorEntry> bound(item->GetAccel());
            EXPECT_FALSE(bound) << item->GetId() << " " << item->GetItemLabel() << " is bound by the toolkit";
        }
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Typed through the X server, so run with the display to themselves.
class LanguageSwitchInputTest : public LanguageSwitchWindowTest
{
protected:
    wxUIActionSimulator m_input;
};

// The keys act as they did before the menus showed them in the language: in German
// Ctrl+Shift+G and F6 move the keyboard to the games list and back to the board, the board's
// Right Arrow steps through the game there, and in the comment pane, reached with Shift+F6, the
// same key moves the caret only. The Edit menu, opened from the keyboard, is pictured with its
// shortcuts (menu-shortcuts-de.png).
TEST_F(LanguageSwitchInputTest, TheKeysTheMenusShowActInGerman)
{
    MainFrame& frame = OpenIn(Lang::German, "(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[cg])");
    const Node root = frame.Ui().GetCurrentGame().Root();
    frame.Ui().Record().GoToNode(root, true);
    Settle();
    auto current = [&] { return frame.Ui().Record().GetCurrentNode(); };
    RealInputLock input;
    ASSERT_TRUE(GiveFocus(frame, *frame.Board()));

    m_input.Char('g', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return frame.PaneHasFocus(Pane::Games); })) << "Strg+Umschalt+G";
    m_input.Char(WXK_F6);
    EXPECT_TRUE(WaitFor([&] { return frame.PaneHasFocus(Pane::Board); })) << "F6";
    frame.Ui().Record().GoToNode(root, true);
    Settle();
    m_input.Char(WXK_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return current() == root.FirstChild(); })) << "Pfeil nach rechts on the board";
    m_input.Char(WXK_F6, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return frame.PaneHasFocus(Pane::Comment); })) << "Umschalt+F6";
    m_input.Char(WXK_RIGHT);
    Settle();
    EXPECT_EQ(current(), root.FirstChild()) << "Pfeil nach rechts in the comment";

    const wxString edit = frame.GetMenuBar()->GetMenuLabel(1);
    ASSERT_NE(edit.Find('&'), wxNOT_FOUND) << edit;
    bool pictured = false;
    auto onOpen = [&](wxMenuEvent& event) {
        event.Skip();
        if (pictured || event.GetMenu() != frame.GetMenuBar()->GetMenu(1))
            return;
        pictured = true;
        frame.CallAfter([&frame] {
            EXPECT_TRUE(Screenshot(frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "menu-shortcuts-de.png").string()));
            EXPECT_TRUE(TypeKey("Escape"));
        });
    };
    frame.Bind(wxEVT_MENU_OPEN, onOpen);
    m_input.Char(edit.Lower()[static_cast<size_t>(edit.Find('&')) + 1].GetValue(), wxMOD_ALT);
    EXPECT_TRUE(WaitFor([&] { return pictured; }));
    Settle();
    frame.Unbind(wxEVT_MENU_OPEN, onOpen);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace
