// The Options sheet under a display: the start page, the page remembered on Cancel, checks of
// every shown page before any option is written, pages never shown writing nothing, the
// Library Settings command, and each page filled through its controls and applied with OK.

#include "DialogScreenshot.h"
#include "OptionsTestSupport.h"
#include "ShippedLanguages.h"
#include "ToolkitMessages.h"

#include "dialogs/OptionsPropertySheet.h"
#include "dialogs/OptionsTabView.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "records/Annotator.h"
#include "records/GameContest.h"

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/slider.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace {

// Stands in for a screen reader's bridge over the sheet's notebook: each page's accessible is
// made, and every change a page announces is answered by a question for the page's state, as
// the bridge asks before it passes an event on.
class PageAccessibleWatch
{
public:
    // If the notebook has no native handle or no accessible, the loop ends at once and PageCount
    // is 0, which the test reports. gtk_widget_get_accessible lends its result, while
    // atk_object_ref_accessible_child gives a reference that must be released; that is why the
    // pages alone are kept in m_pages.
    explicit PageAccessibleWatch(wxBookCtrlBase& book)
    {
        AtkObject* notebook = book.GetHandle() ? gtk_widget_get_accessible(book.GetHandle()) : nullptr;
        for (int i = 0; notebook && i < atk_object_get_n_accessible_children(notebook); ++i)
            if (AtkObject* page = atk_object_ref_accessible_child(notebook, i)) {
                // The handlers are static and get no pointer to this object, so a signal that
                // comes after the watch is gone touches nothing of it.
                g_signal_connect(page, "property-change", G_CALLBACK(&PageAccessibleWatch::OnPropertyChange), nullptr);
                g_signal_connect(page, "state-change", G_CALLBACK(&PageAccessibleWatch::OnStateChange), nullptr);
                m_pages.push_back(page);
            }
    }
    // Until these references are dropped the accessibles outlive the notebook, so changes
    // announced while the sheet is being torn down are still answered.
    ~PageAccessibleWatch()
    {
        for (AtkObject* page : m_pages)
            g_object_unref(page);
    }
    size_t PageCount() const { return m_pages.size(); }

private:
    // The question itself is the purpose, since it makes the accessible work out its state. The
    // answer is a new reference and is released unread.
    static void AskState(AtkObject* accessible)
    {
        if (AtkStateSet* states = atk_object_ref_state_set(accessible))
            g_object_unref(states);
    }
    static void OnPropertyChange(AtkObject* accessible, AtkPropertyValues*, gpointer) { AskState(accessible); }
    static void OnStateChange(AtkObject* accessible, gchar*, gboolean, gpointer) { AskState(accessible); }

    // Holds one reference for each page, released by the destructor.
    std::vector<AtkObject*> m_pages;
};


class OptionsPropertySheetTest : public OptionsDialogTest
{
protected:
    // Runs the sheet with the driver's steps; answers what ShowOptionsSheet answered.
    bool RunSheet(DialogDriver& driver)
    {
        // The sheet is modal and returns once it has closed, so the driver has to be in place
        // before the call.
        m_ui.SetDriver(&driver);
        const bool ok = ShowOptionsSheet(m_ui);
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        return ok;
    }
};

TEST_F(OptionsPropertySheetTest, OpensOnTheRememberedPageAndMakesOnlyThatPage)
{
    struct Case
    {
        int stored;
        int shown;
        const char* title;
    };
    // Pages are numbered 0 to 8, so 12 and -1 are no pages and the sheet opens on the first. 7 and
    // 4 are taken as stored.
    const Case cases[] = {{7, 7, "Updates"}, {12, 0, "View"}, {-1, 0, "View"}, {4, 4, "Library"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetOption(Opt::ActiveOptionsTab, c.stored);
        DialogDriver driver;
        driver.Inspect([&](wxDialog& dialog) {
            wxBookCtrlBase* book = SheetOf(dialog).GetBookCtrl();
            EXPECT_EQ(book->GetSelection(), c.shown);
            EXPECT_EQ(book->GetPageText(static_cast<size_t>(c.shown)), c.title);
            EXPECT_EQ(dialog.GetTitle(), "Options");
            ASSERT_EQ(book->GetPageCount(), 9u);
            const char* const titles[] = {"View", "General", "Edit", "SGF", "Library", "Analyze", "Engine", "Updates", "Reset"};
            for (size_t i = 0; i < 9; ++i) {
                EXPECT_EQ(book->GetPageText(i), titles[i]);
                // A page's controls are made when it is first shown.
                EXPECT_EQ(!book->GetPage(i)->GetChildren().empty(), static_cast<int>(i) == c.shown) << i;
            }
        });
        // The driver has no step that presses OK, so the sheet ends as if cancelled. The option
        // still takes the page shown, which turns a stored 12 or -1 into 0.
        EXPECT_FALSE(RunSheet(driver));
        EXPECT_EQ(GetOption(Opt::ActiveOptionsTab), c.shown);
    }
}

TEST_F(OptionsPropertySheetTest, ClosingUnderAScreenReaderGivesNoToolkitCriticals)
{
    for (const int page : {0, 7}) {
        SCOPED_TRACE(page);
        SetOption(Opt::ActiveOptionsTab, page);
        // Set up before the sheet is made, so it gathers messages from the opening as well as from
        // the closing.
        ToolkitMessages toolkit;
        // Declared outside the sheet's run so that it outlives the sheet; the changes announced
        // during closing are the ones this test is about.
        std::unique_ptr<PageAccessibleWatch> watch;
        DialogDriver driver;
        driver.Inspect([&](wxDialog& dialog) {
            watch = std::make_unique<PageAccessibleWatch>(*SheetOf(dialog).GetBookCtrl());
        });
        RunSheet(driver);
        // The pointer is null if the inspecting step did not run. Without this the count below
        // would go through a null pointer, and a quiet log would prove nothing.
        ASSERT_TRUE(watch);
        EXPECT_EQ(watch->PageCount(), 9u) << "every page has its accessible";
        EXPECT_EQ(toolkit.Messages(), std::vector<std::string>{});
    }
}

TEST_F(OptionsPropertySheetTest, CancelKeepsThePageLastShownAndWritesNothingElse)
{
    SetOption(Opt::ActiveOptionsTab, 0);
    SetOption(Opt::BoardOnLeft, 0);
    DialogDriver driver;
    // Switches a box on the first page and one on the third, then cancels. Both pages hold changes
    // at that moment, so a write from either would show in the options.
    driver.Click(1416).Inspect([](wxDialog& dialog) { ShowPageOf(dialog, 2); }).Click(1574).Click(2);
    EXPECT_FALSE(RunSheet(driver));
    // The page is the one thing Cancel stores: it is now 2, while the sheet had opened on 0.
    EXPECT_EQ(GetOption(Opt::ActiveOptionsTab), 2);
    EXPECT_EQ(GetOption(Opt::BoardOnLeft), 0);
    EXPECT_EQ(GetOption(Opt::EnforceUniqueMarkups), 1);
}

TEST_F(OptionsPropertySheetTest, AValueOutOfRangeBringsItsPageBackAndNoPageWrites)
{
    SetOption(Opt::ActiveOptionsTab, 0);
    DialogDriver driver;
    int pageAfterOk = -1;
    // Three pages are touched: a good change on page 0, 61 seconds against a limit of 60 on page
    // 1, and another good change on page 2. OK is pressed from page 2, so finding page 1 in front
    // afterwards shows that the sheet went back to the bad value. The last click cancels.
    driver.Click(1416)  // View: board on the left
        .Inspect([](wxDialog& dialog) { ShowPageOf(dialog, 1); })
        .Type(1439, "61")
        .Inspect([](wxDialog& dialog) { ShowPageOf(dialog, 2); })
        .Click(1574)
        .Click(1)
        .Inspect([&](wxDialog& dialog) { pageAfterOk = CurrentPageOf(dialog); })
        .Click(2);
    EXPECT_FALSE(RunSheet(driver));
    EXPECT_EQ(pageAfterOk, 1);
    ASSERT_EQ(m_ui.Messages().size(), 1u);
    EXPECT_EQ(U8(m_ui.Messages()[0].text), RangeMessage("0.000", "60.000"));
    EXPECT_EQ(m_ui.Beeps().size(), 1u);
    // The View page read well, but nothing is written while another page holds a bad value.
    EXPECT_EQ(GetOption(Opt::BoardOnLeft), 0);
    EXPECT_EQ(GetOption(Opt::EnforceUniqueMarkups), 1);
    EXPECT_EQ(GetOption(Opt::MSecOverhead), 0);
}

TEST_F(OptionsPropertySheetTest, PagesNeverShownWriteNone)
{
    // Values that the SGF and View pages would write back differently were they applied.
    SetOption(Opt::FileFormat, 1);
    SetOption(Opt::HoshiOn9x9, 6);
    SetOption(Opt::ActiveOptionsTab, 2);
    // Brings the store up to date first, so that the bytes compared later can differ just by what
    // OK changed.
    GetOptionsObject()->SaveChanged();
    const std::string before = StoreBytes();
    DialogDriver driver;
    // OK is pressed with page 2 alone ever shown and nothing changed on it.
    driver.Click(1);
    EXPECT_TRUE(RunSheet(driver));
    // Saved once more before the comparison; otherwise a changed option could still be in memory
    // and missing from the bytes.
    GetOptionsObject()->SaveChanged();
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(GetOption(Opt::FileFormat), 1);
}

TEST_F(OptionsPropertySheetTest, LibrarySettingsOpensTheLibraryPageAndRecomputesTheOverlayWithoutSaving)
{
    // Counts how often the record starts the overlay afresh. The count is kept by reference, so a
    // clone adds to the same number as the original.
    struct CountingOverlay : Annotator
    {
        explicit CountingOverlay(int& begins) : Annotator(ByRecord), m_begins(begins) {}
        Annotator* Clone() const override { return new CountingOverlay(*this); }
        const char16_t* GetName() const override { return u"counting"; }
        void Begin() override { ++m_begins; }
        int& m_begins;
    };
    // Declared before the overlay is made and alive longer than its use, because the overlay
    // writes into it.
    int begins = 0;
    m_ui.Record().SetLibraryOverlay(new CountingOverlay(begins));
    SetOption(Opt::ActiveOptionsTab, 0);
    GetOptionsObject()->SaveChanged();
    const std::string before = StoreBytes();
    DialogDriver driver;
    int page = -1;
    // The stored start page is 0, so finding the Library page in front shows that the command
    // chose it. 2088 switches the filter that is checked below.
    driver.Inspect([&](wxDialog& dialog) { page = CurrentPageOf(dialog); }).Click(2088).Click(1);
    m_ui.SetDriver(&driver);
    OnLibrarySettings(m_ui);
    EXPECT_EQ(page, OptionsPropertySheet::LibraryPage);
    EXPECT_EQ(begins, 1);
    // The option has changed in memory while the bytes of the store are as before: the command
    // applies the settings and leaves saving to others.
    EXPECT_EQ(GetOption(Opt::LibUseFilter), 1);
    EXPECT_EQ(StoreBytes(), before);
    // The overlay refers to the local count, so it is taken out of the record before this function
    // returns.
    m_ui.Record().ClearLibraryOverlay();
}

// Each page filled through its controls, OK pressed, the options read back.
TEST_F(OptionsPropertySheetTest, EveryPageStoresWhatItsControlsHold)
{
    using Step = std::function<void(DialogDriver&)>;
    // These helpers return functions that queue a step later. The table is built before any driver
    // exists, and each row then plays its steps into a driver of its own. Ids and texts are
    // captured by value because the helper has long returned by then.
    auto type = [](int id, const char* text) -> Step { return [=](DialogDriver& d) { d.Type(id, text); }; };
    auto click = [](int id) -> Step { return [=](DialogDriver& d) { d.Click(id); }; };
    // The slider is set directly and to its own maximum, so a row states just the option value
    // that belongs to the right end, not the slider's position.
    auto sliderEnd = [](int id) -> Step {
        return [=](DialogDriver& d) {
            d.Inspect([=](wxDialog& dialog) {
                auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(id));
                ASSERT_NE(slider, nullptr);
                slider->SetValue(slider->GetMax());
            });
        };
    };
    // One run of the sheet: the options in preset are set first, the steps are played on the given
    // page, and OK follows. With a message the sheet must stay open and show it. The last two
    // numbers are the layouts and board redraws that OK may cause; left out, they demand none.
    struct Case
    {
        const char* what;
        int page;
        std::vector<std::pair<int, int>> preset;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> stored;  // option, value; checked when the sheet closed
        std::string message = {};                 // when set, the sheet stays open with it
        int layouts = 0;
        int redraws = 0;
    };
    const int shiftJis = CharsetToCodePage(WideString(u"shift_jis"));
    // A lookup that gave 0 would make the shift_jis rows expect the same value as the blank
    // encoding, so the test stops here instead.
    ASSERT_NE(shiftJis, 0);
    // Times are typed in seconds and stored in milliseconds: 2.25 becomes 2250, and 0.0004 is less
    // than half a millisecond and becomes 0. The hint time must be at least 0.001, so 0 is refused
    // there. Moyo is stored in thousandths, 0.7 as 700. Letters for the star points leave the
    // option at 5 with no message, unlike numbers outside a range.
    const Case cases[] = {
        {"overhead 2.25 s", 1, {}, {type(1439, "2.25")}, {{Opt::MSecOverhead, 2250}}},
        {"overhead 0.0004 s", 1, {}, {type(1439, "0.0004")}, {{Opt::MSecOverhead, 0}}},
        {"overhead 61 s", 1, {}, {type(1439, "61")}, {}, RangeMessage("0.000", "60.000")},
        {"empty port", 1, {}, {type(1433, "")}, {}, RangeMessage("1", "9")},
        {"port 9", 1, {}, {type(1433, "9")}, {{Opt::ModemPort, 9}}},
        {"moyo 0.5", 2, {}, {type(1575, "0.5")}, {{Opt::MoyoValue, 500}}},
        {"moyo 0.7", 2, {}, {type(1575, "0.7")}, {{Opt::MoyoValue, 700}}},
        {"moyo 1.5", 2, {}, {type(1575, "1.5")}, {}, RangeMessage("0.000", "1.000")},
        {"moyo unchanged", 2, {}, {}, {{Opt::MoyoValue, 333}}},
        {"9x9 star points 7", 0, {}, {type(1411, "7")}, {{Opt::HoshiOn9x9, 7}}, "", 0, 1},
        {"9x9 star points letters", 0, {}, {type(1411, "abc")}, {{Opt::HoshiOn9x9, 5}}},
        {"board on left", 0, {}, {click(1416)}, {{Opt::BoardOnLeft, 1}}, "", 1, 0},
        {"view unchanged", 0, {{Opt::WideScreenAuto, 0}}, {}, {{Opt::WideScreenAuto, 0}, {Opt::HoshiOn13x13, 9}}},
        {"line breaks", 0, {}, {click(1409)}, {{Opt::LineBreakStyle, 2}}},
        {"shift_jis", 3, {}, {type(1472, "shift_jis")}, {{Opt::DefaultEncoding, shiftJis}}},
        {"Shift-JIS entry", 3, {}, {type(1472, "Japanese (Shift-JIS): shift_jis")}, {{Opt::DefaultEncoding, shiftJis}}},
        {"blank encoding", 3, {}, {type(1472, " ")}, {{Opt::DefaultEncoding, 0}}},
        {"format 1 kept as default", 3, {{Opt::FileFormat, 1}}, {}, {{Opt::FileFormat, 0}}},
        {"format compatible", 3, {}, {click(1462)}, {{Opt::FileFormat, 3}}},
        {"format complete", 3, {}, {click(1463)}, {{Opt::FileFormat, 4}}},
        {"rank -30", 4, {}, {type(2081, "-30")}, {{Opt::LibMinRank, -30}}},
        {"rank 10", 4, {}, {type(2081, "10")}, {}, RangeMessage("-30", "9")},
        {"good and bad off keeps high confidence", 4, {{Opt::LibHighConfidence, 1}}, {click(2082)},
         {{Opt::LibShowGoodBad, 0}, {Opt::LibHighConfidence, 1}}},
        {"hint 2.5 s", 5, {}, {type(1776, "2.5")}, {{Opt::MSecHint, 2500}}},
        {"hint 0.001 s", 5, {}, {type(1776, "0.001")}, {{Opt::MSecHint, 1}}},
        {"hint 0 s", 5, {}, {type(1776, "0")}, {}, RangeMessage("0.001", "10000.000")},
        {"tactics 10000 s", 5, {}, {type(1771, "10000")}, {{Opt::MSecTactics, 10000000}}},
        {"top level at its right end", 6, {}, {sliderEnd(1513)}, {{Opt::GenTopLevel, 44}}},
        {"tactical nodes at the right end", 6, {}, {sliderEnd(1503)}, {{Opt::TacticsNodes, 2200}}},
        {"days 31", 7, {}, {type(2098, "31")}, {}, RangeMessage("1", "30")},
        {"days kept while automatic is off", 7, {}, {click(2095), type(2098, "12")},
         {{Opt::UpdateCheckAuto, 0}, {Opt::UpdateCheckDays, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the sheet opens, since its pages are filled from the options.
        for (const auto& [option, value] : c.preset)
            SetOption(option, value);
        SetOption(Opt::ActiveOptionsTab, c.page);
        // The user interface is shared by all rows and its counters run on, so the row is judged
        // by the difference.
        const int layoutsBefore = m_ui.LayoutCount();
        const int redrawsBefore = m_ui.RefreshBoardCount();
        m_ui.ClearMessages();
        DialogDriver driver;
        for (const Step& step : c.steps)
            step(driver);
        driver.Click(1);
        // Can become true just through a step queued after OK, and such a step runs only while the
        // sheet is still open. Rows that expect OK to succeed queue nothing after it.
        bool stayedOpen = false;
        if (!c.message.empty())
            driver.Inspect([&](wxDialog&) { stayedOpen = true; });
        const bool ok = RunSheet(driver);
        if (!c.message.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(m_ui.Messages().size(), 1u);
            EXPECT_EQ(U8(m_ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(m_ui.Messages().empty());
        }
        for (const auto& [option, value] : c.stored)
            EXPECT_EQ(GetOption(option), value) << "option " << option;
        EXPECT_EQ(m_ui.LayoutCount() - layoutsBefore, c.layouts);
        EXPECT_EQ(m_ui.RefreshBoardCount() - redrawsBefore, c.redraws);
        // Puts every option back so that the next row starts from the defaults and its own preset.
        // It has to come after the checks, which read the options of this row.
        GetOptionsObject()->ResetAll();
    }
}

TEST_F(OptionsPropertySheetTest, LibraryMaximumTimeIsStoredWithOneDecimal)
{
    SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::LibraryPage);
    DialogDriver driver;
    // The option is a text, so the rounding is visible in it: 3.14 is stored as "3.1".
    driver.Type(2086, "3.14").Click(1);
    EXPECT_TRUE(RunSheet(driver));
    EXPECT_EQ(U8(GetStringOption(Opt::LibMaxTime)), "3.1");
}

TEST_F(OptionsPropertySheetTest, DefaultsLoadTheRegisteredDefaultsButKeepFileAndEncoding)
{
    // Each option is set to something other than its default, so that a Defaults button with no
    // effect would be noticed.
    SetOption(Opt::MSecOverhead, 5000);
    SetOption(Opt::ModemPort, 4);
    SetOption(Opt::WideScreenAuto, 0);
    SetOption(Opt::UseVeRadiz, 0);
    SetOption(Opt::GenTopLevel, 8);
    SetOption(Opt::SaveAsUTF8, 0);
    SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::GeneralPage);
    DialogDriver driver;
    // Each page has its own Defaults button, and each page is shown before its button is pressed.
    // The settings file and the encoding are typed before the button of their page, so they are in
    // the fields when Defaults runs and have to survive it.
    driver.Type(1445, "/home/player/mine.xml")
        .Click(1432)
        .Inspect([](wxDialog& dialog) { ShowPageOf(dialog, OptionsPropertySheet::ViewPage); })
        .Click(1401)
        .Inspect([](wxDialog& dialog) { ShowPageOf(dialog, OptionsPropertySheet::EnginePage); })
        .Click(1501)
        .Inspect([](wxDialog& dialog) { ShowPageOf(dialog, OptionsPropertySheet::SgfPage); })
        .Type(1472, "utf-8")
        .Click(1460)
        .Click(1);
    EXPECT_TRUE(RunSheet(driver));
    EXPECT_EQ(GetOption(Opt::MSecOverhead), 0);
    EXPECT_EQ(GetOption(Opt::ModemPort), 1);
    EXPECT_EQ(U8(GetStringOption(Opt::SettingsFile)), "/home/player/mine.xml");
    // Hidden check boxes: Defaults gives them their defaults, which OK writes.
    EXPECT_EQ(GetOption(Opt::WideScreenAuto), 1);
    EXPECT_EQ(GetOption(Opt::UseVeRadiz), 1);
    EXPECT_EQ(GetOption(Opt::GenTopLevel), 24);
    EXPECT_EQ(GetOption(Opt::SaveAsUTF8), 1);
    // 65001 is the code page number of UTF-8, the encoding typed before Defaults was pressed.
    EXPECT_EQ(GetOption(Opt::DefaultEncoding), 65001);
}

// In the shipped German and Japanese, the SGF page shows the stored encoding as the entry of
// its own list, in the user's language, and German names its Defaults button apart from the
// handicap ("Vorgabe"). OK keeps the encoding.
TEST_F(OptionsPropertySheetTest, SgfPageShowsTheEncodingAndDefaultsInTheShippedLanguages)
{
    const struct
    {
        int language;
        const char* encoding;
        const char* defaults;
    } cases[] = {
        {Lang::German, "Westeurop\u00e4isch (ISO): iso-8859-1", "Standard"},
        {Lang::Japanese, "\u897f\u30e8\u30fc\u30ed\u30c3\u30d1\u8a00\u8a9e (ISO): iso-8859-1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Loaded before the sheet opens, because the texts of the controls and the entries of the
        // list are taken then.
        LoadLanguageFiles(c.language, ShippedLanguageFile(), WideString());
        // 28591 is the code page number of iso-8859-1, the name at the end of both expected
        // entries.
        SetOption(Opt::DefaultEncoding, 28591);
        SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::SgfPage);
        std::string shown, button;
        DialogDriver driver;
        // If a control is missing, its string stays empty and the comparison below fails, so no
        // null check has to report it.
        driver.Inspect([&](wxDialog& dialog) {
                  if (auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(1472)))
                      shown = combo->GetValue().utf8_string();
                  if (wxWindow* defaults = dialog.FindWindow(1460))
                      button = wxControl::RemoveMnemonics(defaults->GetLabel()).utf8_string();
              })
            .Click(1);
        EXPECT_TRUE(RunSheet(driver));
        // The translation is released before the next round loads another. What the sheet showed
        // has been copied into strings by then.
        FreeLanguageFiles();
        EXPECT_EQ(shown, c.encoding);
        // The Japanese row gives no label, so for that language the button's text is not checked.
        if (c.defaults) {
            EXPECT_EQ(button, c.defaults);
        }
        EXPECT_EQ(GetOption(Opt::DefaultEncoding), 28591);
    }
}

TEST_F(OptionsPropertySheetTest, GeneralPageBrowsesForTheSettingsFileAndOpensItsFolder)
{
    SetStringOption(Opt::SettingsFile, WideString(u"/data/old/Settings.xml"));
    SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::GeneralPage);
    // Set in advance, because the file dialog opens inside the click on the browse button and
    // takes its answer from here.
    m_ui.fileDialogAnswer = "/data/new/Chosen.xml";
    DialogDriver driver;
    // The folder is opened, a new file is browsed for, and the folder is opened again before OK.
    // The second folder is already /data/new, so the button goes by the path in the field and not
    // by the stored option.
    driver.Click(1448).Click(1446).Click(1448).Click(1);
    EXPECT_TRUE(RunSheet(driver));
    EXPECT_EQ(U8(m_ui.fileDialogFilter), "XML Files (*.xml)\t*.xml;\t");
    ASSERT_EQ(m_ui.OpenedDocuments().size(), 2u);
    EXPECT_EQ(U8(m_ui.OpenedDocuments()[0]), "/data/old");
    EXPECT_EQ(U8(m_ui.OpenedDocuments()[1]), "/data/new");
    EXPECT_EQ(U8(GetStringOption(Opt::SettingsFile)), "/data/new/Chosen.xml");
}

TEST(OptionsPageTextTest, ContainingFolderAndStarPointCounts)
{
    // Both kinds of slash separate folders. A bare name and a path ending in a slash give an empty
    // folder, while a file directly under the root gives "/", not an empty text.
    const std::pair<const char16_t*, const char*> folders[] = {
        {u"/home/a/Settings.xml", "/home/a"}, {u"C:\\Users\\a\\Settings.xml", "C:\\Users\\a"},
        {u"Settings.xml", ""},              {u"/home/a/", ""},
        {u"/Settings.xml", "/"},
    };
    for (const auto& [path, folder] : folders)
        EXPECT_EQ(U8(ContainingFolder(WideString(path))), folder);
    struct Count
    {
        const char16_t* text;
        bool read;
        int value;
    };
    // Leading blanks and a sign are accepted and letters after the number are ignored, so "  -3x"
    // reads as -3. A text with no number at its start is reported as not read.
    const Count counts[] = {{u"7", true, 7}, {u"  -3x", true, -3}, {u"abc", false, 0}, {u"", false, 0}, {u"+9", true, 9}};
    for (const Count& c : counts) {
        int value = 0;
        EXPECT_EQ(ReadStarPointCount(WideString(c.text), value), c.read);
        // The value has a meaning just when the text was read, so it is not compared otherwise.
        if (c.read) {
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace

namespace {

// The sheet's place and size as text, for the messages of a failed comparison.
std::string Placement(const wxDialog& dialog)
{
    const wxRect r = dialog.GetRect();
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Shows every page in turn: none moves or resizes the sheet, and each fits it.
void PageThroughAll(wxDialog& dialog, wxBookCtrlBase& book, const std::string& placement)
{
    // The placement is the one the caller noted, not that of the page before, so small shifts that
    // add up are caught as well.
    for (size_t page = 0; page < book.GetPageCount(); ++page) {
        book.SetSelection(page);
        // Lets the pending events run first. A page makes its controls when it is first shown, and
        // a resize caused by that must have happened before the sheet is measured.
        wxYield();
        EXPECT_EQ(Placement(dialog), placement) << book.GetPageText(page);
        const wxSize need = book.GetPage(page)->GetMinSize();
        const wxSize has = book.GetPage(page)->GetSize();
        EXPECT_LE(need.x, has.x) << book.GetPageText(page);
        EXPECT_LE(need.y, has.y) << book.GetPageText(page);
    }
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class OptionsPropertySheetScreenTest : public OptionsPropertySheetTest
{
};

// The sheet has one size from the start, the largest page's: paging through every tab never
// moves its tabs or its buttons.
TEST_F(OptionsPropertySheetScreenTest, PagingNeverResizesTheSheet)
{
    SetOption(Opt::ActiveOptionsTab, 0);
    DialogDriver driver;
    driver.Inspect([&](wxDialog& dialog) {
        // The placement is taken before the first page change, as the argument of this call.
        PageThroughAll(dialog, *SheetOf(dialog).GetBookCtrl(), Placement(dialog));
        // ShootDialog answers with a text that is empty when the picture came out well, so a
        // failure prints the reason.
        EXPECT_EQ(ShootDialog(dialog, "options-sheet-last-page"), "");
    });
    EXPECT_FALSE(RunSheet(driver));
}

// Restore Defaults on the Reset page keeps the sheet where and as large as it opened, and the
// pages shown after the reset, filled with the default values, fit it as well.
TEST_F(OptionsPropertySheetScreenTest, RestoringTheDefaultsKeepsTheSheetsPlaceAndSize)
{
    SetOption(Opt::ActiveOptionsTab, 0);
    // Values longer than their defaults on the pages that show them.
    SetStringOption(Opt::GTPEngine3, WideString(u"A long engine name\tan-engine --mode gtp --level 10"));
    // The question appears inside the click on the restore button, where no step of the driver can
    // answer it, so the answer is queued beforehand.
    m_ui.QueueAnswer(MsgBox::Yes);
    std::string opened;
    DialogDriver driver;
    driver
        .Inspect([&](wxDialog& dialog) {
            // Noted in the first step, before any page change, as the measure for all later
            // comparisons.
            opened = Placement(dialog);
            ShowPageOf(dialog, OptionsPropertySheet::ResetPage);
            wxYield();
            EXPECT_EQ(Placement(dialog), opened) << "the Reset page shown";
        })
        .Click(1145)
        .Inspect([&](wxDialog& dialog) {
            EXPECT_TRUE(SheetOf(dialog).GetBookCtrl()->GetSelection() == OptionsPropertySheet::ResetPage);
            EXPECT_EQ(Placement(dialog), opened) << "after the reset";
            EXPECT_EQ(ShootDialog(dialog, "options-sheet-after-reset"), "");
            // Goes through the pages after the reset, so those not yet shown are filled from the
            // restored defaults.
            PageThroughAll(dialog, *SheetOf(dialog).GetBookCtrl(), opened);
        });
    // The sheet closes without OK and so returns false. The engine entry is empty all the same,
    // which shows that the reset acts at once and does not wait for OK.
    EXPECT_FALSE(RunSheet(driver));
    ASSERT_EQ(m_ui.Messages().size(), 2u) << "the question and the note that the defaults are back";
    EXPECT_TRUE(GetStringOption(Opt::GTPEngine3).IsEmpty()) << "the reset took place";
}

}  // namespace
