// The layout check and the pseudo-translation over the settings and editing dialogs as one
// table: each dialog lays out soundly in English and with every text of its template half as
// long again, and grows with the longer texts.

#include "SettingsDialogsSupport.h"
#include "DialogLayoutCheck.h"

#include "dialogs/BoardGraphicsDialogs.h"
#include "dialogs/DeletePropsDialog.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/ExportDiagramsDialogs.h"
#include "dialogs/GoServerDialogs.h"
#include "dialogs/NodeEditDialogs.h"
#include "dialogs/PrintSetupDialog.h"
#include "foundation/Translation.h"
#include "ShippedLanguages.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Opens each dialog of one shared table under a display-less driver, checks its layout while it is
// open and returns its client size. SettingsDialogRows supplies the table both to the writer of
// the lengthened translation and to the tests, so a new row is covered by all of them. The first
// test measures in English, loads the lengthened texts and measures again; the second repeats the
// layout check in each shipped language. The loaded language outlives a single dialog, so loading
// has to come between the passes and the fixture frees it at the end.
struct SettingsDialogRow
{
    const char* name;
    int id;
    // Makes a new dialog at each call, because a row is opened once per language and must not
    // carry state over from an earlier run.
    std::function<std::unique_ptr<MivorelDialogBase>(UserInterface&)> make;
    // Groups of control ids, handed to CheckDialogLayout as they stand. ExportMoreDialog has two
    // groups; an empty list means the dialog gets no such group.
    std::vector<std::vector<int>> leftEdges;
};

// The arguments are captured by value, so the maker stays valid after the table is built and
// passes equal arguments to every dialog it makes.
template <class X, class... Args>
std::function<std::unique_ptr<MivorelDialogBase>(UserInterface&)> Maker(Args... args)
{
    return [=](UserInterface& ui) { return std::make_unique<X>(ui, args...); };
}

const std::vector<SettingsDialogRow>& SettingsDialogRows()
{
    static const std::vector<SettingsDialogRow> rows = {
        {"NodeNameDialog", 211, Maker<NodeNameDialog>(WideString(u"Name")), {}},
        {"ExportDiagramsDialog", 212, Maker<ExportDiagramsDialog>(), {}},
        {"BoardGraphicsDialog", 214, Maker<BoardGraphicsDialog>(), {{1354, 1355, 1356, 1357, 1358, 1360, 1361, 1359}}},
        {"MarkupStyleDialog", 227, Maker<MarkupStyleDialog>(0), {}},
        {"DiagramDialog", 229, Maker<DiagramDialog>(), {}},
        {"OptionsTabPrint", 230, Maker<OptionsTabPrint>(), {{1674, 1675}}},
        {"DeleteNodesDialog", 233, Maker<DeleteNodesDialog>(), {}},
        {"NewDiagramDialog", 249, Maker<NewDiagramDialog>(), {}},
        {"InsertNodeDialog", 251, Maker<InsertNodeDialog>(), {}},
        {"MoveNumberDialog", 252, Maker<MoveNumberDialog>(), {{1843, 1845}}},
        {"ExportMoreDialog", 255, Maker<ExportMoreDialog>(), {{1912, 1918, 1910, 1909, 1907, 1906, 1908}, {1903, 1905, 1904, 1925}}},
        {"DeletePropsDialog", 257, Maker<DeletePropsDialog>(), {}},
        {"FontsDialog", 267, Maker<FontsDialog>(), {{2199, 2193, 2195}}},
        {"GoServersDialog", 270, Maker<GoServersDialog>(), {}},
        {"GoServerDialog", 271, Maker<GoServerDialog>(0), {{2258, 2259}, {2260, 2261}}},
    };
    return rows;
}

// Every text of the templates (and their titles) half as long again.
std::string WriteSettingsLongerTranslation()
{
    const std::string path = (std::filesystem::temp_directory_path() / "mivorel-settings-longer.tmx").string();
    std::ofstream tmx(path);
    tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
    auto unit = [&](int id, std::string text) {
        // Empty texts and the bare "..." get no unit and so no longer text.
        if (text.empty() || text == "...")
            return;
        // Characters with a meaning in XML become spaces, which keeps the file well formed without
        // escaping. The replacement is one for one, so the length stays and the search moves on
        // from the same position.
        for (size_t at = 0; (at = text.find_first_of("&<>\"", at)) != std::string::npos;)
            text.replace(at, 1, " ");
        // "Name" has 4 bytes and becomes "Name ww": a space and 4 / 2 letters are added.
        const std::string longer = text + " " + std::string(text.size() / 2, 'w');
        tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << longer << "</seg></tuv></tu>\n";
    };
    for (const SettingsDialogRow& row : SettingsDialogRows()) {
        const DialogTemplate* dialog = FindDialogTemplate(row.id);
        // A row without a template is passed over here; OpenAndCheck reports it as a failure.
        if (!dialog)
            continue;
        unit(dialog->id, dialog->title);
        for (int i = 0; i < dialog->controlCount; ++i)
            unit(dialog->controls[i].id, dialog->controls[i].text);
    }
    tmx << "</body>\n</tmx>\n";
    return path;
}

class SettingsDialogsLayoutTest : public SettingsDialogTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        SettingsDialogTest::TearDown();
    }

    wxSize OpenAndCheck(const SettingsDialogRow& row, const char* language)
    {
        SCOPED_TRACE(std::string(row.name) + " in " + language);
        QueuedDialogsUi ui;
        ui.OpenSgf("(;GM[1]FF[4]SZ[19];B[dd]FG[257:Diagram];W[pp])");
        // The dialog is made only after this move, so its constructor already finds the node with
        // the diagram property as the current one.
        ui.Record().GoToNode(ui.GetCurrentGame().FirstChild(), false, 0);
        std::unique_ptr<MivorelDialogBase> dialog = row.make(ui);
        EXPECT_NE(FindDialogTemplate(row.id), nullptr);
        DialogDriver driver;
        wxSize size;
        driver.Inspect([&](wxDialog& d) {
            // Taken while the dialog is open, and without the window frame, so only the laid out
            // content is compared.
            size = d.GetClientSize();
            for (const std::string& problem : CheckDialogLayout(d, row.leftEdges))
                ADD_FAILURE() << problem;
        });
        Run(ui, *dialog, driver);
        return size;
    }
};

TEST_F(SettingsDialogsLayoutTest, EveryDialogLaysOutSoundlyAndGrowsWithLongerTexts)
{
    std::vector<wxSize> english;
    for (const SettingsDialogRow& row : SettingsDialogRows())
        english.push_back(OpenAndCheck(row, "English"));
    // The English sizes must all be taken before this line, since the dialogs made afterwards show
    // the longer texts.
    LoadLanguageFiles(7, WideString(NarrowString(WriteSettingsLongerTranslation().c_str()), 65001), WideString());
    for (size_t i = 0; i < SettingsDialogRows().size(); ++i) {
        const wxSize longer = OpenAndCheck(SettingsDialogRows()[i], "longer texts");
        EXPECT_GE(longer.x, english[i].x) << SettingsDialogRows()[i].name;
        EXPECT_GE(longer.y, english[i].y) << SettingsDialogRows()[i].name;
        // Neither side may shrink and at least one must grow: 300 x 200 to 300 x 220 passes, an
        // unchanged size fails.
        EXPECT_GT(longer.x * longer.y, english[i].x * english[i].y) << SettingsDialogRows()[i].name;
    }
}

TEST_F(SettingsDialogsLayoutTest, EveryDialogLaysOutSoundlyInEachShippedLanguage)
{
    for (int language : ShippedLanguages()) {
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        // Stops the test when the language did not take effect; the dialogs would otherwise be
        // checked in another language under this one's name.
        ASSERT_EQ(GetLanguage(), language);
        for (const SettingsDialogRow& row : SettingsDialogRows())
            OpenAndCheck(row, ShippedLanguageCode(language).c_str());
    }
}

} // namespace
