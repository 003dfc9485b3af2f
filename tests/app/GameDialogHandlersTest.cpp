// The game, node and find dialog handlers with scripted dialogs: what each handler gives its
// dialog, what it stores and performs on OK, that Cancel changes nothing, and the game each
// scripted run leaves, compared with an expected SGF file.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/GameDialogHandlers.h"
#include "commands/OptionCommands.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "tests/commands/OptionTabsFake.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The text of a file of tests/app/data, with "{today}" standing for today's date.
std::string ExpectedGame(const std::string& name)
{
    // Binary mode keeps line ends as they are stored, so a comparison with SavedSgf() covers them
    // too. A file that can't be opened records a failure with its name and gives an empty text,
    // and the caller's own comparison still runs.
    std::ifstream in(std::string(MIVOREL_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream text;
    text << in.rdbuf();
    std::string expected = text.str();
    WideString today;
    GetTodayText(today);
    const std::string mark = "{today}";
    // The search starts again from the beginning after each replacement, so several marks in one
    // file are replaced. The loop ends because the text put in doesn't itself hold the mark.
    for (size_t at = expected.find(mark); at != std::string::npos; at = expected.find(mark))
        expected.replace(at, mark.size(), U8(today));
    return expected;
}

// A dialog script that checks and fills the data of kind T and answers answer.
template <class T>
HeadlessUserInterface::DialogScript Answer(std::function<void(T&)> fill, int answer = DialogAnswer::Ok)
{
    // The script runs later, inside Send, when the parameters of Answer are gone, so fill and
    // answer are captured by copy. Whatever the fill itself captures by reference must still be
    // alive at that point.
    return [fill, answer](DialogData& data) {
        // A null pointer means the data isn't of kind T: the test fails with the dialog's number,
        // the fill is skipped and the answer is still returned, so the handler runs on to its end.
        T* own = DialogDataAs<T>(data);
        EXPECT_NE(own, nullptr) << "dialog " << data.Dialog();
        // A fill of nullptr becomes an empty std::function, which would throw when called. Tests
        // that only want the dialog to run and be answered rely on this check.
        if (own && fill)
            fill(*own);
        return answer;
    };
}

// Fixture for handlers that open a dialog. A test opens a game, queues a script with
// Ui().QueueDialog, sends the command id and then reads the game, the options and the dialogs that
// ran. The script has to be queued first, because the dialog is answered while Send is still
// running.
class GameDialogHandlersTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        // Set after the base set-up, so that nothing done there can replace the value. The handler
        // tests below all run with SaveEachMove at 0.
        SetOptionForTest(Opt::SaveEachMove, 0);
    }

    // Runs the id through the dispatcher and the window-free handlers.
    void Send(int id)
    {
        // The expectation is that the dispatcher takes the id, not that the handler changes
        // something: rows answered with Cancel, and Game Info sent with no game open, pass it as
        // well.
        CommandHandlers handlers;
        EXPECT_TRUE(ExecuteCommand(Ui(), handlers, id, false, false)) << id;
    }

    // The current tab is looked up at each call, so after SetCurrentTab this gives the newly
    // chosen tab. Don't keep the reference over a reset of m_ui.
    HeadlessTab& Tab() { return Ui().HeadlessTabs().Tab(Ui().GetCurrentTab()); }

    // A fresh user interface over tabs that keep their pane bits.
    void UseDisplayTabs()
    {
        // The user interface holds a bare pointer to its tabs, so the old one is dropped before
        // the tabs are replaced. A game opened earlier goes with it, which is why tests call this
        // before Open.
        m_ui.reset();
        m_displayTabs = std::make_unique<DisplayTabs>();
        m_ui = std::make_unique<HeadlessUserInterface>(m_displayTabs.get());
    }

    // Owns the tabs that m_ui points to once UseDisplayTabs has run; null until then.
    std::unique_ptr<DisplayTabs> m_displayTabs;
};

// ---- New Game

class NewGameHandlerTest : public GameDialogHandlersTest
{
protected:
    // The game in collection file 0 of the current tab, whose new games go to file 3.
    Node OpenInFile(const char* sgf)
    {
        // A table test calls this once per row, so nothing of the row before may stay. The reset
        // of m_files isn't redundant: make_unique alone would build the new object while the old
        // one was still alive.
        m_ui.reset();
        m_files.reset();
        m_files = std::make_unique<InstalledFiles>();
        Node root = Open(sgf);
        m_files->AddFile({root});
        Tab().fileCount = 1;
        // The index differs from 0, the file the open game is in, so the index recorded with a new
        // game tells whether it joined the current file or went to one of its own.
        Tab().newGamesFile = 3;
        return root;
    }

    std::unique_ptr<InstalledFiles> m_files;
};

// Each row opens a 19x19 game with one move, answers the dialog and looks at what the tab
// received: the recorded game and file index on OK, or an empty list and the old current game on
// Cancel.
TEST_F(NewGameHandlerTest, OkBuildsTheGameOfTheChoicesAndCancelBuildsNone)
{
    struct Row
    {
        const char* what;
        std::function<void(NewGameDialogData&)> fill;
        int answer;
        const char* expectedFile;  // null: no new game
        int file;                  // the collection file of the new game
    };
    // The handicap, komi, name and time are filled in although no game is to be played. If one of
    // them got through, the saved SGF would no longer match new-game-empty.sgf.
    auto emptyBoard = [](NewGameDialogData& d) {
        d.playGame = 0;
        d.boardSize = 13;
        d.rulesIndex = 1;
        d.rulesText = W("Chinese");
        // Ignored for an empty board.
        d.handicap = 3;
        d.komi = 7.5;
        d.blackName = W("Ann");
        d.time = PlayerTime{10, 25, 10};
    };
    // With newFile at 1 the game is expected in file 3, the tab's newGamesFile. The empty board
    // leaves that field as the handler set it and is expected in file 0.
    auto play = [](NewGameDialogData& d) {
        d.playGame = 1;
        d.boardSize = 9;
        d.rulesIndex = 0;
        d.rulesText = W("Japanese");
        d.handicap = 2;
        d.komi = 0.5;
        d.blackName = W("Ann");
        d.whiteName = W("Bob");
        d.time = PlayerTime{10, 25, 10};
        d.newFile = 1;
    };
    // The cancelled row uses the same fill as the one before it, so the answer alone makes the
    // difference between a new game and none.
    const Row rows[] = {
        {"empty board", emptyBoard, DialogAnswer::Ok, "new-game-empty.sgf", 0},
        {"a game to play, in a file of its own", play, DialogAnswer::Ok, "new-game-play.sgf", 3},
        {"cancelled", play, DialogAnswer::Cancel, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Kept to show, in the cancelled row, that the current game is still this very node.
        Node old = OpenInFile("(;GM[1]FF[4]SZ[19];B[pd])");
        Ui().QueueDialog(Answer<NewGameDialogData>(row.fill, row.answer));
        Send(CommandId::NewGame);
        EXPECT_EQ(Ui().DialogsRun(), std::vector<int>({GameDialogKind::NewGame}));
        if (!row.expectedFile) {
            EXPECT_TRUE(Tab().newGames.empty());
            EXPECT_EQ(Ui().GetCurrentGame(), old);
            continue;
        }
        // Fatal on purpose, because the next line reads the first element.
        ASSERT_EQ(Tab().newGames.size(), 1u);
        EXPECT_EQ(Tab().newGames[0].second, row.file);
        EXPECT_EQ(Ui().SavedSgf(), ExpectedGame(row.expectedFile));
        // Stops the new game's clock before the next row drops the user interface and the record
        // the clock belongs to.
        Ui().Record().StopClock();
    }
    EXPECT_TRUE(Ui().Messages().empty());
    EXPECT_TRUE(TakeFailures().empty());
}

// The combo's "<Your Name>" left as it is is the default White name: the game gets it as PW,
// so that the games list, the board's header and a diagram show White.
TEST_F(NewGameHandlerTest, TheYourNamePlaceholderIsWritten)
{
    OpenInFile("(;GM[1]FF[4]SZ[19];B[pd])");
    Ui().QueueDialog(Answer<NewGameDialogData>(
        [](NewGameDialogData& d) {
            d.playGame = 1;
            d.boardSize = 9;
            d.blackName = W("Ann");
            // The expected name below is built from the same number, so the test holds whatever
            // the wording of that text is.
            d.whiteName = WideString(3012);
        },
        DialogAnswer::Ok));
    Send(CommandId::NewGame);
    const Node root = Ui().GetCurrentGame().Root();
    WideString name;
    // The result tells whether the property is there, so a missing PW stops the test here and
    // isn't compared as an empty name. The variable is used again for PB.
    ASSERT_TRUE(root.GetTextProp(Prop::PW, name));
    EXPECT_EQ(U8(name), U8(WideString(3012)));
    ASSERT_TRUE(root.GetTextProp(Prop::PB, name));
    EXPECT_EQ(U8(name), "Ann");
    Ui().Record().StopClock();
}

TEST_F(NewGameHandlerTest, OnAServerTabNewGameOnlyTellsHowToStartAGameThere)
{
    OpenInFile("(;GM[1]FF[4]SZ[19];B[pd])");
    // The game is opened first and the server tab made current afterwards, so there is a game and
    // it is the kind of tab that keeps the dialog from opening.
    const int server = Ui().HeadlessTabs().AddTab(TabKind::Server, W("IGS"));
    Ui().HeadlessTabs().SetCurrentTab(server);
    Send(CommandId::NewGame);
    // The whole list is compared, so a second message would fail too. No script is queued, as no
    // dialog may run.
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({566}));
    EXPECT_EQ(Ui().Messages().at(0).flags, 0x40) << "a hint, with the information icon";
    EXPECT_TRUE(Ui().DialogsRun().empty());
}

// ---- Game Info

TEST_F(GameDialogHandlersTest, GameInfoFocusesTheNameAskedForAndWritesTheRecordOnOk)
{
    struct Row
    {
        int id;
        // The control that gets the focus, 0 when the command doesn't name a player. The script
        // also uses it to choose the field it changes.
        int focus;
        int answer;
        const char* expectedFile;
    };
    // The three ids open one dialog and differ in the focus they pass. In the last row the script
    // still writes a new Black name into the record, and game-info-start.sgf shows that Cancel
    // drops it.
    const Row rows[] = {
        {CommandId::GameInfo, 0, DialogAnswer::Ok, "game-info-event.sgf"},
        {CommandId::BlackPlayerName, GameInfoDialogData::BlackNameControl, DialogAnswer::Ok, "game-info-black.sgf"},
        {CommandId::WhitePlayerName, GameInfoDialogData::WhiteNameControl, DialogAnswer::Ok, "game-info-white.sgf"},
        {CommandId::BlackPlayerName, GameInfoDialogData::BlackNameControl, DialogAnswer::Cancel, "game-info-start.sgf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row opens the game afresh, so the names written by one row don't reach the next.
        m_ui.reset();
        const Node root = Open("(;GM[1]FF[4]SZ[9]PB[Ann]PW[Bob]C[root comment];B[cc];W[gg])");
        SelectedGames selected(*Ui().GetCurrentTabGames(), {0});
        GoTo("0+1");
        // Read after Open and GoTo, so refreshes caused by those calls aren't counted for the
        // handler.
        const int refreshes = Ui().RefreshViewsCount();
        Ui().QueueDialog(Answer<GameInfoDialogData>([&](GameInfoDialogData& d) {
            EXPECT_EQ(d.focusControl, row.focus);
            EXPECT_FALSE(d.problemTab);
            // The script loads the record from the game itself and then changes one field: the
            // event when no name has the focus, otherwise the name that has it. The other texts
            // stay those of the game when the record is written.
            d.record.AddGame(root);
            d.record.UpdateGamesText();
            if (row.focus == GameInfoDialogData::BlackNameControl)
                d.record.blackName = W("Cho Chikun");
            else if (row.focus == GameInfoDialogData::WhiteNameControl)
                d.record.whiteName = W("Lee Changho");
            else
                d.record.event = W("Meijin");
        }, row.answer));
        Send(row.id);
        EXPECT_EQ(Ui().SavedSgf(), ExpectedGame(row.expectedFile));
        // The record belongs to the game as a whole, yet the handler must leave the user on move
        // 1, where the command was given.
        EXPECT_EQ(Where(), "0+1");
        // Away from the root the views are refreshed only once the record is written.
        if (row.answer == DialogAnswer::Ok)
            EXPECT_GT(Ui().RefreshViewsCount(), refreshes);
        else
            EXPECT_EQ(Ui().RefreshViewsCount(), refreshes);
    }
}

TEST_F(GameDialogHandlersTest, GameInfoNeedsANodeAndAtTheRootLetsTheCommentPaneGoFirst)
{
    // Sent before any game is opened and without a queued script.
    Send(CommandId::GameInfo);
    EXPECT_TRUE(Ui().DialogsRun().empty()) << "no game, no dialog";

    Open("(;GM[1]FF[4]SZ[9]PB[Ann]C[root comment];B[cc])");
    const int problems = Ui().HeadlessTabs().AddTab(TabKind::Problems, W("Problems"));
    // The tab is switched after the game was opened. The dialog still runs, now with problemTab
    // set, where the test above expects it to be false on an ordinary tab.
    Ui().HeadlessTabs().SetCurrentTab(problems);
    const int refreshes = Ui().RefreshViewsCount();
    // Starts as false, so a script that never ran fails the check below.
    bool problemTab = false;
    Ui().QueueDialog(Answer<GameInfoDialogData>([&](GameInfoDialogData& d) { problemTab = d.problemTab; },
                                                DialogAnswer::Cancel));
    Send(CommandId::GameInfo);
    EXPECT_TRUE(problemTab);
    // The answer was Cancel and there is still one refresh: at the root it doesn't depend on the
    // answer, while the Cancel row of the test above, one move further on, expects none.
    EXPECT_EQ(Ui().RefreshViewsCount(), refreshes + 1) << "the root's comment is taken from the pane first";
}

// ---- Node Name, Insert Node, Delete Nodes, Delete Properties

TEST_F(GameDialogHandlersTest, NodeHandlersStoreTheirChoiceAndEditTheTreeOnOkOnly)
{
    struct Row
    {
        int id;
        // Takes the base type because the rows use three kinds of dialog data. Each factory below
        // casts to the kind its own command opens.
        std::function<void(DialogData&)> fill;
        int answer;
        const char* expectedFile;
        int insertIndex;  // options 230 and 229 afterwards
        int deleteIndex;
    };
    // Each factory returns a script fill that first checks what the handler put into the dialog
    // and then makes the row's choice. The texts are string literals, so the captured pointers
    // stay valid until the script runs.
    auto name = [](const char* text) {
        return [text](DialogData& data) {
            auto& d = *DialogDataAs<NodeNameDialogData>(data);
            EXPECT_EQ(U8(d.name), "old") << "the dialog starts with the node's name";
            d.name = W(text);
        };
    };
    auto insert = [](int position, const char* text) {
        return [position, text](DialogData& data) {
            auto& d = *DialogDataAs<InsertNodeDialogData>(data);
            EXPECT_EQ(d.position, 1) << "the stored choice";
            d.position = position;
            d.name = W(text);
        };
    };
    auto remove = [](int choice) {
        return [choice](DialogData& data) {
            auto& d = *DialogDataAs<DeleteNodesDialogData>(data);
            EXPECT_EQ(d.choice, 3) << "the stored choice";
            d.choice = choice;
        };
    };
    // The last two columns stay at 1 and 3 unless the row's own dialog was answered with OK.
    // Insert with position 2 and OK gives 2 and 3; the same position with Cancel leaves 1 and 3.
    const Row rows[] = {
        {CommandId::NodeName, name("Tesuji"), DialogAnswer::Ok, "node-name.sgf", 1, 3},
        {CommandId::NodeName, name(""), DialogAnswer::Ok, "node-name-removed.sgf", 1, 3},
        {CommandId::NodeName, name("Tesuji"), DialogAnswer::Cancel, "node-start.sgf", 1, 3},
        {CommandId::InsertNode, insert(0, "Before"), DialogAnswer::Ok, "insert-node-0.sgf", 0, 3},
        {CommandId::InsertNode, insert(1, "After"), DialogAnswer::Ok, "insert-node-1.sgf", 1, 3},
        {CommandId::InsertNode, insert(2, ""), DialogAnswer::Ok, "insert-node-2.sgf", 2, 3},
        {CommandId::InsertNode, insert(2, "Last"), DialogAnswer::Cancel, "node-start.sgf", 1, 3},
        {CommandId::DeleteNodes, remove(1), DialogAnswer::Ok, "delete-nodes-1.sgf", 1, 1},
        {CommandId::DeleteNodes, remove(0), DialogAnswer::Cancel, "node-start.sgf", 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectedFile);
        m_ui.reset();
        // Options outlive the user interface, so both are set again for each row. Otherwise the
        // row that stores position 0 would make the next script, which expects 1, fail.
        SetOptionForTest(Opt::InsertNodeIndex, 1);
        SetOptionForTest(Opt::DeleteNodesIndex, 3);
        Open("(;GM[1]FF[4]SZ[9];B[cc];W[gg]N[old](;B[ee];W[ef])(;B[ce]))");
        // The node named "old" is current. It has two variations below it, so inserting and
        // deleting have children to deal with.
        GoTo("0+2");
        // The saved values are read before the command, as a row that is cancelled must leave them
        // as they were. Index 0 belongs to the insert dialog and 1 to the delete dialog, as picked
        // in the last check of the loop.
        const int storedBefore[2] = {StoredOption("InsertNodeIndex"), StoredOption("DeleteNodesIndex")};
        // Written out without Answer, because the type of the data changes from row to row. The
        // reference to row holds, since Send runs the script within the same pass.
        Ui().QueueDialog([&](DialogData& data) {
            row.fill(data);
            return row.answer;
        });
        Send(row.id);
        EXPECT_EQ(Ui().SavedSgf(), ExpectedGame(row.expectedFile));
        EXPECT_EQ(GetOption(Opt::InsertNodeIndex), row.insertIndex);
        EXPECT_EQ(GetOption(Opt::DeleteNodesIndex), row.deleteIndex);
        // Node Name has no stored choice, so there is no saved value to compare.
        if (row.id == CommandId::NodeName)
            continue;
        const bool insertion = row.id == CommandId::InsertNode;
        const char* key = insertion ? "InsertNodeIndex" : "DeleteNodesIndex";
        EXPECT_EQ(StoredOption(key), row.answer == DialogAnswer::Ok ? (insertion ? row.insertIndex : row.deleteIndex)
                                                                     : storedBefore[insertion ? 0 : 1])
            << "saved on OK only";
    }
    EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(GameDialogHandlersTest, DeletePropertiesOnlyRunsItsDialog)
{
    // The node has a comment that could be deleted. The dialog is answered with OK and the SGF
    // must still be unchanged: the handler itself removes nothing.
    Open("(;GM[1]FF[4]SZ[9];B[cc]C[note])");
    const std::string before = Ui().SavedSgf();
    Ui().QueueDialog(Answer<DeletePropertiesDialogData>(nullptr));
    Send(CommandId::DeleteProperties);
    EXPECT_EQ(Ui().DialogsRun(), std::vector<int>({GameDialogKind::DeleteProperties}));
    EXPECT_EQ(Ui().SavedSgf(), before);
}

// ---- Time Left

TEST(TimeLeftSplitTest, TheTimeLeftShowsAsHoursMinutesAndSeconds)
{
    struct Row
    {
        int milliseconds;
        int hours, minutes, seconds;
    };
    // 3,725,000 ms is 3,725 s: 1 hour (3,600), 2 minutes (120) and 5 seconds. Parts of a second
    // are dropped, so 59,999 ms shows 59, and a negative time gives zeros. The largest int is
    // 2,147,483 s: 596 hours take 2,145,600, and the remaining 1,883 s are 31 minutes and 23
    // seconds.
    const Row rows[] = {
        {3725000, 1, 2, 5}, {-1, 0, 0, 0}, {-3725000, 0, 0, 0}, {0, 0, 0, 0},
        {59999, 0, 0, 59}, {3600000, 1, 0, 0}, {2147483647, 596, 31, 23},
    };
    for (const Row& row : rows) {
        // No row expects -9, so an output the function leaves unset is noticed.
        int h = -9, m = -9, s = -9;
        SplitTimeLeft(row.milliseconds, h, m, s);
        // Joined into one text, so that a failure shows all three parts of the time together.
        EXPECT_EQ(std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s),
                  std::to_string(row.hours) + ":" + std::to_string(row.minutes) + ":" + std::to_string(row.seconds))
            << row.milliseconds;
    }
}

TEST_F(GameDialogHandlersTest, TimeLeftShowsTheClockAndSetsTheTimesInSecondsOnOk)
{
    for (int answer : {int(DialogAnswer::Ok), int(DialogAnswer::Cancel)}) {
        SCOPED_TRACE(answer);
        m_ui.reset();
        // OP is in seconds, so 600 has to show as 10 minutes; the 25 moves of OM are shown as they
        // are.
        Open("(;GM[1]FF[4]SZ[9]OM[25]OP[600];B[cc];W[gg])");
        GoTo("0+2");
        GameClock& clock = Ui().Record().Clock();
        // Set after GoTo, so that going to the node can't replace these times. Black's is a whole
        // number of seconds, as the dialog's fields have no room for a fraction and the time must
        // come back unchanged.
        clock.SetTimeLeft(nullptr, BLACK, 3725000);
        clock.SetTimeLeft(nullptr, WHITE, -1);
        Ui().QueueDialog(Answer<TimeLeftDialogData>([](TimeLeftDialogData& d) {
            EXPECT_EQ(d.hours[0], 1);
            EXPECT_EQ(d.minutes[0], 2);
            EXPECT_EQ(d.seconds[0], 5);
            EXPECT_EQ(d.hours[1] + d.minutes[1] + d.seconds[1], 0) << "no time shows as 0:00:00";
            EXPECT_EQ(d.overtimeMoves, 25);
            EXPECT_EQ(d.overtimeMinutes, 10);
        }, answer));
        Send(CommandId::TimeLeft);
        if (answer == DialogAnswer::Ok) {
            // The fields 1, 2 and 5 turn back into 3,600 + 120 + 5 = 3,725 s, which the clock
            // holds as 3,725,000 ms.
            EXPECT_EQ(clock.GetTimeLeft(BLACK), 3725000) << "unchanged fields set 3,725 s";
            EXPECT_EQ(Ui().SavedSgf(), ExpectedGame("time-left.sgf"));
        } else {
            // The dialog showed White's missing time as 0:00:00. Cancel must leave the -1 and not
            // store that zero.
            EXPECT_EQ(clock.GetTimeLeft(WHITE), -1);
            EXPECT_EQ(Ui().SavedSgf(), ExpectedGame("time-left-start.sgf"));
        }
    }
    // The three ids open the same dialog.
    for (int id : {CommandId::BlackTimeRemaining, CommandId::WhiteTimeRemaining}) {
        // No script is queued for these two, so only the kind of dialog is checked and not what it
        // does.
        Send(id);
        EXPECT_EQ(Ui().DialogsRun().back(), GameDialogKind::TimeLeft);
    }
}

// ---- Find and the range of move numbers

TEST_F(GameDialogHandlersTest, TheFindDialogStartsFromTheCurrentFind)
{
    struct Start
    {
        int property;
        const char16_t* text;
        int wrongMove, rightMove;
        const char* shown;
    };
    // A text search shows its text with "~" added for the wrong-move option and "$" for the
    // right-move option. A property search shows its item in angle brackets, without the leading
    // space and without those marks even when both options are on.
    const Start starts[] = {
        {147, u"joseki", 0, 0, "joseki"},
        {147, u"joseki", 1, 0, "joseki~"},
        {147, u"joseki", 1, 1, "joseki~$"},
        {90, u" Comments", 1, 1, "<Comments>"},
        {90, u"Comments", 0, 0, "<Comments>"},
        {0, u"", 0, 0, ""},
    };
    for (const Start& start : starts) {
        SetOptionForTest(Opt::FindWrongMove, start.wrongMove);
        SetOptionForTest(Opt::FindRightMove, start.rightMove);
        EXPECT_EQ(U8(FindDialogStartText(start.property, WideString(start.text))), start.shown);
    }
}

class FindHandlerTest : public GameDialogHandlersTest
{
protected:
    // Asks a pane command for the bit 0x10000 whether it is checked. The answer needs tabs that
    // keep their pane bits, so a test calls UseDisplayTabs first.
    bool FindBarShown()
    {
        ShowPaneCmd bar(&Ui(), 0x10000);
        return Ui().IsChecked(bar);
    }
};

TEST_F(FindHandlerTest, TheTextChosenSearchesTextAPropertyOrEveryNode)
{
    struct Row
    {
        const char* text;
        int property;
        const char* findText;
    };
    // The reverse of the start text above: an item in brackets becomes its property and a find
    // text with a leading space, which keeps it apart from typed text. The closing bracket may be
    // missing, an empty text or "-" means every node, and an unknown item is searched for as plain
    // text, brackets included.
    const Row rows[] = {
        {"<Node Names>", 91, " Node Names"},
        {"<Comments", 90, " Comments"},
        {"", 0, " Every Node"},
        {"-", 0, " Every Node"},
        {"joseki", 147, "joseki"},
        {"<Every Node>", 0, " Every Node"},
        {"<No Such Item>", 147, "<No Such Item>"},
    };
    Open("(;GM[1]FF[4]SZ[9];B[cc])");
    for (const Row& row : rows) {
        const FindTarget target = FindTargetOfText(Ui(), W(row.text));
        EXPECT_EQ(target.property, row.property) << row.text;
        EXPECT_EQ(U8(target.text), row.findText) << row.text;
    }
}

TEST_F(FindHandlerTest, FindStartsFromTheLastFindAndSearchesWhatTheDialogNames)
{
    UseDisplayTabs();
    Open("(;GM[1]FF[4]SZ[9];B[cc];W[gg]C[here];B[ee]N[Tesuji];W[ef])");
    // The three options are turned on so that the first dialog can show them as matchCase,
    // emphasisIndex and limitRange.
    SetOptionForTest(Opt::CaseSensitive, 1);
    SetOptionForTest(Opt::FindDouble, 1);
    SetOptionForTest(Opt::FindInRange, 1);
    // Makes Comments the last find and stops at move 2, the node with a comment. The find bar
    // stays hidden, so its appearance further down is due to the dialog command.
    Send(CommandId::FindComments);
    ASSERT_EQ(Where(), "0+2");
    EXPECT_FALSE(FindBarShown());

    // Find...: the find bar comes, the dialog starts with the Comments item.
    Ui().QueueDialog(Answer<FindDialogData>([](FindDialogData& d) {
        EXPECT_EQ(U8(d.text), "<Comments>");
        EXPECT_EQ(d.matchCase, 1);
        EXPECT_EQ(d.emphasisIndex, 1);
        EXPECT_EQ(d.limitRange, 1);
        EXPECT_FALSE(d.allGamesEnabled) << "one game";
        // A fatal check leaves only this script, which is allowed because it returns nothing. The
        // handler still gets OK. The size has to be checked before the items are read.
        ASSERT_GE(d.propertyItems.size(), 3u);
        EXPECT_EQ(U8(d.propertyItems[0]), "Every Node");
        EXPECT_EQ(U8(d.propertyItems[1]), "") << "a separator";
        d.text = W("<Node Names>");
        d.matchCase = 0;
        d.limitRange = 0;
    }));
    Send(CommandId::FindDialog);
    EXPECT_TRUE(FindBarShown());
    // The search goes on from move 2 and stops at move 3, the next node with a name.
    EXPECT_EQ(Where(), "0+3");
    EXPECT_EQ(Ui().GetFindProperty(), 91);
    EXPECT_EQ(U8(Ui().GetFindText()), " Node Names");
    EXPECT_EQ(GetOption(Opt::CaseSensitive), 0) << "the dialog's choices are the find's from now on";
    EXPECT_EQ(GetOption(Opt::FindInRange), 0);

    // "-" finds the next node, whatever it holds.
    Ui().QueueDialog(Answer<FindDialogData>([](FindDialogData& d) {
        EXPECT_EQ(U8(d.text), "<Node Names>");
        // The other fields are left as the handler filled them, so the choices of the dialog
        // before stay in force.
        d.text = W("-");
    }));
    Send(CommandId::CurrentMoveNumber);
    EXPECT_EQ(Where(), "0+4");
    EXPECT_EQ(Ui().GetFindProperty(), 0);

    // Cancel changes nothing.
    Ui().QueueDialog(Answer<FindDialogData>([](FindDialogData& d) { d.text = W("zzz"); }, DialogAnswer::Cancel));
    Send(CommandId::PropertyToSearchFor);
    EXPECT_EQ(Where(), "0+4");
    EXPECT_EQ(Ui().GetFindProperty(), 0);
    EXPECT_EQ(U8(Ui().GetFindText()), " Every Node");
    // One dialog for each of the three ids sent, so the status-bar-like commands CurrentMoveNumber
    // and PropertyToSearchFor run the find dialog just as FindDialog does.
    EXPECT_EQ(Ui().DialogsRun().size(), 3u);
}

TEST_F(FindHandlerTest, EveryNodeFromTheFindMenuStopsAtEachNodeAndNoFindYetFindsNothing)
{
    Open("(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[ee])");
    // Puts the option into the state of a program in which nothing has been searched for: Find
    // Next then stays at the root and beeps once.
    SetOptionForTest(Opt::FindPropID, 0);
    Send(CommandId::FindNext);
    EXPECT_EQ(Where(), "0") << "no find yet";
    EXPECT_EQ(Ui().Beeps().size(), 1u);
    Send(CommandId::FindEveryNode);
    EXPECT_EQ(Where(), "0+1");
    Send(CommandId::FindNext);
    EXPECT_EQ(Where(), "0+2");
    // Still the one beep from the start; the two finds that moved on added none.
    EXPECT_EQ(Ui().Beeps().size(), 1u);
}

TEST_F(FindHandlerTest, FindInAllGamesIsOfferedFromTwoGames)
{
    // Two games in one text, against the single game above for which the choice is disabled.
    Open("(;GM[1]FF[4]SZ[9];B[cc])(;GM[1]FF[4]SZ[9];B[dd])");
    bool offered = false;
    Ui().QueueDialog(Answer<FindDialogData>([&](FindDialogData& d) { offered = d.allGamesEnabled; },
                                            DialogAnswer::Cancel));
    Send(CommandId::FindDialog);
    EXPECT_TRUE(offered);
}

TEST_F(FindHandlerTest, TheRangeOfMoveNumbersIsStoredOnOkOnly)
{
    SetOptionForTest(Opt::FindInRange, 0);
    SetOptionForTest(Opt::FindFromNumber, 1);
    SetOptionForTest(Opt::FindToNumber, 100);
    Ui().QueueDialog(Answer<MoveNumbersDialogData>([](MoveNumbersDialogData& d) {
        EXPECT_EQ(d.useRange, 0);
        EXPECT_EQ(d.fromMove, 1);
        EXPECT_EQ(d.toMove, 100);
        d.useRange = 1;
        d.fromMove = 20;
        // All three fields get values other than those shown, so a handler that stored them on
        // Cancel would be noticed. The second run chooses the same values and differs only in the
        // answer.
        d.toMove = 9999;
    }, DialogAnswer::Cancel));
    Send(CommandId::LimitRangeOfMoveNumbers);
    EXPECT_EQ(GetOption(Opt::FindInRange), 0);
    EXPECT_EQ(GetOption(Opt::FindToNumber), 100);

    Ui().QueueDialog(Answer<MoveNumbersDialogData>([](MoveNumbersDialogData& d) {
        d.useRange = 1;
        d.fromMove = 20;
        d.toMove = 9999;
    }));
    Send(CommandId::LimitRangeOfMoveNumbers);
    EXPECT_EQ(GetOption(Opt::FindInRange), 1);
    EXPECT_EQ(GetOption(Opt::FindFromNumber), 20);
    EXPECT_EQ(GetOption(Opt::FindToNumber), 9999);
    // GetOption gives the value in force; this checks that the value was also saved.
    EXPECT_EQ(StoredOption("FindToNumber"), 9999) << "saved";
}

// ---- Markup Style and diagrams

TEST_F(GameDialogHandlersTest, MarkupStyleStartsFromTheStyleInForceAndAppliesTheChoicesOnOk)
{
    Open("(;GM[1]FF[4]SZ[9]ST[1];B[cc](;W[gg])(;W[gc]))");
    const int style = Ui().Record().GetMarkupFlags();
    SetOptionForTest(Opt::ReadMarkup, 1);
    // Cancel has to come first: the second pass again expects the dialog to start with the
    // original style, which proves that the cancelled choices weren't applied. After OK the flags
    // are 4.
    for (int answer : {int(DialogAnswer::Cancel), int(DialogAnswer::Ok)}) {
        int shown = -1;
        Ui().QueueDialog(Answer<MarkupStyleDialogData>([&](MarkupStyleDialogData& d) {
            shown = d.style;
            d.autoMarkup = 1;
            d.alternate = 0;
            d.uppercase = 1;
            d.readMarkup = 0;
            d.saveMarkup = 1;
        }, answer));
        Send(CommandId::MarkupStyle);
        EXPECT_EQ(shown, style);
    }
    EXPECT_EQ(GetOption(Opt::MarkupUppercase), 1);
    EXPECT_EQ(GetOption(Opt::ReadMarkup), 0);
    EXPECT_EQ(GetOption(Opt::SaveMarkup), 1);
    EXPECT_EQ(Ui().Record().GetMarkupFlags(), 4) << "uppercase, automatic, no alternation";
    EXPECT_EQ(Ui().SavedSgf(), ExpectedGame("markup-style.sgf"));
}

// A main line of count moves on the 19x19 board, each on a point of its own, with a
// variation at move 50 when variation is set.
std::string LongMainLine(int count, bool variation)
{
    // The loop puts move i + 1 on column i % 19 and row i / 19, Black on even i. For i = 49 that
    // is White at "lc". The count must not exceed 361, or the rows run off the board.
    std::string sgf = "(;GM[1]FF[4]SZ[19]";
    for (int i = 0; i < count; ++i) {
        const char x = static_cast<char>('a' + i % 19), y = static_cast<char>('a' + i / 19);
        const std::string move = std::string(i % 2 ? ";W[" : ";B[") + x + y + "]";
        // Move 50 opens a bracket, so move 49 gets two continuations. With a variation the count
        // must be at least 50, since the closing bracket below is added in any case.
        if (variation && i == 49) {
            sgf += "(" + move;
            continue;
        }
        sgf += move;
    }
    // Closes the main line's branch and adds the second one, a single Black stone on the last
    // point of the board, which a main line of 120 moves doesn't reach.
    if (variation)
        sgf += ")(;B[ss])";
    return sgf + ")";
}

TEST_F(GameDialogHandlersTest, InsertDiagramProposesADiagramEveryFewMovesOnALongMainLineOnly)
{
    struct Row
    {
        const char* what;
        int moves;
        bool variation;
        const char* at;  // null: the variation's move
        bool diagramBefore;
        bool proposes;
    };
    // The proposal needs a main line of at least 100 moves: 99 isn't enough, 100 is. A diagram
    // already on the main line or a current node inside a variation prevents it; a variation
    // beside the current node doesn't.
    const Row rows[] = {
        {"move 50 of 120", 120, false, "0+50", false, true},
        {"move 50 of 99", 99, false, "0+50", false, false},
        {"at the root of 100", 100, false, "0", false, true},
        {"a diagram on the main line", 120, false, "0+50", true, false},
        {"in a variation", 120, true, nullptr, false, false},
        {"move 50 of the main line beside a variation", 120, true, "0+50", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_ui.reset();
        // With 1 stored, a dialog that starts with kind 1 shows the stored choice and one that
        // starts with kind 2 shows the proposal.
        SetOptionForTest(Opt::DiagramIndex, 1);
        Node root = Open(LongMainLine(row.moves, row.variation).c_str());
        // The diagram goes on move 2 while move 50 is current, so one anywhere before on the main
        // line counts, not just one on the current node.
        if (row.diagramBefore)
            root.FirstChild().FirstChild().SetIntProp(Prop::FG, 0);
        if (row.at) {
            GoTo(row.at);
        } else {
            Node node = root;
            // 49 steps down from the root end at move 49, where the line divides. Its last child
            // is the variation's move, and the check after the jump makes sure that the row tests
            // what it says.
            for (int i = 0; i < 49; ++i)
                node = node.FirstChild();
            Ui().Record().GoToNode(node.LastChild(), false, -1);
            ASSERT_FALSE(Ui().Record().IsOnMainLine());
        }
        int kind = -1;
        Ui().QueueDialog(Answer<NewDiagramDialogData>([&](NewDiagramDialogData& d) { kind = d.kind; },
                                                       DialogAnswer::Cancel));
        Send(CommandId::InsertDiagram);
        EXPECT_EQ(kind, row.proposes ? 2 : 1);
    }
}

TEST_F(GameDialogHandlersTest, InsertDiagramStoresItsChoicesAndPutsTheDiagramOnOk)
{
    for (int answer : {int(DialogAnswer::Cancel), int(DialogAnswer::Ok)}) {
        SCOPED_TRACE(answer);
        UseDisplayTabs();
        SetOptionForTest(Opt::DiagramIndex, 1);
        SetOptionForTest(Opt::DiagramSplitMoves, 50);
        SetOptionForTest(Opt::ShowCaption, 0);
        // Three moves are far below the length that brings the proposal, so the dialog has to
        // start with the stored kind 1.
        Open("(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[ee])");
        GoTo("0+2");
        Ui().QueueDialog(Answer<NewDiagramDialogData>([](NewDiagramDialogData& d) {
            EXPECT_EQ(d.kind, 1);
            EXPECT_EQ(d.moves, 50);
            d.kind = 0;
            d.moves = 30;
            d.name = W("The fight");
        }, answer));
        Send(CommandId::InsertDiagram);
        // These checks hold for both answers: the panes and the captions come with the command,
        // and only the options and the game below depend on OK.
        ShowPaneCmd tools(&Ui(), 0x2000), diagrams(&Ui(), 0x100000);
        EXPECT_TRUE(Ui().IsChecked(tools));
        EXPECT_TRUE(Ui().IsChecked(diagrams));
        EXPECT_EQ(GetOption(Opt::ShowCaption), 1) << "the Diagrams toolbar comes with its captions";
        const bool ok = answer == DialogAnswer::Ok;
        EXPECT_EQ(GetOption(Opt::DiagramIndex), ok ? 0 : 1);
        EXPECT_EQ(GetOption(Opt::DiagramSplitMoves), ok ? 30 : 50);
        EXPECT_EQ(Ui().SavedSgf(), ExpectedGame(ok ? "insert-diagram.sgf" : "insert-diagram-start.sgf"));
    }
}

TEST_F(GameDialogHandlersTest, DiagramSettingsPutsADiagramWhereThereIsNoneAndRunsItsDialog)
{
    Open("(;GM[1]FF[4]SZ[9];B[cc];W[gg])");
    GoTo("0+2");
    Ui().QueueDialog(Answer<DiagramSettingsDialogData>(nullptr));
    Send(CommandId::DiagramSettings);
    // The opened game has no FG property, so the one found on the current node was put there by
    // the handler before or around its dialog.
    EXPECT_TRUE(Ui().GetCurrentGame().HasProp(Prop::FG));
    EXPECT_EQ(Ui().DialogsRun(), std::vector<int>({GameDialogKind::DiagramSettings}));
}

} // namespace
