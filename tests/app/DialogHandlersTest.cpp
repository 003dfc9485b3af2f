// The handlers that run a dialog and then their commands, driven by scripted dialog answers:
// what each stores on OK (nothing on Cancel) and which commands it performs with which
// arguments. Analysis, export and the other tool dialogs; the games tabs, the problem
// collection and opening a folder over the library's real tabs and files.

#include "app/CollectionHandlers.h"
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/HandlerDialogs.h"
#include "app/ToolHandlers.h"
#include "board/GoBoard.h"
#include "foundation/TranslationTable.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "library/Progress.h"
#include "CommandScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using ToolHandlersTest = TreeCommandTest;

// Reads the live option and converts it to UTF-8, so it compares with narrow literals.
// StoredOption, used beside it below, looks at the saved value instead, which is why some checks
// use both.
std::string OptionText(int option)
{
    return U8(GetStringOption(option));
}

// Each case resets the options, queues one scripted dialog and runs the command through the
// dispatcher. The script first notes what the dialog was filled with and then writes the user's
// choices, so one run checks both directions between options and dialog.
TEST_F(ToolHandlersTest, AnalyzeGameStoresItsChoicesOnOkAndStartsTheAnalysis)
{
    struct Case
    {
        int answer;
        int movesKind;
        bool allGames;
        float seconds;
        bool increase;
        int expectedMilliseconds;  // stored and used; -1: nothing stored, nothing started
        size_t expectedNodes;
    };
    // The first case turns 2.5 seconds into 2500 ms. The expected 3 nodes are the root and the two
    // moves of the game opened below; asking for all games gives the same 3, because one game is
    // open.
    const std::vector<Case> cases = {
        {DialogAnswer::Ok, 0, false, 2.5f, true, 2500, 3},
        // A typed 0.7 is 0.69999999 in single precision: still 700 ms.
        {DialogAnswer::Ok, 0, true, 0.7f, false, 700, 3},
        {DialogAnswer::Cancel, 0, true, 9.0f, true, -1, 0},
    };
    Open("(;SZ[9];B[cc];W[gg])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedMilliseconds);
        // The values an earlier OK stored must not leak into the next case. After the 700 ms case,
        // for instance, the Cancel case has to find 4000 again to show that its typed 9 seconds
        // were dropped.
        SetOptionForTest(Opt::AnalyzeMainLine, 0);
        SetOptionForTest(Opt::AnalyzeAllGames, 0);
        SetOptionForTest(Opt::AnalyzeTimeLimit, 4000);
        SetOptionForTest(Opt::AnalyzeIncrease, 0);
        // The previous OK left an analysis running. The command would then just stop it and run no
        // dialog, so the queued answer would stay unused.
        Ui().StopGameAnalysis();
        float shownSeconds = 0;
        int shownKind = -1;
        // The script runs inside ExecuteCommand and captures by reference, so the two shown
        // variables and the case must still be in scope then. It reads the fields before
        // overwriting them; the other order would check the test's own input.
        Ui().QueueDialog([&](DialogData& data) {
            auto* analyze = DialogDataAs<AnalyzeGameData>(data);
            shownSeconds = analyze->secondsPerMove;
            shownKind = analyze->movesKind;
            analyze->movesKind = c.movesKind;
            analyze->allGames = c.allGames;
            analyze->secondsPerMove = c.seconds;
            analyze->increase = c.increase;
            return c.answer;
        });
        CommandHandlers plain;
        EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::AnalyzeGame, false, false));
        EXPECT_FLOAT_EQ(shownSeconds, 4.0f);
        EXPECT_EQ(shownKind, 1) << "option 389 off: every move";
        // A negative expectation marks the cancelled case: the options keep the values set at the
        // top of the loop and no analysis runs.
        if (c.expectedMilliseconds < 0) {
            EXPECT_EQ(GetOption(Opt::AnalyzeTimeLimit), 4000);
            EXPECT_EQ(GetOption(Opt::AnalyzeAllGames), 0);
            EXPECT_FALSE(Ui().IsAnalyzingGame());
            continue;
        }
        EXPECT_EQ(GetOption(Opt::AnalyzeTimeLimit), c.expectedMilliseconds);
        EXPECT_EQ(StoredOption("AnalyzeTimeLimit"), c.expectedMilliseconds) << "saved";
        // The dialog's kind and the option run opposite ways: kind 0 stores 1, another kind stores
        // 0. That is also why the dialog, opened with the option at 0, had to show kind 1.
        EXPECT_EQ(GetOption(Opt::AnalyzeMainLine), c.movesKind == 0 ? 1 : 0);
        EXPECT_EQ(GetOption(Opt::AnalyzeAllGames), c.allGames ? 1 : 0);
        EXPECT_EQ(GetOption(Opt::AnalyzeIncrease), c.increase ? 1 : 0);
        EXPECT_TRUE(Ui().IsAnalyzingGame());
        EXPECT_EQ(Ui().GetAnalysisTime(), c.expectedMilliseconds);
        EXPECT_EQ(static_cast<size_t>(Ui().NodesToAnalyse().Length()), c.expectedNodes) << "the main line";
    }
}

// The command works as a toggle. The analysis is started directly here, not through the dialog, so
// that the empty dialog list after the first call belongs to the stop alone.
TEST_F(ToolHandlersTest, AnalyzeGameWhileAGameIsAnalysedStopsItWithoutTheDialog)
{
    Open("(;SZ[9];B[cc];W[gg])");
    CellList nodes;
    nodes.Append(Ui().GetCurrentGame().Handle());
    Ui().StartGameAnalysis(1000, false, nodes);
    CommandHandlers plain;
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::AnalyzeGame, false, false));
    EXPECT_FALSE(Ui().IsAnalyzingGame());
    EXPECT_TRUE(Ui().DialogsRun().empty());
    // Nothing analysed: the dialog comes.
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::AnalyzeGame, false, false));
    // No answer was queued for this second call, yet the dialog is still recorded. Comparing the
    // complete list also shows that it ran once over both calls.
    EXPECT_EQ(Ui().DialogsRun(), std::vector<int>{HandlerDialog::AnalyzeGame});
}

// The layout is typed as free text. Each case checks two things about it: the text is stored as
// typed, and the numbers read from it are brought into range for the exporter.
TEST_F(ToolHandlersTest, ExportDiagramsStoresTheDialogAndExportsWithTheLayoutItReads)
{
    struct Case
    {
        const char* layout;
        int format;
        int columns;
        int rows;
    };
    // For the text "3 x 60" the rows come out as 50, and for "0 x 2" the columns are raised to 1.
    // "2000 twips" puts the width into columns and marks rows with -1. Text with neither form
    // gives 1 x 1. The last case switches the format to 0, and its text is what the Cancel check
    // at the end expects to find.
    const std::vector<Case> cases = {
        {"3 x 60", 1, 3, 50},
        {"0 x 2", 1, 1, 2},
        {"2000 twips", 1, 2000, -1},
        {"neither", 1, 1, 1},
        {"2 x 2", 0, 2, 2},
    };
    Open("(;SZ[9];B[cc];W[gg])");
    CommandHandlers plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The export list grows over the loop, so the count is taken before each command and must
        // rise by exactly one.
        const size_t exports = Ui().ExportedDiagrams().size();
        Ui().QueueDialog([&](DialogData& data) {
            auto* dialog = DialogDataAs<ExportDiagramsData>(data);
            dialog->layoutText = W(c.layout);
            dialog->format = c.format;
            dialog->what = 0;
            // Both file names are filled in whatever the format, so the exported path shows which
            // one the handler picked: the .eps name for format 0, the .pdf name for format 1.
            dialog->epsFile = W(m_folder + "/board.eps");
            dialog->pdfFile = W(m_folder + "/board.pdf");
            dialog->caption = true;
            dialog->autoCrop = true;
            dialog->coordinates = true;
            return static_cast<int>(DialogAnswer::Ok);
        });
        EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::ExportDiagrams, false, false));
        ASSERT_EQ(Ui().ExportedDiagrams().size(), exports + 1);
        const auto& exported = Ui().ExportedDiagrams().back();
        EXPECT_EQ(U8(exported.path), m_folder + (c.format == 0 ? "/board.eps" : "/board.pdf"));
        // The numbers are compared for format 1 alone; the format 0 case is there for the choice
        // of file.
        if (c.format == 1) {
            EXPECT_EQ(exported.layout.columns, c.columns);
            EXPECT_EQ(exported.layout.rows, c.rows);
        }
        EXPECT_TRUE(exported.layout.autoCrop);
        EXPECT_TRUE(exported.layout.coordinates) << "the coordinates reach the writer through their option";
        // The option keeps the typed text, not the corrected numbers: "3 x 60" is stored as such
        // although 50 rows were exported.
        EXPECT_EQ(OptionText(Opt::ExportLayout), c.layout);
        EXPECT_EQ(GetOption(Opt::ExportFormat), c.format);
        EXPECT_EQ(GetOption(Opt::ExportCaption), 1);
    }
    // Cancel stores and exports nothing.
    const size_t exports = Ui().ExportedDiagrams().size();
    Ui().QueueDialog([](DialogData& data) {
        DialogDataAs<ExportDiagramsData>(data)->layoutText = W("7 x 7");
        return static_cast<int>(DialogAnswer::Cancel);
    });
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::ExportDiagrams, false, false));
    EXPECT_EQ(Ui().ExportedDiagrams().size(), exports);
    // These are the values of the last OK in the loop, "2 x 2" and format 0, so the cancelled "7 x
    // 7" has left no trace.
    EXPECT_EQ(OptionText(Opt::ExportLayout), "2 x 2");
    EXPECT_EQ(StoredOption("ExportFormat"), 0);
}

// The cases build on each other: Cancel must leave the first stored name, the first OK replaces
// it, and the second OK must open its dialog with the name the first one stored.
TEST_F(ToolHandlersTest, ExportGameListStoresTheFileOnOkAndWritesTheShownGames)
{
    Open("(;SZ[9]PB[Kato];B[cc])");
    CommandHandlers plain;
    const struct
    {
        int answer;
        bool show;
    } cases[] = {{DialogAnswer::Cancel, true}, {DialogAnswer::Ok, false}, {DialogAnswer::Ok, true}};
    // A recognisable name to start from: the first dialog must show it, and it must still be
    // stored after Cancel.
    SetStringOption(Opt::WriteStatFile, W("before.txt"));
    SetOptionForTest(Opt::GameListShowFile, 0);
    size_t exports = 0;
    size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == DialogAnswer::Ok ? (c.show ? "OK, shown" : "OK") : "Cancel");
        // The two OK cases write to different names, so a path left over from the earlier one
        // would fail the comparison.
        const std::string path = m_folder + (c.show ? "/list-shown.txt" : "/list.txt");
        WideString shown;
        // This copy has to be taken before the command runs, since OK overwrites the option that
        // the dialog's starting text is compared with.
        const WideString stored = GetStringOption(Opt::WriteStatFile);
        Ui().QueueDialog([&](DialogData& data) {
            auto* list = DialogDataAs<ExportGameListData>(data);
            EXPECT_NE(list, nullptr);
            shown = list->file;
            list->file = W(path);
            list->showFile = c.show;
            return c.answer;
        });
        EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::ExportGameList, false, false));
        EXPECT_EQ(Ui().DialogsRun().back(), HandlerDialog::ExportGameList);
        EXPECT_EQ(shown, stored) << "the dialog starts from the stored file";
        if (c.answer != DialogAnswer::Ok) {
            EXPECT_EQ(U8(GetStringOption(Opt::WriteStatFile)), "before.txt");
            EXPECT_EQ(Ui().ExportedLists().size(), exports);
            continue;
        }
        EXPECT_EQ(U8(GetStringOption(Opt::WriteStatFile)), path);
        EXPECT_EQ(GetOption(Opt::GameListShowFile), c.show ? 1 : 0);
        // The expected count moves on here, after the cancelled case has left the loop. It stays
        // in step with the list, and the Cancel branch can compare with it unchanged.
        ASSERT_EQ(Ui().ExportedLists().size(), ++exports);
        EXPECT_EQ(U8(Ui().ExportedLists().back().first), path);
        // The second half of the entry holds the games written; one game is open, so one is
        // expected.
        EXPECT_EQ(Ui().ExportedLists().back().second.size(), 1u);
        if (c.show)
            ++opened;
        // The count of opened documents is cumulative as well: it stays at 0 after the OK without
        // the switch and becomes 1 after the OK with it.
        EXPECT_EQ(Ui().OpenedDocuments().size(), opened);
    }
}

// These dialogs hand no choices back in their data, just an answer. To see whether the options
// command followed, the script changes an option in memory and the test then looks at whether that
// value reached the saved options.
TEST_F(ToolHandlersTest, PlainDialogsRunAndOnlyBoardGraphicsEndsInTheOptionsCommand)
{
    struct Case
    {
        int id;
        int dialog;
        int answer;
        bool saved;  // the options command saved what the dialog changed
    };
    const std::vector<Case> cases = {
        {CommandId::BoardGraphics, HandlerDialog::BoardGraphics, DialogAnswer::Ok, true},
        {CommandId::BoardGraphics, HandlerDialog::BoardGraphics, DialogAnswer::Cancel, false},
        {CommandId::Fonts, HandlerDialog::Fonts, DialogAnswer::Ok, false},
        {CommandId::MoreOptions, HandlerDialog::MoreOptions, DialogAnswer::Ok, false},
    };
    CommandHandlers plain;
    // Raised before each case, giving 41 to 44, so a value saved by one case cannot be mistaken
    // for that of another. The first case saves 41; the cancelled second one sets 42 in memory,
    // and 41 must remain saved.
    int value = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ++value;
        // Read before the dialog changes the option, this is the value that has to survive
        // wherever no save is expected.
        const int stored = StoredOption(GetOptionKey(Opt::ExportLines));
        Ui().QueueDialog([&](DialogData& data) {
            EXPECT_NE(DialogDataAs<PlainDialogData>(data), nullptr);
            // The dialogs apply their own settings.
            SetOption(Opt::ExportLines, value);
            return c.answer;
        });
        EXPECT_TRUE(ExecuteCommand(Ui(), plain, c.id, false, false));
        EXPECT_EQ(Ui().DialogsRun().back(), c.dialog);
        EXPECT_EQ(StoredOption(GetOptionKey(Opt::ExportLines)), c.saved ? value : stored);
    }
    EXPECT_TRUE(Ui().Messages().empty());
}

// The text function is checked with fixed numbers and the command with a real measurement. The
// speed depends on the machine, so the command's message is checked by its beginning and by not
// being zero.
TEST_F(ToolHandlersTest, PerformanceCheckMeasuresOnTheFreedBoardAndShowsThousands)
{
    // The rate is cut to whole thousands, not rounded: 1234567 gives 1234k and 999 gives 0k.
    EXPECT_EQ(U8(PerformanceCheckText(1234567)), "Performance check:\n\nExecute/undo moves per second: 1234k");
    EXPECT_EQ(U8(PerformanceCheckText(999)), "Performance check:\n\nExecute/undo moves per second: 0k");

    Open("(;SZ[19];B[pd];W[dp];B[pp])");
    GoTo("0+2");
    // The hash is compared again after the measurement. Together with the move number it shows
    // that the moves executed for timing were taken back, or the position set up anew.
    const HashCode before = Ui().DisplayBoard().GetHashCode();
    CommandHandlers plain;
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::PerformanceCheck, false, false));
    EXPECT_EQ(Where(), "0+2") << "the game comes back";
    EXPECT_EQ(Ui().DisplayBoard().GetHashCode(), before);
    EXPECT_EQ(Ui().DisplayBoard().MoveNumber(), 2);
    ASSERT_EQ(Ui().Messages().size(), 1u);
    const std::string text = U8(Ui().Messages()[0].text);
    EXPECT_EQ(Ui().Messages()[0].flags, 64) << "the information icon";
    // A search from the back that may start no later than position 0 finds the text there or
    // nowhere, so this tests for a prefix.
    EXPECT_EQ(text.rfind("Performance check:\n\nExecute/undo moves per second: ", 0), 0u) << text;
    EXPECT_NE(text, "Performance check:\n\nExecute/undo moves per second: 0k") << "a 19 x 19 board is measured";

    // Other board sizes are not measured.
    Open("(;SZ[9];B[cc])");
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, CommandId::PerformanceCheck, false, false));
    EXPECT_EQ(U8(Ui().Messages().back().text), "Performance check:\n\nExecute/undo moves per second: 0k");
}

// ---- The games tabs, the problem collection and opening a folder

// The window's side of the collection handlers: a progress window that records its texts.
class RecordingProgress : public FileProgressDialog
{
public:
    // Keeps a reference to the window's log and owns nothing, so the log has to outlive the
    // progress dialog; the destructor still writes to it.
    explicit RecordingProgress(std::vector<std::string>& log) : m_log(log) {}
    // The closing entry carries the last text the dialog showed. The base part is still intact
    // while this body runs, so GetText can be called here.
    ~RecordingProgress() override { m_log.push_back("closed " + U8(GetText())); }

protected:
    // Answers OK at once and logs the text, so a handler that puts up a box carries on without a
    // user.
    int ShowBox(const WideString& text, int) override
    {
        m_log.push_back("box " + U8(text));
        return AnswerOk;
    }

private:
    std::vector<std::string>& m_log;
};

// Collects in one log the titles of the progress windows asked for and what those windows
// recorded, in the order it happened. Tests read it to see whether a handler did long work at all,
// and clear it between steps.
class ProgressWindow : public CommandHandlers
{
public:
    std::unique_ptr<FileProgressDialog> MakeProgress(int titleId) override
    {
        log.push_back("progress " + std::to_string(titleId));
        return std::make_unique<RecordingProgress>(log);
    }
    std::vector<std::string> log;
};

// Runs the handlers over a real tab collection and file array, where the tool handler tests use
// the plain fixture. Commands must go to TabUi() here; Ui() belongs to the base fixture and knows
// nothing of these tabs.
class CollectionHandlersTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        // The order follows the constructor arguments: the collection is built on the file array,
        // and the user interface on the collection. One games tab is added before switching, so
        // index 0 exists.
        m_files = std::make_unique<FileArray>();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), WideString(), false));
        m_tabUi->SwitchGamesTab(0);
        // The games get a folder of their own below the test folder. Collections that the tests
        // write beside it are then not picked up when this folder is scanned with its subfolders.
        m_dir = m_folder + "/games";
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so that no object outlives one it was built
        // on.
        m_tabUi.reset();
        m_tabs.reset();
        m_files.reset();
        TreeCommandTest::TearDown();
    }

    HeadlessUserInterface& TabUi() { return *m_tabUi; }
    // Looks the tab up anew at each call. After a switch it gives another tab, so a reference kept
    // from before still means the old one.
    GamesTab& Current() { return *m_tabs->Tab(m_tabUi->GetCurrentTab()); }

    // The name may contain subfolders, which are created first. The stream is a temporary and
    // closes at the end of its statement, so the file is complete before a command reads it.
    void WriteGame(const std::string& name, const std::string& sgf)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir + "/" + name).parent_path());
        std::ofstream(m_dir + "/" + name, std::ios::binary) << sgf;
    }

    // Answers the next Open Folder dialog with the folder and switches.
    void AnswerOpenFolder(const std::string& folder, bool doLimit, int limit, bool doSave, const std::string& savePath,
                          int answer = DialogAnswer::Ok)
    {
        // The script runs after this helper has returned, so it captures copies; references to the
        // parameters would dangle by then.
        TabUi().QueueDialog([=](DialogData& data) {
            auto* open = DialogDataAs<OpenFolderData>(data);
            open->folderPath = W(folder);
            open->recurse = true;
            open->doLimit = doLimit;
            open->limit = limit;
            open->doSave = doSave;
            open->savePath = W(savePath);
            return answer;
        });
    }

    std::unique_ptr<FileArray> m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::string m_dir;
};

// The steps share one tab and its state: the first Tab Options sets mode 2 and switches saving
// off, and the later ones rely on finding exactly that.
TEST_F(CollectionHandlersTest, NewTabAndTabOptionsChangeTheTabsOnOkOnly)
{
    ProgressWindow window;
    const int tabs = m_tabs->TabCount();
    TabUi().QueueDialog([](DialogData& data) {
        auto* add = DialogDataAs<AddTabData>(data);
        // Kind 1 in the dialog becomes a problems tab, as the check on the new tab shows.
        add->kind = 1;
        add->name = W("Tesuji");
        return static_cast<int>(DialogAnswer::Ok);
    });
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::NewTab, false, false));
    ASSERT_EQ(m_tabs->TabCount(), tabs + 1);
    EXPECT_EQ(m_tabs->Tab(tabs)->Kind(), TabKind::Problems);
    EXPECT_EQ(U8(m_tabs->Tab(tabs)->GetName()), "Tesuji");
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::NewTab, false, false)) << "cancelled";
    EXPECT_EQ(m_tabs->TabCount(), tabs + 1);

    // Tab options of the games tab: what it starts with, and what OK changes.
    const int games = m_tabs->FindTabOfKind(TabKind::Games);
    GamesTab& tab = *m_tabs->Tab(games);
    // Both flags start as true, so the test can see that OK with askSave off clears one of them
    // and leaves the other alone.
    tab.save = true;
    tab.deletes = true;
    EditTabData shown;
    TabUi().QueueDialog([&](DialogData& data) {
        auto* edit = DialogDataAs<EditTabData>(data);
        shown = *edit;
        edit->name = W("Pro games");
        edit->duplicateMode = 2;
        edit->askSave = false;
        return static_cast<int>(DialogAnswer::Ok);
    });
    // The context names the tab to edit by its kind and index. It is set again before each Tab
    // Options command, so no step depends on what the previous command left behind.
    SetCommandContext(ContextKind::GamesTab, games);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    EXPECT_EQ(shown.kind, TabKind::Games);
    EXPECT_EQ(shown.duplicateMode, 0);
    EXPECT_TRUE(shown.askSave);
    EXPECT_EQ(U8(tab.GetName()), "Pro games");
    EXPECT_EQ(tab.Games().GetDuplicateMode(), 2);
    EXPECT_FALSE(tab.save);
    EXPECT_TRUE(tab.deletes);
    EXPECT_EQ(window.log.front(), "progress 3030") << "the games are processed again under a progress window";

    // Cancel changes nothing; the same mode processes nothing again.
    window.log.clear();
    TabUi().QueueDialog([](DialogData& data) {
        DialogDataAs<EditTabData>(data)->name = W("Not taken");
        return static_cast<int>(DialogAnswer::Cancel);
    });
    SetCommandContext(ContextKind::GamesTab, games);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    EXPECT_EQ(U8(tab.GetName()), "Pro games");
    TabUi().QueueDialog([](DialogData& data) {
        // Just this switch changes; the duplicate mode comes back as the 2 it was filled with.
        // With the mode unchanged no progress window may appear, hence the empty log below.
        DialogDataAs<EditTabData>(data)->askSave = true;
        return static_cast<int>(DialogAnswer::Ok);
    });
    SetCommandContext(ContextKind::GamesTab, games);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    EXPECT_TRUE(tab.save);
    EXPECT_TRUE(window.log.empty());

    // Not on a tab, or on one that is not there: no dialog.
    const size_t dialogs = TabUi().DialogsRun().size();
    // First a valid index with the wrong kind of context, then the right kind with an index beyond
    // the tabs. Both commands count as handled, but the number of dialogs must not grow.
    SetCommandContext(ContextKind::GamesRow, games);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    SetCommandContext(ContextKind::GamesTab, 40);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    EXPECT_EQ(TabUi().DialogsRun().size(), dialogs);
}

TEST_F(CollectionHandlersTest, TabOptionsOfATranslationTabShowTheTablesCountsAndRenameIt)
{
    ProgressWindow window;
    const int index = m_tabs->AddTranslationTab(&TabUi());
    ASSERT_GE(index, 0);
    // Casting to a reference throws if the tab is of another type, so a wrong tab fails the test
    // here and not later through a bad pointer.
    auto& tab = dynamic_cast<TranslationTab&>(*m_tabs->Tab(index));
    const TranslationTable& table = tab.Table();
    EditTranslationTabData shown;
    TabUi().QueueDialog([&](DialogData& data) {
        auto* edit = DialogDataAs<EditTranslationTabData>(data);
        EXPECT_NE(edit, nullptr);
        shown = *edit;
        edit->name = W("German");
        return static_cast<int>(DialogAnswer::Ok);
    });
    SetCommandContext(ContextKind::GamesTab, index);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::TabOptions, false, false));
    // The expected numbers come from the table itself, so the test does not depend on how many
    // texts it holds. The totals are counted with 0 as the second argument, what is left with the
    // table's language.
    EXPECT_EQ(shown.stringCount, table.CountTexts(9, 0));
    EXPECT_EQ(shown.wordCount, table.CountWords(9, 0));
    EXPECT_EQ(shown.stringsLeft, table.CountTexts(9, table.GetLanguage()));
    EXPECT_EQ(shown.wordsLeft, table.CountWords(9, table.GetLanguage()));
    EXPECT_EQ(U8(m_tabs->Tab(index)->GetName()), "German");
}

TEST_F(CollectionHandlersTest, AddToCollectionStoresTheDialogsChoicesAndAddsTheProblem)
{
    const std::string collection = m_folder + "/problems.sgf";
    TabUi().OpenSgf("(;GM[1]SZ[9];B[cc];W[gg];B[ee])");
    ProgressWindow window;
    // Cancel has to come first: its check that the collection file does not exist would fail once
    // OK had written it.
    for (int answer : {int(DialogAnswer::Cancel), int(DialogAnswer::Ok)}) {
        TabUi().QueueDialog([&](DialogData& data) {
            auto* add = DialogDataAs<AddToCollectionData>(data);
            add->collectionFile = W(collection);
            add->problemName = W("Problem 7");
            add->problemSource = W("Kido 1977");
            add->newGame = false;
            add->mark = true;
            add->hotspot = true;
            return answer;
        });
        EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::AddToCollection, false, false));
        if (answer == DialogAnswer::Cancel) {
            EXPECT_NE(OptionText(Opt::AddToCollName), "Problem 7");
            EXPECT_FALSE(std::filesystem::exists(collection));
        }
    }
    EXPECT_EQ(OptionText(Opt::AddToCollFile), collection);
    EXPECT_EQ(OptionText(Opt::AddToCollName), "Problem 7");
    EXPECT_EQ(OptionText(Opt::AddToCollSource), "Kido 1977");
    EXPECT_EQ(GetOption(Opt::AddToCollNewGame), 0);
    EXPECT_EQ(GetOption(Opt::AddToCollMark), 1);
    EXPECT_EQ(GetOption(Opt::AddToCollHotspot), 1);
    ASSERT_TRUE(std::filesystem::exists(collection)) << "the problem is written to its collection";
    std::ifstream in(collection);
    // Stream iterators read the whole file, white space included. The text is then searched for
    // the name and the source, so the test does not fix the rest of the file's layout.
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("Problem 7"), std::string::npos) << written;
    EXPECT_NE(written.find("Kido 1977"), std::string::npos) << written;
}

TEST_F(CollectionHandlersTest, OpenFolderScansWithOrWithoutTheLimitAndSavesOneCollectionThatReadsBack)
{
    // Three files in a subfolder, with the player names B0 to B2 to tell the games apart. Finding
    // them needs the recurse switch that AnswerOpenFolder sets.
    for (int i = 0; i < 3; ++i)
        WriteGame("sub/game" + std::to_string(i) + ".sgf", "(;GM[1]SZ[9]PB[B" + std::to_string(i) + "];B[cc])");
    ProgressWindow window;
    // The limit switch off: every file, though the limit says 1.
    AnswerOpenFolder(m_dir, false, 1, false, "");
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    EXPECT_EQ(Current().Files().Count(), 3);
    EXPECT_EQ(OptionText(Opt::OpenFolderPath), m_dir);
    EXPECT_EQ(GetOption(Opt::OpenFolderDoLimit), 0);
    EXPECT_EQ(StoredOption("OpenFolderLimit"), 1) << "saved";
    EXPECT_EQ(window.log.front(), "progress 3037");
    EXPECT_TRUE(TabUi().Messages().empty());

    // With the limit, and saved as one collection: ".mwc" is added to a name without one, a
    // dot in a folder's name does not count.
    const int tab = m_tabs->AddGamesTab(&TabUi());
    // A fresh tab, so that the three files of the first scan do not enter the counts below.
    TabUi().SwitchGamesTab(tab);
    const std::string target = m_folder + "/lib.d/all";
    std::filesystem::create_directories(m_folder + "/lib.d");
    window.log.clear();
    // The limit of 2 takes two of the three games. Saved as one collection they leave the tab with
    // 1 file and 2 games, which are the two counts checked next.
    AnswerOpenFolder(m_dir, true, 2, true, target);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    ASSERT_TRUE(std::filesystem::exists(target + ".mwc"));
    EXPECT_EQ(Current().Files().Count(), 1) << "the collection takes the files' place";
    EXPECT_EQ(Current().Games().Games().Count(), 2);
    // Saving has a progress window of its own, besides that of the scan. The log is searched
    // because other entries may come before it.
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "progress 3047"), window.log.end());
    std::vector<std::string> names;
    // Listing the folder shows more than testing for the target would: a leftover file under
    // whatever name would appear here as a second entry.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/lib.d"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"all.mwc"}) << "no temporary file left";

    // The collection reads back with both games.
    FileArray reread;
    // A separate collection over an empty file array, without a user interface. What it finds
    // comes from the file on disk and not from games still held by the first collection.
    GameTabCollection others(reread);
    others.AddTab(others.CreateTab(TabKind::Games, nullptr, WideString(), false));
    GamesTab& readTab = *others.Tab(0);
    EXPECT_GE(readTab.Files().OpenFile(W(target + ".mwc"), false, nullptr, true), 0);
    std::vector<int> failed;
    readTab.Files().LoadFiles(nullptr, failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(readTab.Games().Games().Count(), 2);
}

// Each step clears the messages first and then compares the complete list, so a second message
// would fail as well as a missing one.
TEST_F(CollectionHandlersTest, OpenFolderReportsAnEmptyAGoneOrAnUnreadableFolderAndAFailedSave)
{
    ProgressWindow window;
    std::filesystem::create_directories(m_folder + "/empty");
    struct Case
    {
        std::string folder;
        int message;
    };
    // An existing folder without games gives 528, a folder that does not exist 523. Neither adds a
    // file to the tab.
    const std::vector<Case> cases = {
        {m_folder + "/empty", 528},
        {m_folder + "/gone", 523},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        TabUi().ClearMessages();
        AnswerOpenFolder(c.folder, false, 0, false, "");
        EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
        EXPECT_EQ(TabUi().MessageIds(), std::vector<int>{c.message});
        EXPECT_EQ(Current().Files().Count(), 0);
    }
    // A path that names a file is no folder either, whoever runs the test.
    WriteGame("one.sgf", "(;GM[1]SZ[9];B[cc])");
    TabUi().ClearMessages();
    AnswerOpenFolder(m_dir + "/one.sgf", false, 0, false, "");
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    EXPECT_EQ(TabUi().MessageIds(), std::vector<int>{523});
    EXPECT_EQ(Current().Files().Count(), 0);

    // A target that takes no file (its folder is a file): message 527 with the path; the old
    // file stays as it was and no file is left beside it.
    const std::string notAFolder = m_folder + "/plain.txt";
    std::ofstream(notAFolder) << "text";
    TabUi().ClearMessages();
    AnswerOpenFolder(m_dir, false, 0, true, notAFolder + "/all");
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    ASSERT_EQ(TabUi().MessageIds(), std::vector<int>{527});
    // The message starts with the full path, including the ".mwc" that the handler added, then a
    // blank line and the reason.
    EXPECT_EQ(U8(TabUi().Messages()[0].text), notAFolder + "/all.mwc\n\nCould not save game collection.");
    std::ifstream in(notAFolder);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "text");
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/one.sgf"));

    // No name to save under: the same message, and no ".mwc" wherever the program runs.
    TabUi().ClearMessages();
    AnswerOpenFolder(m_dir, false, 0, true, " ");
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    EXPECT_EQ(TabUi().MessageIds(), std::vector<int>{527});
    // Relative names, so these look in the directory the test runs in. A blank name completed with
    // the ending would have landed there, with or without its space.
    EXPECT_FALSE(std::filesystem::exists(".mwc"));
    EXPECT_FALSE(std::filesystem::exists(" .mwc"));

    // Cancel stores nothing and opens nothing.
    const int files = Current().Files().Count();
    AnswerOpenFolder(m_folder + "/elsewhere", false, 0, false, "", DialogAnswer::Cancel);
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::OpenFolder, false, false));
    EXPECT_EQ(Current().Files().Count(), files);
    // The path is still that of the last OK; the cancelled dialog's "elsewhere" was not stored.
    EXPECT_EQ(OptionText(Opt::OpenFolderPath), m_dir);
}

TEST_F(CollectionHandlersTest, AnalyzeGameShowsTheScoreGraphOfTheTabBeforeItStarts)
{
    TabUi().OpenSgf("(;GM[1]SZ[9];B[cc];W[gg])");
    GamesTabDisplay& display = *m_tabs;
    // The flag is cleared first, so that finding it set afterwards is the command's doing. The
    // mask is 64 bits wide to leave the higher flags as they are.
    display.SetDisplayFlags(0, display.GetDisplayFlags(0) & ~uint64_t{0x40});
    ASSERT_EQ(display.GetDisplayFlags(0) & 0x40, 0u);
    TabUi().QueueDialog([](DialogData&) { return static_cast<int>(DialogAnswer::Ok); });
    ProgressWindow window;
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::AnalyzeGame, false, false));
    EXPECT_NE(display.GetDisplayFlags(0) & 0x40, 0u);
    EXPECT_TRUE(TabUi().IsAnalyzingGame());
}

// The tab is needed while the dialog is open, so the command creates it first and has to take it
// away again on Cancel. The second half starts with such a tab in place, which Cancel must then
// keep.
TEST_F(CollectionHandlersTest, ComputerTourneyRunsInATourneyTabAndOffersToGoOnWithASeriesUnderWay)
{
    ProgressWindow window;
    TourneyData shown;
    int kindWhileOpen = -1;
    TabUi().QueueDialog([&](DialogData& data) {
        auto* tourney = DialogDataAs<TourneyData>(data);
        shown = *tourney;
        // Noted from inside the dialog, because the tab is gone again by the time the command
        // returns.
        kindWhileOpen = TabUi().GetCurrentTabKind();
        tourney->gameCount = 6;
        tourney->timeFactor = 0.5;
        tourney->program = W("GNU Go");
        tourney->opponent = W("Mivorel");
        tourney->skipGames = 2;
        return static_cast<int>(DialogAnswer::Cancel);
    });
    const int before = TabUi().GetCurrentTab();
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::ComputerTourney, false, false));
    EXPECT_EQ(kindWhileOpen, TabKind::Tourney) << "the tab comes before the dialog";
    EXPECT_EQ(shown.gameCount, TourneySettings().games);
    EXPECT_FALSE(shown.canContinue);
    EXPECT_EQ(m_tabs->FindTabOfKind(TabKind::Tourney), -1) << "Cancel leaves no tourney tab";
    EXPECT_EQ(m_tabs->TabCount(), 1);
    EXPECT_EQ(TabUi().GetCurrentTab(), before);

    // Once there, the tab's own tourney: a series under way may go on.
    TabUi().SwitchGamesTab(m_tabs->AddTourneyTab(&TabUi()));
    auto& tab = dynamic_cast<TourneyGamesTab&>(Current());
    // Four of ten games started makes a series under way, so the dialog has to offer going on,
    // with start kind 1 and 4 games played.
    tab.settings.games = 10;
    tab.settings.started = 4;
    TabUi().QueueDialog([&](DialogData& data) {
        shown = *DialogDataAs<TourneyData>(data);
        return static_cast<int>(DialogAnswer::Cancel);
    });
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::ComputerTourney, false, false));
    EXPECT_EQ(m_tabs->TabCount(), 2) << "no second tourney tab";
    EXPECT_TRUE(shown.canContinue);
    EXPECT_EQ(shown.startKind, 1);
    EXPECT_EQ(shown.gamesPlayed, 4);
}

TEST_F(CollectionHandlersTest, ComputerTourneyWithTheTabsFullShowsTheFirstTabAndNoDialog)
{
    // Adds tabs until the collection refuses with a negative index; the check after the loop
    // confirms that it stopped at the maximum.
    while (m_tabs->AddGamesTab(&TabUi()) >= 0) {
    }
    ASSERT_EQ(m_tabs->TabCount(), GameTabCollection::MaxTabs);
    // Moves away from the first tab, since otherwise ending on tab 0 would prove nothing.
    TabUi().SwitchGamesTab(5);
    ProgressWindow window;
    EXPECT_TRUE(ExecuteCommand(TabUi(), window, CommandId::ComputerTourney, false, false));
    EXPECT_EQ(TabUi().GetCurrentTab(), 0);
    EXPECT_TRUE(TabUi().DialogsRun().empty());
    EXPECT_EQ(m_tabs->FindTabOfKind(TabKind::Tourney), -1);
}

TEST(CollectionFilePathTest, MwcIsAddedToAFileNameWithoutADot)
{
    // A dot counts just when it comes after the last separator, and both kinds of slash separate.
    // So "games.d\all" still gets the ending, while "all.sgf" keeps its own.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/all", "/home/me/all.mwc"},
        {"/home/me/.local/all", "/home/me/.local/all.mwc"},
        {"/home/me/all.sgf", "/home/me/all.sgf"},
        {"C:\\games.d\\all", "C:\\games.d\\all.mwc"},
        {"all.mwc", "all.mwc"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(U8(CollectionFilePath(W(path))), expected) << path;
}

} // namespace
