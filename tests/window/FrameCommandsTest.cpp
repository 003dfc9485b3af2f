// The frame's own commands in the real window: Clear Cache, Revert to Saved and Close File on
// the selected file, closing a games tab, and printing the board to a file.

#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/window/FramePrinting.h"
#include "app/window/MainFrame.h"
#include "commands/GamesListCommands.h"
#include "commands/OptionCommands.h"
#include "commands/PlayCommands.h"
#include "display/PngFile.h"
#include "display/window/BoardPane.h"
#include "display/window/GameTreePane.h"
#include "records/GameContest.h"
#include "library/FileArray.h"
#include "records/Property.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "tests/support/Utf8Text.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <cctype>
#include <fstream>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number of moves on the main line of the game that node lies in.
int MainLineMoves(Node node)
{
    int moves = 0;
    for (Node at = node.Root().FirstChild(); at; at = at.FirstChild())
        ++moves;
    return moves;
}

// Runs a command line; its exit status, with its output in out.
int RunTool(const std::string& command, std::string* out = nullptr)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    if (out)
        *out = text;
    return pclose(pipe);
}

// A binary PPM (P6) file as pixels; empty when it does not read.
PixelImage ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255)
        return {};
    PixelImage image(width, height);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height && in.read(reinterpret_cast<char*>(row.data()), row.size()); ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = MakePixel(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    return image;
}

class FrameCommandsTest : public MainWindowTest
{
protected:
    // A main window whose message boxes take the answers queued (OK when none is), and are kept.
    MainFrame& Start()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            if (m_answers.empty())
                return static_cast<int>(wxID_OK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            // A letter answers as the user typing it into the box shown.
            if (answer > 0 && answer < 0x80 && std::isalpha(answer)) {
                dialog.CallAfter([&dialog, answer] {
                    wxKeyEvent key(wxEVT_CHAR_HOOK);
                    key.m_keyCode = answer;
                    dialog.GetEventHandler()->ProcessEvent(key);
                    // A letter that chose no button would leave the box up for good: it is
                    // closed, and the test fails on what it checks.
                    if (dialog.IsModal())
                        dialog.EndModal(wxID_ABORT);
                });
                return dialog.ShowModal();
            }
            return answer;
        });
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    void Open(const std::string& path)
    {
        ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
        m_frame->RunCommand(CommandId::EndOfMainLineOfPlay, false);
        Settle();
    }

    // A click on the board's point, as the pane hands it on.
    void Play(int point)
    {
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Press, point, {});
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Release, point, {});
        Settle();
    }

    // How many pixels of cells, read from the board pane on the screen, differ from the pane's
    // top left pixel: with no game the pane is the window's colour throughout, and a stone or
    // a line drawn in a cell shows there. -1 when no picture could be read. Another test's
    // window may lie over the pane for a moment: the frame is raised and the pane read again.
    int StonePixelsShown(MainFrame& frame, const std::vector<PixelRect>& cells)
    {
        const RealInputLock raising;
        int different = -1;
        for (int attempt = 0; attempt < 20 && different != 0; ++attempt) {
            if (attempt > 0)
                wxMilliSleep(100);
            frame.Raise();
            frame.Board()->Refresh();
            frame.Board()->wxWindow::Update();
            const std::string path = (std::filesystem::path(MIVOREL_BINARY_DIR) / "close-engine-board.png").string();
            PixelImage screen;
            std::string error;
            if (!Screenshot(*frame.Board(), path) || !ReadPng(path, screen, error))
                continue;
            const uint32_t background = screen.At(0, 0) & 0xFFFFFF;
            different = 0;
            for (const PixelRect& cell : cells)
                for (int y = std::max(cell.top, 0); y < std::min(cell.bottom, screen.Height()); ++y)
                    for (int x = std::max(cell.left, 0); x < std::min(cell.right, screen.Width()); ++x)
                        different += (screen.At(x, y) & 0xFFFFFF) != background ? 1 : 0;
        }
        return different;
    }

    // A command the frame carries out itself (the print commands), as its menu sends it.
    void SendMenu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Settle();
    }

    int TabCount() { return m_frame->Tabs().TabCount(); }

    std::vector<std::string> m_messages;
    std::deque<int> m_answers;
};

TEST_F(FrameCommandsTest, ClearCacheForgetsTheTacticalAnswersOfTheBoard)
{
    MainFrame& frame = Start();
    auto& board = dynamic_cast<MivoBoard&>(frame.Ui().DisplayBoard());
    HashCode key;
    key.first = 12345;
    board.ResultCache()->Add(key, std::make_unique<TacticsResultCache::Record>());
    ASSERT_EQ(board.ResultCache()->Count(), 1);

    EXPECT_TRUE(frame.RunCommand(CommandId::ClearCache, false));
    EXPECT_EQ(board.ResultCache()->Count(), 0) << "the next question is searched again";
    EXPECT_TRUE(m_messages.empty());
}

// With no game shown, the menus grey the commands that need a game and keep those that act on
// the files, the clock, the search or the whole list: the state the menu shows as it opens.
TEST_F(FrameCommandsTest, WithNoGameShownTheMenusGreyWhatNeedsAGame)
{
    MainFrame& frame = Start();
    ASSERT_FALSE(frame.Ui().GetCurrentGame()) << "the window starts with no game";
    const struct
    {
        int id;
        bool enabled;
    } cases[] = {
        {CommandId::Close, true},           {CommandId::RevertToSaved, true},
        {CommandId::Save, true},            {CommandId::SaveAs, true},
        {CommandId::SaveCopyAs, true},      {CommandId::SaveAll, true},
        {CommandId::StopClock, true},       {CommandId::OpponentToPlay, true},
        {CommandId::FindNext, true},        {CommandId::GuessNextMove, true},
        {CommandId::Print, true},           {CommandId::FindDialog, true},
        {CommandId::MarkLongestMoves, true}, {CommandId::ExportDiagrams, false},
        {CommandId::AddToCollection, false}, {CommandId::CountNodes, false},
    };
    for (const auto& [id, enabled] : cases) {
        wxMenu* menu = nullptr;
        wxMenuItem* item = frame.GetMenuBar()->FindItem(id, &menu);
        ASSERT_NE(item, nullptr) << id;
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
        frame.ProcessWindowEvent(open);
        EXPECT_EQ(item->IsEnabled(), enabled) << id << " " << item->GetItemLabelText();
    }
}

// Guess Next Move: a wrong guess shows its cross while guessing, and switching guessing off
// takes the cross off the board.
TEST_F(FrameCommandsTest, SwitchingGuessNextMoveOffTakesTheWrongGuessesCrossAway)
{
    MainFrame& frame = Start();
    Open(WriteScratchFile("guess.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])"));
    frame.RunCommand(CommandId::StartOfGame, false);
    frame.RunCommand(CommandId::GuessNextMove, false);
    Settle();
    const Node root = frame.Ui().GetCurrentGame();
    ASSERT_TRUE(root && root.FirstChild()) << "at the start of the game";
    const int wrong = MakePoint(8, 8);
    Play(wrong);
    ASSERT_EQ(frame.Ui().GetCurrentGame(), root) << "a wrong guess plays nothing";
    const auto crossShown = [&] { return (frame.Ui().Record().DisplayData().flags[wrong][0] & 8) != 0; };
    ASSERT_TRUE(crossShown()) << "the wrong guess is marked";

    frame.RunCommand(CommandId::GuessNextMove, false);
    Settle();
    EXPECT_FALSE(frame.Ui().IsGuessing());
    EXPECT_FALSE(crossShown());
    EXPECT_FALSE(root.HasProp(233));
    EXPECT_TRUE(m_messages.empty());
}

// At the end of a game while guessing, the program offers the next game only when the list has
// another one.
TEST_F(FrameCommandsTest, GuessingAtTheEndOfTheLastGameAsksOnlyWhenThereIsANextGame)
{
    const struct
    {
        const char* name;
        const char* games;
        size_t questions;
    } cases[] = {
        {"one.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])", 0},
        {"two.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])(;GM[1]FF[4]SZ[9];B[dd])", 1},
    };
    // A clock that moves on at every reading lets each idle pass do its whole work.
    static int clock = 0;
    SetClockSource([] { return clock += 1000; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame& frame = Start();
        Open(WriteScratchFile(c.name, c.games));
        m_answers = {wxID_CANCEL};
        frame.RunCommand(CommandId::GuessNextMove, false);
        Settle();
        ASSERT_TRUE(frame.Ui().IsGuessing());
        ASSERT_FALSE(frame.Ui().GetCurrentGame().HasChild()) << "at the end of the game";
        frame.Ui().OnIdle();
        frame.Ui().OnIdle();
        EXPECT_EQ(m_messages.size(), c.questions);
        if (!m_messages.empty()) {
            EXPECT_EQ(m_messages[0], "End of game -- continue with next game?");
        }
        frame.Destroy();
        m_frame = nullptr;
        Settle();
        m_messages.clear();
        m_answers.clear();
    }
    SetClockSource(nullptr);
}

TEST_F(FrameCommandsTest, RevertToSavedReadsTheChangedFileAgainOnlyWhenTheUserAgrees)
{
    MainFrame& frame = Start();
    const std::string text = "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
    const std::string path = WriteScratchFile("game.sgf", text);
    Open(path);
    // Nothing changed: nothing to ask.
    frame.RunCommand(CommandId::RevertToSaved, false);
    EXPECT_TRUE(m_messages.empty());

    Play(MakePoint(5, 5));
    ASSERT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 3);
    m_answers = {wxID_CANCEL};
    frame.RunCommand(CommandId::RevertToSaved, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Discard changes to game.sgf?"}));
    EXPECT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 3) << "cancelled: the change stays";
    EXPECT_TRUE(frame.Ui().IsFileModified());

    frame.RunCommand(CommandId::RevertToSaved, false);
    Settle();
    ASSERT_TRUE(frame.Ui().GetCurrentGame()) << "the game is shown again";
    EXPECT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 2) << "as the file on disk has it";
    EXPECT_FALSE(frame.Ui().IsFileModified());
    EXPECT_EQ(frame.GetTitle(), "game.sgf - Mivorel");
    EXPECT_EQ(FileText(path), text);
}

TEST_F(FrameCommandsTest, CloseFileOffersAChangedFileForSavingAndCancelKeepsItOpen)
{
    MainFrame& frame = Start();
    const std::string text = "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
    const std::string path = WriteScratchFile("game.sgf", text);
    Open(path);
    FileGroup& files = frame.Tabs().Tab(frame.Ui().GetCurrentTab())->Files();
    const int before = files.Count();
    Play(MakePoint(5, 5));

    m_answers = {wxID_CANCEL};
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Save changes to game.sgf?"}));
    EXPECT_TRUE(frame.Ui().GetCurrentGame());
    EXPECT_EQ(files.Count(), before);

    // The box's access key: n chooses No.
    m_answers = {'N'};
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_FALSE(frame.Ui().GetCurrentGame()) << "the board lets go of the closed file's game";
    EXPECT_EQ(files.Count(), before - 1);
    EXPECT_EQ(FileText(path), text) << "No drops the change";
    EXPECT_EQ(frame.GetTitle(), "Mivorel");

    // An unchanged file closes without a question.
    Open(path);
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(files.Count(), before - 1);
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class FrameCommandsScreenTest : public FrameCommandsTest
{
};

// Close File on a game against the engine while the engine thinks: the engine stops working on
// it and is let go, the clock stops, and the board and the move tree show no game.
TEST_F(FrameCommandsScreenTest, CloseFileEndsTheEnginesWorkOnTheGameAndClearsTheView)
{
    MainFrame& frame = Start();
    m_frame->RunCommand(CommandId::PaneMoveTree, false);
    // An hour on the clock: the engine thinks until something stops it.
    Open(WriteScratchFile("engine.sgf", "(;GM[1]FF[4]SZ[9]KM[7]TM[3600]PB[Me]PW[Mivorel];B[cc];W[gg])"));
    UserInterface& ui = frame.Ui();
    ToggleComputerPlayerCmd white(&ui, WHITE);
    ASSERT_TRUE(ui.Perform(white));
    ASSERT_EQ(ui.Record().GetPlayerType(WHITE), 1);
    Play(MakePoint(5, 5));
    ASSERT_EQ(ui.GetCurrentGame().GetMove(), MakeMove(MakePoint(5, 5), BLACK));
    Player* engine = ui.Record().GetPlayer(WHITE);
    ASSERT_TRUE(engine && engine->HasTask()) << "the engine thinks about its answer";
    ASSERT_GT(frame.GameTree()->GetCount(), 0u);
    // The cells of the game's stones on the pane, while it shows them.
    std::vector<PixelRect> cells;
    for (int point : {MakePoint(3, 3), MakePoint(5, 5), MakePoint(7, 7)}) {
        PixelRect cell;
        ASSERT_TRUE(frame.Board()->GetPointRect(point, cell));
        cells.push_back(cell);
    }

    m_answers = {'N'};
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    EXPECT_FALSE(ui.GetCurrentGame());
    EXPECT_FALSE(ui.Record().GetPlayer(WHITE)) << "the engine no longer plays the closed game";
    EXPECT_FALSE(ui.Record().IsComputerBusy());
    EXPECT_EQ(ui.Record().Clock().GetState(), GameClock::Stopped);
    EXPECT_EQ(ui.DisplayBoard().StoneCount(BLACK) + ui.DisplayBoard().StoneCount(WHITE), 0)
        << "the board shows no stone of the closed game";
    EXPECT_LE(frame.GameTree()->GetCount(), 1u) << "the move tree shows none of its nodes";
    EXPECT_EQ(frame.GetTitle(), "Mivorel");
    EXPECT_EQ(StonePixelsShown(frame, cells), 0) << "the pane on the screen draws no stone of the closed game";
    EXPECT_TRUE(Screenshot(frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "close-engine-game.png").string()));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(FrameCommandsTest, ClosingATabRefusesTheOriginalsAndAsksForItsChangedFiles)
{
    MainFrame& frame = Start();
    const int tabs = TabCount();
    SetCommandContext(ContextKind::GamesTab, 0);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Sorry, the original tabs cannot be closed."}));
    EXPECT_EQ(TabCount(), tabs);

    AddTabCmd add(&frame.Ui(), 0, WideString(u"Mine"));
    ASSERT_TRUE(frame.Ui().Perform(add));
    const int mine = frame.Ui().GetCurrentTab();
    ASSERT_EQ(TabCount(), tabs + 1);
    Open(WriteScratchFile("mine.sgf", "(;GM[1]FF[4]SZ[9];B[cc])"));
    ASSERT_EQ(frame.Ui().GetCurrentTab(), mine);
    Play(MakePoint(5, 5));

    m_answers = {wxID_CANCEL};
    SetCommandContext(ContextKind::GamesTab, mine);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1], "Save changes to mine.sgf?");
    EXPECT_EQ(TabCount(), tabs + 1) << "cancelled: the tab stays";

    m_answers = {wxID_NO};
    SetCommandContext(ContextKind::GamesTab, mine);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    EXPECT_EQ(TabCount(), tabs);
    // From the main menu (no tab clicked) the command does nothing.
    frame.RunCommand(CommandId::CloseTab, false);
    EXPECT_EQ(m_messages.size(), 3u);
}

TEST_F(FrameCommandsTest, MaximizeBoardSwitchesTheTabsBoardAndTheLayoutFollows)
{
    MainFrame& frame = Start();
    const int tab = frame.Ui().GetCurrentTab();
    const wxRect before = frame.Board()->GetRect();
    frame.RunCommand(CommandId::MaximizeBoard, false);
    Settle();
    EXPECT_TRUE(MaximizeBoardCmd(&frame.Ui(), tab, true).IsChecked());
    EXPECT_NE(frame.Board()->GetRect(), before) << "the panes were laid out for the maximized board";
    frame.RunCommand(CommandId::MaximizeBoard, false);
    Settle();
    EXPECT_FALSE(MaximizeBoardCmd(&frame.Ui(), tab, true).IsChecked());
    EXPECT_EQ(frame.Board()->GetRect(), before);
}

TEST_F(FrameCommandsTest, UniqueGameIdsNameTheUnnamedGamesByDateAndTheFileCountsAsChanged)
{
    MainFrame& frame = Start();
    Open(WriteScratchFile("two.sgf", "(;GM[1]SZ[9]DT[2005-03-01];B[cc])(;GM[1]SZ[9]DT[2005-03-01];B[dd])"));
    FileInfo* file = frame.Ui().Files().At(frame.Ui().Files().IndexOfGame(frame.Ui().GetCurrentGame()));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->games.size(), 2u);
    EXPECT_FALSE(file->modified);
    frame.RunCommand(CommandId::AssignUniqueGameIDs, false);
    Settle();
    WideString first, second;
    file->games[0].GetTextProp(Prop::GN, first);
    file->games[1].GetTextProp(Prop::GN, second);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_FALSE(second.IsEmpty());
    EXPECT_NE(U8(first), U8(second));
    EXPECT_TRUE(file->modified) << "closing the file offers to save the names";
}


// The system's print dialog is the toolkit's own (GTK), which wx shows and runs itself and
// does not hand out: the test reaches it through the toolkit's calls, as a user would choose in
// it.
class ToolkitPrintDialog
{
public:
    // Only the file printer is listed, so the dialog never waits for a printing system.
    void ListOnlyTheFilePrinter() { g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr); }

    // The print dialog that is shown; null when none is.
    GtkPrintUnixDialog* Shown() const
    {
        GtkPrintUnixDialog* found = nullptr;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* at = toplevels; at && !found; at = at->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data)))
                found = GTK_PRINT_UNIX_DIALOG(at->data);
        g_list_free(toplevels);
        return found;
    }

    // Chooses the file printer, writing a PDF file at path.
    void ChoosePdfFile(GtkPrintUnixDialog* dialog, const std::string& path)
    {
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        gtk_print_settings_set(settings, "printer", "Print to File");
        gtk_print_settings_set(settings, "output-uri", ("file://" + path).c_str());
        gtk_print_settings_set(settings, "output-file-format", "pdf");
        gtk_print_unix_dialog_set_settings(dialog, settings);
        g_object_unref(settings);
    }

    bool FilePrinterChosen(GtkPrintUnixDialog* dialog) const
    {
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        return printer && gtk_printer_is_virtual(printer);
    }

    // The dialog's Print button.
    void Print(GtkPrintUnixDialog* dialog) { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK); }
    void Cancel(GtkPrintUnixDialog* dialog) { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); }
};

class PrintTest : public FrameCommandsTest
{
protected:
    void SetUp() override
    {
        FrameCommandsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The page is checked with ghostscript and poppler; without them it is checked under CI
        // only, where their absence is a failure.
        for (const char* tool : {"ps2pdf", "pdfinfo", "qpdf", "pdftoppm"}) {
            if (RunTool(std::string("command -v ") + tool) == 0)
                continue;
            if (std::getenv("CI"))
                FAIL() << tool << " is not installed";
            GTEST_SKIP() << tool << " is not installed";
        }
    }

    // Answers the print dialog: OK, printing to the file at path on letter paper.
    void PrintToFile(const std::string& path)
    {
        m_frame->Ui().SetDialogScript([this, path](DialogData& data) {
            m_dialogs.push_back(data.Dialog());
            auto* print = DialogDataAs<PrintDialogData>(data);
            if (!print)
                return static_cast<int>(DialogAnswer::Cancel);
            EXPECT_EQ(print->print.GetMinPage(), 1);
            EXPECT_EQ(print->print.GetMaxPage(), 1);
            EXPECT_TRUE(print->print.GetAllPages());
            wxPrintData& settings = print->print.GetPrintData();
            settings.SetPrintMode(wxPRINT_MODE_FILE);
            settings.SetFilename(wxString::FromUTF8(path));
            settings.SetPaperId(wxPAPER_LETTER);
            return static_cast<int>(DialogAnswer::Ok);
        });
    }

    // A one-page letter file whose board is drawn as shapes and text: the caption reads as text,
    // no picture stands in for the board, and the page has dark lines and stones.
    void ExpectBoardPage(const std::string& pdf)
    {
        std::string out;
        ASSERT_EQ(RunTool("pdfinfo '" + pdf + "'", &out), 0) << out;
        EXPECT_NE(out.find("Pages:           1\n"), std::string::npos) << out;
        EXPECT_NE(out.find("612 x 792 pts"), std::string::npos) << out;
        EXPECT_EQ(RunTool("qpdf --check '" + pdf + "'", &out), 0) << out;
        ASSERT_EQ(RunTool("pdftotext '" + pdf + "' -", &out), 0) << out;
        EXPECT_NE(out.find("reddening game: centre"), std::string::npos) << out;
        ASSERT_EQ(RunTool("pdfimages -list '" + pdf + "'", &out), 0) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "only the list's header: " << out;
        ASSERT_EQ(RunTool("pdftoppm -r 50 -singlefile '" + pdf + "' '" + m_xdg.Root() + "/page'", &out), 0) << out;
        const PixelImage page = ReadPpm(m_xdg.Root() + "/page.ppm");
        int dark = 0;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x)
                dark += (page.At(x, y) & 255) < 64;
        EXPECT_GT(dark, 200) << "the board's lines and black stones are on the page";
        EXPECT_EQ(page.At(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "the margin stays white";
    }

    std::vector<int> m_dialogs;
};

TEST_F(PrintTest, PrintToFileWritesTheBoardAsShapesAndTextAndTheWindowKeepsItsLayout)
{
    // The board's caption shows the node's name.
    SetOption(Opt::ShowCaption, 1);
    MainFrame& frame = Start();
    Open(WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[ee]N[Ear-reddening game]C[centre])"));
    BoardPane& board = *frame.Board();
    const PixelRect boardBefore = board.GetBoardRect();
    const PixelImage pixelsBefore = board.BackBuffer();
    ASSERT_FALSE(pixelsBefore.IsEmpty());
    std::string out;

    // As PostScript, through wx's own printer when the settings name a file.
    const std::string ps = m_xdg.Root() + "/board.ps";
    PrintToFile(ps);
    SendMenu(CommandId::Print);
    EXPECT_EQ(m_dialogs, std::vector<int>({PrintDialogKind::Print}));
    EXPECT_TRUE(m_messages.empty());
    ASSERT_TRUE(std::filesystem::exists(ps)) << "the job wrote the file";
    const std::string pdf = m_xdg.Root() + "/board.pdf";
    ASSERT_EQ(RunTool("ps2pdf -sPAPERSIZE=letter '" + ps + "' '" + pdf + "'", &out), 0) << out;
    // The page is kept for a look.
    std::filesystem::copy_file(pdf, std::filesystem::path(MIVOREL_BINARY_DIR) / "printed-board.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    ExpectBoardPage(pdf);

    // The window's board is laid out and drawn as before.
    EXPECT_EQ(board.GetBoardRect(), boardBefore);
    EXPECT_TRUE(board.BackBuffer().Width() == pixelsBefore.Width() &&
                std::equal(board.BackBuffer().Row(0), board.BackBuffer().Row(0) + pixelsBefore.Width() * pixelsBefore.Height(),
                           pixelsBefore.Row(0)))
        << "the pane shows the same pixels";

    // A folder that cannot be written, or is not there: the print says so. (Root writes into
    // any folder; then only the missing one is tried.)
    const std::string locked = m_xdg.Root() + "/locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::vector<std::string> unwritable = {m_xdg.Root() + "/no such folder/board.ps"};
    if (access(locked.c_str(), W_OK) != 0)
        unwritable.push_back(locked + "/board.ps");
    PrintToFile(m_xdg.Root() + "/never.ps");
    wxPrintData& settings = frame.Printing().Settings();
    for (const std::string& path : unwritable) {
        m_dialogs.clear();
        m_messages.clear();
        settings.SetPrintMode(wxPRINT_MODE_FILE);
        settings.SetFilename(wxString::FromUTF8(path));
        SendMenu(CommandId::Print);
        EXPECT_EQ(m_messages, std::vector<std::string>({"Print operation failed."})) << path;
        EXPECT_TRUE(m_dialogs.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    // A cancelled print dialog prints nothing.
    settings.SetFilename(wxString::FromUTF8(m_xdg.Root() + "/cancelled.ps"));
    frame.Ui().SetDialogScript([this](DialogData& data) {
        m_dialogs.push_back(data.Dialog());
        return static_cast<int>(DialogAnswer::Cancel);
    });
    SendMenu(CommandId::Print);
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_xdg.Root() + "/cancelled.ps"));
}

// File > Print as a user prints to a PDF file: the system's dialog, its file printer chosen
// with the PDF format and Print pressed. The toolkit writes the page from the printer's
// device context: the board as paths and the caption as text.
TEST_F(PrintTest, TheSystemDialogsFilePrinterWritesThePageAsAPdfOfShapesAndText)
{
#if !wxUSE_GTKPRINT
    GTEST_SKIP() << "the system's print dialog is not the toolkit's";
#endif
    ToolkitPrintDialog toolkit;
    toolkit.ListOnlyTheFilePrinter();
    SetOption(Opt::ShowCaption, 1);
    MainFrame& frame = Start();
    Open(WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[ee]N[Ear-reddening game]C[centre])"));
    frame.Printing().Settings().SetPaperId(wxPAPER_LETTER);
    const std::string pdf = m_xdg.Root() + "/system-dialog.pdf";

    // The dialog is answered from a timer, which runs in the toolkit's modal loop: once the
    // file printer is chosen, Print; a dialog that never gets there is cancelled.
    int ticks = 0;
    bool chosen = false, printed = false;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkPrintUnixDialog* dialog = toolkit.Shown();
        if (!dialog || printed)
            return;
        if (!chosen) {
            toolkit.ChoosePdfFile(dialog, pdf);
            chosen = true;
        }
        if (toolkit.FilePrinterChosen(dialog)) {
            printed = true;
            toolkit.Print(dialog);
        } else if (++ticks > 400) {
            toolkit.Cancel(dialog);
        }
    });
    answer.Start(50);
    SendMenu(CommandId::Print);
    answer.Stop();

    EXPECT_TRUE(printed) << "the file printer was offered";
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "the job wrote the file";
    std::filesystem::copy_file(pdf, std::filesystem::path(MIVOREL_BINARY_DIR) / "printed-board-system-dialog.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    ExpectBoardPage(pdf);
}

TEST_F(PrintTest, APrinterThatCannotBeMadeGivesMessage513AndNoDialog)
{
    MainFrame& frame = Start();
    PrintToFile(m_xdg.Root() + "/never.ps");
    wxPrintData& settings = frame.Printing().Settings();
    settings.SetPrintMode(wxPRINT_MODE_FILE);
    settings.SetFilename(wxString::FromUTF8(m_xdg.Root() + "/no such folder/board.ps"));
    SendMenu(CommandId::Print);
    EXPECT_EQ(m_messages, std::vector<std::string>({"Print operation failed."}));
    EXPECT_TRUE(m_dialogs.empty());

    // A cancelled print dialog prints nothing.
    settings.SetFilename(wxString::FromUTF8(m_xdg.Root() + "/board.ps"));
    frame.Ui().SetDialogScript([this](DialogData& data) {
        m_dialogs.push_back(data.Dialog());
        return static_cast<int>(DialogAnswer::Cancel);
    });
    SendMenu(CommandId::Print);
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_xdg.Root() + "/board.ps"));
}

TEST_F(PrintTest, PageSetupTakesTheMarginsOnlyOnOk)
{
    MainFrame& frame = Start();
    frame.Ui().SetDialogScript([](DialogData& data) {
        auto* setup = DialogDataAs<PageSetupDialogData>(data);
        EXPECT_EQ(setup->setup.GetMarginTopLeft(), wxPoint(13, 13));
        setup->setup.SetMarginTopLeft(wxPoint(25, 13));
        return static_cast<int>(DialogAnswer::Cancel);
    });
    SendMenu(CommandId::PageSetup);
    EXPECT_EQ(frame.Printing().Margins(), PrintMargins{});

    frame.Ui().SetDialogScript([](DialogData& data) {
        DialogDataAs<PageSetupDialogData>(data)->setup.SetMarginTopLeft(wxPoint(25, 13));
        return static_cast<int>(DialogAnswer::Ok);
    });
    SendMenu(CommandId::PageSetup);
    EXPECT_EQ(frame.Printing().Margins(), (PrintMargins{984, 500, 500, 500}));
}

} // namespace
