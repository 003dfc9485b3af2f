// The real window against a real NNGS server on 127.0.0.1: the players list filled on
// connecting, a tell shown and answered, the input line back to commands, and a 9x9 game that
// a scripted user asks for, played through the board to two passes, the dead stone removed,
// Done, and the server's result in the game; a picture of the counted board is kept.
#include "NngsServer.h"
#include "WindowTestSupport.h"
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/ViewContent.h"
#include "display/window/BoardPane.h"
#include "display/window/GamesListPane.h"
#include "display/window/IGSWindow.h"
#include "platform/gui/LoopWake.h"
#include "platform/gui/ToolStrip.h"
#include "board/PointSet.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "library/PaneIds.h"
#include "net/IGSConnection.h"
#include "records/GameContest.h"
#include "records/Property.h"

#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

WideString NngsWide(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 65001);
}

std::string NngsUtf8(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

// The point of Go coordinates on the 9x9 board; the columns skip the letter I.
int NngsPoint(const char* text)
{
    const int column = text[0] - 'A' + (text[0] > 'I' ? 0 : 1);
    return MakePoint(column, 9 - (text[1] - '0') + 1);
}

class NngsWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string missing = NngsServer::MissingTools();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        std::string error;
        m_work = MIVOREL_BINARY_DIR;
        m_work += "/nngs-window-";
        m_work += std::to_string(getpid());
        std::filesystem::create_directories(m_work);
        ASSERT_TRUE(m_server.Start(m_work, error)) << error;
        IGSConnection::SetEchoLevel(0);
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            m_dialogs.push_back(std::string(dialog.GetTitle().utf8_str()));
            return wxID_OK;
        });
        m_frame->Show();
        Settle();
        const int tab = m_frame->Tabs().FindTabOfKind(TabKind::Server);
        ASSERT_GE(tab, 0);
        ASSERT_TRUE(m_frame->Ui().SwitchGamesTab(tab));
        m_serverTab = dynamic_cast<ServerGamesTab*>(m_frame->Tabs().Tab(tab));
        ASSERT_NE(m_serverTab, nullptr);
        m_frame->LayoutWindows();
        Settle();
    }

    void TearDown() override
    {
        if (m_frame && m_frame->Ui().IsConnected())
            m_frame->Ui().SetConnected(false);
        m_server.Stop();
        if (!m_work.empty())
            std::filesystem::remove_all(m_work);
        MainWindowTest::TearDown();
    }

    // Runs the event loop until done holds (at most 15 s, which only a fault reaches).
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
        return true;
    }

    IGSConnection* Connection() { return dynamic_cast<IGSConnection*>(m_frame->Ui().GetServerLink()); }
    std::string OutputText() { return std::string(m_frame->ServerWindow()->View().GetValue().utf8_str()); }
    Node Current() { return m_frame->Ui().GetCurrentGame(); }

    void ConnectAs(const std::string& user)
    {
        SetServerEntry(m_serverTab->serverEntry, NngsWide("NNGS"), NngsWide("127.0.0.1"), NngsWide(m_server.PortText()),
                       NngsWide(user), WideString(), NngsWide("iso-8859-1"), WideString(), false);
        ASSERT_TRUE(m_frame->Ui().SetConnected(true));
        ASSERT_TRUE(RunUntil([&] { return Connection() && Connection()->IsReady(); })) << OutputText();
    }

    // Observes the server's game of the given number as a user does: its row of the games
    // list selected, then Observe.
    void ObserveFromTheGamesList(int number)
    {
        auto* list = dynamic_cast<wxListCtrl*>(m_frame->PaneWindow(Pane::Games));
        ASSERT_NE(list, nullptr);
        GamesArray& games = m_serverTab->Games().Games();
        int row = -1;
        ASSERT_TRUE(RunUntil([&] {
            for (int i = 0; i < games.ShownCount(); ++i)
                if (GetServerGameNumber(games.At(i).Root()) == number)
                    row = i;
            return row >= 0 && list->GetItemCount() > row;
        }));
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_frame->RunCommand(CommandId::ObserveGame, false);
        ASSERT_TRUE(RunUntil([&] { return Current() && Connection()->IsObservingGame(Current()); })) << OutputText();
    }
    void TypeIntoInputLine(const std::string& text)
    {
        auto* input = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Input));
        ASSERT_NE(input, nullptr);
        input->SetValue(wxString::FromUTF8(text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, input->GetId());
        enter.SetEventObject(input);
        input->GetEventHandler()->ProcessEvent(enter);
    }

    void Click(int point) { ASSERT_TRUE(ClickBoardPoint(*m_frame->Board(), point)); }

    // The text of a field of the bands (a clock, the score), as the window shows it.
    std::string FieldText(int id)
    {
        m_frame->UpdateUIState();
        for (int band = 1; band < MainFrame::kToolbarCount; ++band)
            if (ToolStrip* strip = m_frame->Toolbar(band))
                if (const auto* button = strip->FindButton(id))
                    return std::string(button->text.utf8_str());
        return std::string();
    }

    // bob asks for a 9x9 game with alice as Black, main time minutes; the match dialog accepts
    // it and the game becomes the current one.
    Node StartGameWith(NngsUser& bob, int minutes, int byoyomi = 10)
    {
        bob.Send("match alice W 9 " + std::to_string(minutes) + " " + std::to_string(byoyomi));
        if (!RunUntil([&] {
                Node current = Current();
                return Connection()->IsPlaying() && current && Connection()->IsPlayingGame(current)
                       && m_frame->Ui().DisplayBoard().Size() == 9;
            }))
            return Node();
        return Current().Root();
    }

    // alice (Black) and bob play moves in turn, alice through the board.
    void PlayInTurn(NngsUser& bob, const std::vector<const char*>& moves)
    {
        for (size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(moves[i]);
            PlayOne(bob, moves[i], i % 2 == 0);
            if (HasFatalFailure())
                return;
        }
    }

    // One move: alice's through the board (until bob saw it), or bob's (until it is shown).
    void PlayOne(NngsUser& bob, const char* move, bool byAlice)
    {
        const int number = Current().GetMoveNumber(false, false);
        if (byAlice) {
            std::string taken = "(B): ";
            taken += move;
            // The same move may have been seen in an earlier game on the connection.
            const size_t seen = bob.Count(taken);
            Click(NngsPoint(move));
            ASSERT_TRUE(RunUntil([&] { return bob.Count(taken) > seen; })) << bob.Transcript() << OutputText();
        } else {
            bob.Send(move);
            ASSERT_TRUE(RunUntil([&] { return Current().GetMoveNumber(false, false) == number + 1; })) << OutputText();
        }
    }

    // The user asks to adjourn the game of root and bob agrees: the game leaves play.
    void AdjournWith(NngsUser& bob, Node root)
    {
        m_frame->SetModalRunner([](wxDialog& dialog) { return dynamic_cast<wxMessageDialogBase*>(&dialog) ? wxID_YES : wxID_OK; });
        m_frame->UpdateUIState();
        ASSERT_TRUE(m_frame->RunCommand(CommandId::Adjourn, false));
        ASSERT_TRUE(RunUntil([&] { return bob.Saw("alice would like to adjourn the game"); })) << bob.Transcript();
        bob.Send("adjourn");
        ASSERT_TRUE(RunUntil([&] { return !Connection()->IsPlayingGame(root) && m_frame->Ui().GetPlayMode() == 0; }))
            << OutputText();
    }

    // What the games list shows of root's row in the column of property; empty without a row.
    std::string RowText(Node root, int property)
    {
        GamesListPane& list = *m_frame->GamesList();
        const int row = list.Model().GetArray().FindGame(root, false, -1);
        const int column = list.Columns().IndexOf(property);
        if (row < 0 || column < 0 || row >= list.GetItemCount())
            return std::string();
        return std::string(list.CellText(row, column).utf8_str());
    }

    // The band that holds the button of id, and whether it is shown; -1 when none holds it.
    int BandOf(int id)
    {
        for (int band = 1; band < MainFrame::kToolbarCount; ++band)
            if (ToolStrip* strip = m_frame->Toolbar(band))
                if (strip->FindButton(id))
                    return band;
        return -1;
    }

    // The marks the board draws at point.
    uint32_t ShownMarks(int point) { return m_frame->Ui().Record().DisplayData().flags[point][0]; }

    // The points of the node's DS.
    static PointSet DeadStones(Node node)
    {
        PointSet dead;
        node.GetPointSetProp(Prop::DS, dead);
        return dead;
    }

    std::string Shot(const std::string& name)
    {
        const std::string path = (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string();
        m_frame->Raise();
        m_frame->Refresh();
        Settle();
        EXPECT_TRUE(Screenshot(*m_frame, path));
        return path;
    }

    NngsServer m_server;
    std::string m_work;
    ServerGamesTab* m_serverTab = nullptr;
    std::vector<std::string> m_dialogs;
};

TEST_F(NngsWindowTest, ANineByNineGameIsPlayedThroughTheWindowToTheServersResult)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    // The players list is filled without typing who.
    PlayerArray& players = m_serverTab->Games().Players();
    ASSERT_TRUE(RunUntil([&] { return players.FindPlayer(NngsWide("bob")) >= 0; })) << OutputText();

    // A tell from bob is shown; the answer goes to him as a tell, and Command turns the input
    // line back to server commands.
    bob.Send("tell alice hello alice");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: hello alice") != std::string::npos; })) << OutputText();
    m_serverTab->chatPartner = NngsWide("bob");
    m_frame->RunCommand(CommandId::Chat, false);
    Settle();
    EXPECT_EQ(m_serverTab->inputMode, 1);
    TypeIntoInputLine("hello bob");
    EXPECT_TRUE(RunUntil([&] { return bob.Saw("*alice*: hello bob"); })) << bob.Transcript();
    m_frame->RunCommand(CommandId::Command, false);
    EXPECT_EQ(m_serverTab->inputMode, 3);
    TypeIntoInputLine("who");
    TypeIntoInputLine("tell bob after who");
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("*alice*: after who"); })) << bob.Transcript();
    EXPECT_FALSE(bob.Saw("*alice*: who")) << "who is a command, not a tell";

    // bob asks for a 9x9 game with alice as Black; the match dialog accepts it.
    bob.Send("match alice W 9 10 10");
    ASSERT_TRUE(RunUntil([&] {
        Node current = Current();
        return Connection()->IsPlaying() && current && Connection()->IsPlayingGame(current);
    })) << OutputText();
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("Creating match"); })) << bob.Transcript();
    Node root = Current().Root();
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 9);
    EXPECT_EQ(m_frame->Ui().GetPlayMode(), 1) << "the played game is in play mode";
    ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().DisplayBoard().Size() == 9; }));

    // alice plays through the board, bob through the server; bob's A1 is captured.
    const char* const moves[] = {"B2", "A1", "B1", "J9", "A2"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(moves[i]);
        if (i % 2 == 0) {
            Click(NngsPoint(moves[i]));
            std::string taken = "(B): ";
            taken += moves[i];
            ASSERT_TRUE(RunUntil([&] { return bob.Saw(taken); })) << bob.Transcript() << OutputText();
        } else {
            bob.Send(moves[i]);
            ASSERT_TRUE(RunUntil([&] { return Current().GetMoveNumber(false, false) == i + 1; })) << OutputText();
        }
    }
    bob.Send("pass");
    ASSERT_TRUE(RunUntil([&] { return Current().GetMoveNumber(false, false) == 6; })) << OutputText();
    ASSERT_TRUE(m_frame->RunCommand(CommandId::Pass, false));
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("You can check your score"); })) << bob.Transcript();
    // Two passes: the scoring band.
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsScoring() && m_frame->Ui().GetPlayMode() == 2; }))
        << m_frame->Ui().GetPlayMode() << OutputText();

    // The dead white stone is marked on the board as the count starts; Done has the server
    // remove it for both.
    ASSERT_TRUE(RunUntil([&] { return DeadStones(Current()).Contains(NngsPoint("J9")); })) << OutputText();
    m_frame->RunCommand(CommandId::ScoringDone, false);
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("Removing @ J9"); })) << bob.Transcript();
    bob.Send("done");
    ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText() << bob.Transcript();
    WideString result;
    root.GetTextProp(Prop::RE, result);
    EXPECT_EQ(NngsUtf8(result), "B+73.5");
    Settle();

    // The counted board, kept for a look; a copy is tests/window/data/nngs-counted-board.png.
    const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / "nngs-counted-board.png").string();
    m_frame->Raise();
    m_frame->Refresh();
    Settle();
    EXPECT_TRUE(Screenshot(*m_frame, shot));
}

// The seconds a clock field shows (" M:SS" or " H:MM:SS"); -1 when it shows none.
int FieldSeconds(const std::string& text)
{
    int hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), " %d:%d:%d", &hours, &minutes, &seconds) == 3)
        return hours * 3600 + minutes * 60 + seconds;
    if (std::sscanf(text.c_str(), " %d:%d", &minutes, &seconds) == 2)
        return minutes * 60 + seconds;
    return -1;
}

// The times left, in seconds, of the last moves header in a transcript: White's, then Black's.
std::pair<int, int> HeaderSeconds(const std::string& transcript)
{
    const size_t line = transcript.rfind("15 Game ");
    int white = -1, black = -1, captures = 0, stones = 0;
    if (line == std::string::npos)
        return {-1, -1};
    const size_t first = transcript.find('(', line);
    const size_t second = transcript.find('(', first + 1);
    if (second == std::string::npos
        || std::sscanf(transcript.c_str() + first, "(%d %d %d)", &captures, &white, &stones) != 3
        || std::sscanf(transcript.c_str() + second, "(%d %d %d)", &captures, &black, &stones) != 3)
        return {-1, -1};
    return {white, black};
}

// A game with a clock: both clocks show the server's time from the start and the clock of the
// side to move counts down. A picture of the clocks is kept.
TEST_F(NngsWindowTest, TheClocksShowTheServersTimesAndCount)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 1);
    ASSERT_TRUE(root) << OutputText();

    // One minute each, from the server's game header; Black's counts while Black is to move.
    ASSERT_TRUE(RunUntil([&] { return !FieldText(CommandId::BlackTimeRemaining).empty(); })) << OutputText();
    EXPECT_FALSE(FieldText(CommandId::WhiteTimeRemaining).empty());
    const std::string blackAtStart = FieldText(CommandId::BlackTimeRemaining);
    ASSERT_TRUE(RunUntil([&] { return FieldText(CommandId::BlackTimeRemaining) != blackAtStart; })) << blackAtStart;
    Shot("nngs-clocks.png");

}

// Through a game without byo-yomi both clocks stay within 2 s of the times that each move
// line of the server gives, whatever the server answers to "time"; no byo-yomi is shown,
// and the times kept in the record are the server's.
TEST_F(NngsWindowTest, TheClocksFollowTheServersMoveLinesThroughAGame)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    // The answers to "time" are shown, so the test can wait for each of them.
    IGSConnection::SetEchoLevel(2);
    Node root = StartGameWith(bob, 2, 0);
    ASSERT_TRUE(root) << OutputText();
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
            ++n;
        return n;
    };
    const char* const moves[] = {"E5", "C3", "G7", "C7", "G3", "E3", "D4", "F6"};
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(moves[i]);
        const size_t timeAnswers = count(OutputText(), "26 Black");
        PlayOne(bob, moves[i], i % 2 == 0);
        ASSERT_FALSE(HasFatalFailure());
        if (i % 2 == 0) {
            // The client asks for the times after its own move: wait for the answer.
            ASSERT_TRUE(RunUntil([&] { return count(OutputText(), "26 Black") > timeAnswers; })) << OutputText();
        }
        Settle();
        const auto [white, black] = HeaderSeconds(bob.Transcript());
        ASSERT_GT(white, 0) << bob.Transcript();
        const std::string whiteField = FieldText(CommandId::WhiteTimeRemaining);
        const std::string blackField = FieldText(CommandId::BlackTimeRemaining);
        EXPECT_NEAR(FieldSeconds(whiteField), white, 2) << whiteField;
        EXPECT_NEAR(FieldSeconds(blackField), black, 2) << blackField;
        EXPECT_EQ(whiteField.find('/'), std::string::npos) << "no byo-yomi in this game: " << whiteField;
        EXPECT_EQ(blackField.find('/'), std::string::npos) << "no byo-yomi in this game: " << blackField;
        Node last = Current();
        EXPECT_NEAR(last.GetIntProp(Prop::WL), white * 1000, 2000);
        EXPECT_NEAR(last.GetIntProp(Prop::BL), black * 1000, 2000);
    }
}

// Escape (Stop Clock) in a live server game keeps the game in play: the playing band stays,
// the clock runs on, and the next move still goes to the server.
TEST_F(NngsWindowTest, StopClockKeepsALiveServerGameInPlay)
{
    const int playingBand = BandOf(CommandId::Resign);
    ASSERT_GT(playingBand, 0);
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    PlayInTurn(bob, {"E5", "C3"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return m_frame->IsBandShown(playingBand); }));
    ASSERT_TRUE(m_frame->RunCommand(CommandId::StopClock, false));
    Settle();
    EXPECT_TRUE(m_frame->IsBandShown(playingBand));
    EXPECT_EQ(m_frame->Ui().GetPlayMode(), 1);
    EXPECT_EQ(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
    PlayInTurn(bob, {"G7"});
}

// What the opponent says during the user's game is shown with its writer while the game is
// on the board: the output view, hidden for the game, comes back with the line.
TEST_F(NngsWindowTest, TheOpponentsSayIsShownWithItsWriterDuringTheGame)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    PlayInTurn(bob, {"E5"});
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    ASSERT_FALSE(m_frame->IsServerWindowShown()) << "the game takes the output view's place";
    bob.Send("say good luck");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: good luck") != std::string::npos; })) << OutputText();
    EXPECT_TRUE(RunUntil([&] { return m_frame->IsServerWindowShown(); }));
    EXPECT_EQ(Current().Root(), root);
    EXPECT_TRUE(Connection()->IsPlayingGame(Current()));
}

// A match starting asks for its line of the games list once, though both the game's header
// and the server's match notice name it.
TEST_F(NngsWindowTest, AMatchAsksForItsGameLineOnce)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsReady(); }));
    IGSConnection::SetEchoLevel(3);
    const size_t before = OutputText().size();
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    bob.Send("tell alice started");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: started") != std::string::npos && Connection()->IsReady(); }));
    const std::string shown = OutputText().substr(before);
    size_t lines = 0;
    for (size_t pos = shown.find("7 [ 1]"); pos != std::string::npos; pos = shown.find("7 [ 1]", pos + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << shown;
}

// Adjourn from the playing band, on the opponent's turn, asks the server to adjourn; the
// opponent's request is a question whose Yes adjourns. Either way the game leaves play.
TEST_F(NngsWindowTest, AdjournAsksTheServerAndTheOpponentsRequestIsAQuestion)
{
    std::vector<std::string> messages;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog);
        messages.push_back(box ? std::string(box->GetMessage().utf8_str()) : std::string(dialog.GetTitle().utf8_str()));
        return box ? wxID_YES : wxID_OK;
    });
    ConnectAs("alice");
    for (const char* name : {"bob", "carol"}) {
        SCOPED_TRACE(name);
        const bool userAsks = std::string(name) == "bob";
        NngsUser opponent(m_server.Port());
        ASSERT_TRUE(opponent.LogIn(name));
        Node root = StartGameWith(opponent, 10);
        ASSERT_TRUE(root) << OutputText();
        ASSERT_TRUE(RunUntil([&] { return NngsUtf8([&] { WideString pw; root.GetTextProp(Prop::PW, pw); return pw; }()) == name; }));
        PlayInTurn(opponent, {"E5"});
        messages.clear();
        if (userAsks) {
            // White is to move: the user may still ask.
            bool enabled = false, checked = false;
            m_frame->UpdateUIState();
            m_frame->CommandState(CommandId::Adjourn, enabled, checked);
            EXPECT_TRUE(enabled);
            ASSERT_TRUE(m_frame->RunCommand(CommandId::Adjourn, false));
            ASSERT_TRUE(RunUntil([&] { return opponent.Saw("alice would like to adjourn the game"); }))
                << opponent.Transcript() << OutputText();
            opponent.Send("adjourn");
        } else {
            opponent.Send("adjourn");
            ASSERT_TRUE(RunUntil([&] {
                for (const std::string& message : messages)
                    if (message.find("requests an adjournment") != std::string::npos)
                        return true;
                return false;
            })) << OutputText();
        }
        ASSERT_TRUE(RunUntil([&] { return !Connection()->IsPlayingGame(root); })) << OutputText() << opponent.Transcript();
        EXPECT_FALSE(opponent.Saw("declines the adjourn request")) << opponent.Transcript();
        EXPECT_TRUE(RunUntil([&] { return m_frame->Ui().GetPlayMode() == 0; }));
    }
}

// A 9x9 game adjourned and resumed with load comes back on a 9x9 board with its moves,
// though the server's header and moves name no size. Its moves, which the server's first lines
// of the game leave out, are asked for once.
TEST_F(NngsWindowTest, AnAdjournedNineByNineGameResumedWithLoadIsShownOnItsBoard)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    PlayInTurn(bob, {"E5", "C3", "G7"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(AdjournWith(bob, root));
    // The lines sent are shown from here on.
    IGSConnection::SetEchoLevel(1);
    const size_t shownBefore = OutputText().size();

    std::vector<std::string> boxes;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        boxes.push_back(std::string(dialog.GetTitle().utf8_str()));
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog))
            boxes.back() += ": " + std::string(box->GetMessage().utf8_str());
        return dynamic_cast<wxMessageDialogBase*>(&dialog) ? wxID_YES : wxID_OK;
    });
    bob.Send("load bob-alice");
    ASSERT_TRUE(RunUntil([&] {
        Node current = Current();
        return current && current.Root() != root && Connection()->IsPlayingGame(current)
               && current.GetMoveNumber(false, false) == 3;
    })) << OutputText() << bob.Transcript();
    Settle();
    EXPECT_EQ(Current().Root().GetIntProp(Prop::SZ), 9);
    EXPECT_EQ(m_frame->Ui().DisplayBoard().Size(), 9);
    EXPECT_EQ(m_frame->Ui().DisplayBoard().GetColour(NngsPoint("G7")), BLACK);
    EXPECT_EQ(m_frame->Ui().DisplayBoard().GetColour(NngsPoint("C3")), WHITE);
    // The user is told once that the game was restored.
    bob.Send("tell alice after the load");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: after the load") != std::string::npos; })) << OutputText();
    Settle();
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    const std::string shown = OutputText().substr(shownBefore);
    size_t asked = 0;
    for (size_t pos = shown.find("\nmoves "); pos != std::string::npos; pos = shown.find("\nmoves ", pos + 1))
        ++asked;
    EXPECT_EQ(asked, 1u) << shown;
}

// The program's clock (GetClockMSec) runs with the wall clock and is moved on by hand on top;
// the wall clock is back when it ends.
class MovedClock
{
public:
    MovedClock()
    {
        s_base = GetClockMSec();
        s_start = std::chrono::steady_clock::now();
        s_moved = 0;
        SetClockSource(&Read);
    }
    ~MovedClock() { SetClockSource(nullptr); }
    MovedClock(const MovedClock&) = delete;
    MovedClock& operator=(const MovedClock&) = delete;
    void MoveOn(int milliseconds) { s_moved += milliseconds; }

private:
    static int Read()
    {
        const auto passed = std::chrono::steady_clock::now() - s_start.load();
        return s_base + static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(passed).count()) + s_moved;
    }
    static inline std::atomic<int> s_base{0}, s_moved{0};
    static inline std::atomic<std::chrono::steady_clock::time_point> s_start{};
};

// A restored game's box, held open 10 s of the program's clock while the server's lines of the
// game come in: the user's clock counts down from the moment those lines came, so once the box
// is closed it is within 2 s of the server's time, not 10 s behind it.
TEST_F(NngsWindowTest, TheClockOfARestoredGameCountsFromTheServersLinesWhileItsBoxIsOpen)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 5);
    ASSERT_TRUE(root) << OutputText();
    PlayInTurn(bob, {"E5", "C3", "G7", "C7"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(AdjournWith(bob, root));

    MovedClock clock;
    const auto restored = [&] {
        Node current = Current();
        return current && current.Root() != root && Connection()->IsPlayingGame(current)
               && current.GetMoveNumber(false, false) == 4;
    };
    std::vector<std::string> boxes;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog);
        boxes.push_back(box ? std::string(box->GetMessage().utf8_str()) : std::string(dialog.GetTitle().utf8_str()));
        if (box && boxes.back().find("restored your old game") != std::string::npos) {
            EXPECT_TRUE(RunUntil(restored)) << OutputText();
            clock.MoveOn(10000);
            // The window goes on showing the clocks behind the box.
            m_frame->UpdateUIState();
        }
        return wxID_OK;
    });
    bob.Send("load bob-alice");
    ASSERT_TRUE(RunUntil([&] { return restored() && !boxes.empty(); })) << OutputText() << bob.Transcript();
    Settle();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("restored your old game"), std::string::npos) << boxes[0];
    EXPECT_EQ(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
    // Black is to move: the server's time of the restored game, less the 10 s the box held.
    const auto [white, black] = HeaderSeconds(bob.Transcript());
    ASSERT_GT(black, 10) << bob.Transcript();
    const std::string blackField = FieldText(CommandId::BlackTimeRemaining);
    EXPECT_NEAR(FieldSeconds(blackField), black - 10, 2) << blackField;
    EXPECT_NEAR(FieldSeconds(FieldText(CommandId::WhiteTimeRemaining)), white, 2);
}

// Scoring after two passes: the stones that the opponent removes are marked on the user's
// board and the score is counted from them while the count goes on, as the server counts it:
// the removed wall's stones are White's prisoners though the ground they stood on is nobody's.
// No clock runs. A picture of the board during the count is kept.
TEST_F(NngsWindowTest, TheOpponentsRemovalIsMarkedAndCountedDuringScoring)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    // Two walls, Black's on the D line and White's on the F line, and a black stone at home:
    // nothing is dead.
    PlayInTurn(bob, {"D1", "F1", "D2", "F2", "D3", "F3", "D4", "F4", "D5", "F5", "D6", "F6", "D7", "F7", "D8", "F8",
                     "D9", "F9", "B5"});
    bob.Send("pass");
    ASSERT_TRUE(RunUntil([&] { return Current().GetMoveNumber(false, false) == 20; })) << OutputText();
    ASSERT_TRUE(m_frame->RunCommand(CommandId::Pass, false));
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsScoring() && m_frame->Ui().GetPlayMode() == 2; })) << OutputText();
    Settle();
    EXPECT_TRUE(DeadStones(Current()).IsEmpty());
    EXPECT_NE(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
    const std::string before = FieldText(CommandId::ScoreField);

    // bob removes Black's wall: all of it is marked dead and the count turns to White.
    bob.Send("D5");
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("Removing @ D5"); })) << bob.Transcript();
    ASSERT_TRUE(RunUntil([&] { return DeadStones(Current()).Contains(NngsPoint("D5")); })) << OutputText();
    EXPECT_FALSE(Current().HasChild());
    EXPECT_TRUE(RunUntil([&] { return DeadStones(Current()).Contains(NngsPoint("D1")); }));
    // The board draws the wall dead, and the points it enclosed are no longer Black's.
    EXPECT_TRUE(RunUntil([&] { return (ShownMarks(NngsPoint("D1")) & Flag1::Minus) != 0; }));
    EXPECT_EQ(ShownMarks(NngsPoint("D9")) & Flag1::Minus, Flag1::Minus);
    EXPECT_EQ(ShownMarks(NngsPoint("B8")) & Flag1::BlackArea, 0u);
    EXPECT_TRUE(RunUntil([&] { return FieldText(CommandId::ScoreField) != before; })) << before;
    const std::string counted = FieldText(CommandId::ScoreField);
    EXPECT_NE(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
    EXPECT_EQ(m_frame->Ui().GetPlayMode(), 2);
    Shot("nngs-scoring.png");

    bob.Send("done");
    m_frame->RunCommand(CommandId::ScoringDone, false);
    ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText() << bob.Transcript();
    WideString result;
    root.GetTextProp(Prop::RE, result);
    EXPECT_EQ(NngsUtf8(result), "W+42.5");
    EXPECT_NE(counted.find(NngsUtf8(result)), std::string::npos) << counted << " during the count";
}

// One stone of a living wall that stands inside its owner's own ground is removed in the
// count, by the opponent or by the user's click: the server takes the whole wall off, and the
// ground on both of its sides stays its owner's. The score field gives the server's count,
// the one that both players' Done agree to.
TEST_F(NngsWindowTest, TheScoreFieldIsTheServersCountWhenALivingWallIsRemoved)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    struct Removal { const char* stone; const char* wallEnd; bool byAlice; const char* result; };
    // Black walls on the D and B lines, White's on the F and H lines; E is nobody's. Black's
    // wall removed: Black 27 points; White 18 points, 9 prisoners and komi 6.5. White's wall
    // removed: Black 18 points and 9 prisoners; White 27 points and komi.
    for (const Removal removal : {Removal{"B5", "B1", false, "W+6.5"}, Removal{"H5", "H1", true, "W+6.5"}}) {
        SCOPED_TRACE(removal.stone);
        Node root = StartGameWith(bob, 10);
        ASSERT_TRUE(root) << OutputText();
        std::vector<const char*> moves;
        static const char* const walls[4][9] = {
            {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"},
            {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"},
            {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"},
            {"H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9"},
        };
        for (int pair = 0; pair < 2; ++pair)
            for (int i = 0; i < 9; ++i) {
                moves.push_back(walls[2 * pair][i]);
                moves.push_back(walls[2 * pair + 1][i]);
            }
        PlayInTurn(bob, moves);
        ASSERT_FALSE(HasFatalFailure());
        const size_t passes = bob.Count("(B): Pass");
        ASSERT_TRUE(m_frame->RunCommand(CommandId::Pass, false));
        ASSERT_TRUE(RunUntil([&] { return bob.Count("(B): Pass") > passes; })) << bob.Transcript();
        bob.Send("pass");
        ASSERT_TRUE(RunUntil([&] { return Connection()->IsScoring() && m_frame->Ui().GetPlayMode() == 2; }))
            << OutputText();
        Settle();
        ASSERT_TRUE(DeadStones(Current()).IsEmpty()) << "every wall lives";

        // The client names the group by a stone of its own choice.
        const size_t removals = bob.Count("Removing @ ");
        if (removal.byAlice)
            Click(NngsPoint(removal.stone));
        else
            bob.Send(removal.stone);
        ASSERT_TRUE(RunUntil([&] { return bob.Count("Removing @ ") > removals; })) << bob.Transcript();
        ASSERT_TRUE(RunUntil([&] { return DeadStones(Current()).Contains(NngsPoint(removal.wallEnd)); })) << OutputText();
        Settle();
        const std::string counted = FieldText(CommandId::ScoreField);

        bob.Send("done");
        m_frame->RunCommand(CommandId::ScoringDone, false);
        ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText() << bob.Transcript();
        WideString result;
        root.GetTextProp(Prop::RE, result);
        EXPECT_EQ(NngsUtf8(result), removal.result);
        EXPECT_NE(counted.find(NngsUtf8(result)), std::string::npos) << counted << " during the count";
        ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().GetPlayMode() == 0; }));
    }
}

// The count guesses two dead stones and sends neither. A click on a guess sends it, and the
// server removes that group at once. A second click cannot bring it back (the server keeps a
// removal until the count is left): the box that says so leaves the score as it was. Clear
// takes back the guess nobody clicked, never what the server removed. The game never leaves
// the count, the score field during it equals the server's count, komi included, and the
// result is the server's.
TEST_F(NngsWindowTest, AClickOnAGuessSendsItAndClearTakesBackOnlyTheGuesses)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    // Black's wall on the D line, White's on the F line; a white stone in Black's area (B5)
    // and a black one in White's (H5).
    PlayInTurn(bob, {"D1", "F1", "D2", "F2", "D3", "F3", "D4", "F4", "D5", "F5", "D6", "F6", "D7", "F7", "D8", "F8",
                     "D9", "F9", "H5", "B5"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_frame->RunCommand(CommandId::Pass, false));
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("(B): Pass"); })) << bob.Transcript();
    bob.Send("pass");
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsScoring() && m_frame->Ui().GetPlayMode() == 2; })) << OutputText();
    ASSERT_TRUE(RunUntil([&] {
        return DeadStones(Current()).Contains(NngsPoint("H5")) && DeadStones(Current()).Contains(NngsPoint("B5"));
    })) << OutputText();
    EXPECT_FALSE(bob.Saw("Removing @")) << "a guess waits for the user: " << bob.Transcript();

    // B5 is dead: a click on its guess confirms it.
    Click(NngsPoint("B5"));
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("Removing @ B5"); })) << bob.Transcript();
    // A round trip: the server's line of the removal has come too.
    bob.Send("tell alice removed");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: removed") != std::string::npos; })) << OutputText();
    Settle();
    EXPECT_TRUE(DeadStones(Current()).Contains(NngsPoint("B5")));
    const std::string removed = FieldText(CommandId::ScoreField);

    // A click on the removed group: a box says why it stays removed, and while it is open the
    // field keeps the count.
    std::vector<std::string> boxes;
    std::string fieldInBox;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
            boxes.push_back(std::string(box->GetMessage().utf8_str()));
            fieldInBox = FieldText(CommandId::ScoreField);
        }
        return wxID_OK;
    });
    Click(NngsPoint("B5"));
    ASSERT_TRUE(RunUntil([&] { return !boxes.empty(); }));
    EXPECT_NE(boxes[0].find("removed this group already"), std::string::npos) << boxes[0];
    EXPECT_EQ(fieldInBox, removed);
    EXPECT_TRUE(DeadStones(Current()).Contains(NngsPoint("B5")));

    // H5 lives after all: Clear takes its guess back; B5, which the server holds, stays.
    ASSERT_TRUE(m_frame->RunCommand(CommandId::ResetScoring, false));
    ASSERT_TRUE(RunUntil([&] { return !DeadStones(Current()).Contains(NngsPoint("H5")); }));
    EXPECT_TRUE(DeadStones(Current()).Contains(NngsPoint("B5")));
    // A round trip: every line sent before this one has been answered.
    bob.Send("tell alice count");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: count") != std::string::npos; })) << OutputText();
    Settle();
    EXPECT_EQ(boxes.size(), 1u) << "Clear keeps the removed group without a second box";
    EXPECT_TRUE(Connection()->IsScoring());
    EXPECT_EQ(m_frame->Ui().GetPlayMode(), 2);
    const std::string counted = FieldText(CommandId::ScoreField);

    m_frame->RunCommand(CommandId::ScoringDone, false);
    bob.Send("done");
    ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText() << bob.Transcript();
    EXPECT_FALSE(bob.Saw("Removing @ H5")) << bob.Transcript();
    EXPECT_FALSE(bob.Saw("undid")) << bob.Transcript();
    WideString result;
    root.GetTextProp(Prop::RE, result);
    // Black: 27 points and B5 taken; White: komi 6.5 alone, H5 living in its area.
    EXPECT_EQ(NngsUtf8(result), "B+21.5");
    EXPECT_NE(counted.find(NngsUtf8(result)), std::string::npos) << counted << " during the count";
}

// Two passes on the empty board, the opponent's second: a count without territory or dead
// stones. The score field shows the server's count from the start, komi alone, and an even
// count too (komi 0, agreed with the server's own command); the result is the server's, and
// the record saved holds both passes, though the server sends no move line for the second.
TEST_F(NngsWindowTest, ACountWithoutTerritoryShowsTheServersScoreAndKeepsBothPasses)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    struct Count { const char* komi; const char* field; const char* result; };
    for (const Count count : {Count{nullptr, "W+6.5", "W+6.5"}, Count{"0", "B=W", "0"}}) {
        SCOPED_TRACE(count.field);
        Node root = StartGameWith(bob, 10);
        ASSERT_TRUE(root) << OutputText();
        if (count.komi) {
            Connection()->SendCommand(NngsWide(std::string("komi ") + count.komi), false);
            ASSERT_FALSE(bob.WaitFor("offers a new komi").empty()) << bob.Transcript();
            bob.Send(std::string("komi ") + count.komi);
            ASSERT_FALSE(bob.WaitFor("Set the komi to").empty()) << bob.Transcript();
            // The games list tells the window the komi.
            Connection()->SendCommand(NngsWide("games"), false);
            ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().DisplayBoard().Settings().komi == 0; })) << OutputText();
        }
        const size_t passes = bob.Count("(B): Pass");
        ASSERT_TRUE(m_frame->RunCommand(CommandId::Pass, false));
        ASSERT_TRUE(RunUntil([&] { return bob.Count("(B): Pass") > passes; })) << bob.Transcript();
        bob.Send("pass");
        ASSERT_TRUE(RunUntil([&] { return Connection()->IsScoring() && m_frame->Ui().GetPlayMode() == 2; }))
            << OutputText();
        const std::string expected = std::string("Score: ") + count.field;
        EXPECT_TRUE(RunUntil([&] { return FieldText(CommandId::ScoreField) == expected; }))
            << FieldText(CommandId::ScoreField);

        // Both passes, the opponent's last, and the count on the last of them.
        Node last = Current();
        ASSERT_TRUE(last.Parent());
        EXPECT_EQ(last.GetMove(), MakeMove(PASS_MOVE, WHITE));
        EXPECT_EQ(last.Parent().GetMove(), MakeMove(PASS_MOVE, BLACK));
        EXPECT_FALSE(last.HasChild());

        m_frame->RunCommand(CommandId::ScoringDone, false);
        bob.Send("done");
        ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText() << bob.Transcript();
        WideString result;
        root.GetTextProp(Prop::RE, result);
        EXPECT_EQ(NngsUtf8(result), count.result);
        ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().GetPlayMode() == 0; }));

        // Save Copy As writes the games of the tab: this one ends in both passes.
        const std::string path = m_work + "/counted.sgf";
        m_frame->SetFileDialogRunner([&path](FileDialogRequest& request) {
            request.path = std::u16string(path.begin(), path.end());
            request.filterIndex = 1;
            return true;
        });
        ASSERT_TRUE(m_frame->Ui().SaveFileAs(-1, true));
        std::ifstream saved(path);
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        const std::string ending = std::string("RE[") + count.result + "]";
        const size_t game = text.rfind(ending);
        ASSERT_NE(game, std::string::npos) << text;
        const size_t end = text.find(')', game);
        const std::string moves = text.substr(game, end - game);
        EXPECT_TRUE(moves.find(";B[]") != std::string::npos || moves.find(";B[tt]") != std::string::npos) << moves;
        EXPECT_TRUE(moves.find(";W[]") != std::string::npos || moves.find(";W[tt]") != std::string::npos) << moves;
    }
}

// With the connection open and nothing happening, the window's timer does not poll: it is set
// for the lists' next refresh, and the event loop, waiting on nothing else, makes that refresh
// when it is due.
TEST_F(NngsWindowTest, AnIdleConnectionWakesTheWindowOnlyForItsRefresh)
{
    SetOption(Opt::ServerAutoRefresh, 1);
    ConnectAs("alice");
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsReady() && Connection()->NextAutoRefresh(); })) << OutputText();
    ASSERT_TRUE(RunUntil([&] { return m_frame->IdleTimerRuns() && !m_frame->IdleTimerPolls(); }))
        << "the timer polls while the connection stands idle";
    const auto due = m_frame->IdleTimerDue();
    ASSERT_TRUE(due);
    EXPECT_LE(*due - std::chrono::steady_clock::now(), std::chrono::seconds(1));

    // The loop runs on its own until the refresh has been made and answered.
    const auto requested = *Connection()->NextAutoRefresh();
    const auto refreshed = [&] {
        const auto next = Connection() ? Connection()->NextAutoRefresh() : std::nullopt;
        return next && *next > requested;
    };
    wxEventLoop loop;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    LoopWake wake([&loop] { loop.Exit(); });
    const auto watch = [&](wxIdleEvent& event) {
        event.Skip();
        if (refreshed())
            loop.Exit();
    };
    wxTheApp->Bind(wxEVT_IDLE, watch);
    // Only a fault lets the refresh wait this long.
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(15), [&] { return done; }))
            LoopWake::Poke();
    });
    loop.Run();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    guard.join();
    EXPECT_TRUE(wxTheApp->Unbind(wxEVT_IDLE, watch));
    EXPECT_TRUE(refreshed()) << OutputText();
}

// A game that ended, by the opponent's resignation (told in one box) or by the connection
// closing, is a record: a click at its end beeps and adds no move, and the playing band is
// gone.
TEST_F(NngsWindowTest, AFinishedServerGameTakesNoMoveAndLeavesPlay)
{
    const int playingBand = BandOf(CommandId::Resign);
    ASSERT_GT(playingBand, 0);
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnected" : "resigned");
        NngsUser bob(m_server.Port());
        ASSERT_TRUE(bob.LogIn("bob"));
        ConnectAs("alice");
        Node root = StartGameWith(bob, 10);
        ASSERT_TRUE(root) << OutputText();
        PlayInTurn(bob, {"E5", "C3"});
        ASSERT_TRUE(RunUntil([&] { return m_frame->IsBandShown(playingBand); }));
        if (disconnect) {
            ASSERT_TRUE(m_frame->Ui().SetConnected(false));
            ASSERT_TRUE(RunUntil([&] { return !m_frame->Ui().IsConnected(); }));
        } else {
            const size_t boxes = m_dialogs.size();
            bob.Send("resign");
            ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE); })) << OutputText();
            // One resignation, one box: the user is told once that bob resigned.
            bob.Send("tell alice resigned");
            ASSERT_TRUE(RunUntil([&] { return OutputText().find("bob: resigned") != std::string::npos; })) << OutputText();
            Settle();
            EXPECT_EQ(m_dialogs.size(), boxes + 1) << ::testing::PrintToString(m_dialogs);
        }
        ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().GetPlayMode() == 0 && !m_frame->IsBandShown(playingBand); }))
            << m_frame->Ui().GetPlayMode();
        Node end = Current();
        ASSERT_EQ(end.GetMoveNumber(false, false), 2);
        Click(NngsPoint("G7"));
        Settle();
        EXPECT_FALSE(end.HasChild());
        EXPECT_EQ(Current(), end);
        EXPECT_EQ(m_frame->Ui().DisplayBoard().GetColour(NngsPoint("G7")), EMPTY);
    }
}

// The connection menu's checked server entry, answered Yes to "Disconnect from Go server?",
// disconnects and stays disconnected; the game that was being played stays in the games list
// as adjourned (as the server has it), no longer a live server game.
TEST_F(NngsWindowTest, TheCheckedServerEntryDisconnectsForGood)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    Node root = StartGameWith(bob, 10);
    ASSERT_TRUE(root) << OutputText();
    PlayInTurn(bob, {"E5", "C3"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return !RowText(root, Prop::GN).empty(); }));
    ASSERT_EQ(RowText(root, Prop::GN), "1");

    std::vector<std::string> questions;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog);
        questions.push_back(box ? std::string(box->GetMessage().utf8_str()) : std::string(dialog.GetTitle().utf8_str()));
        return box ? wxID_YES : wxID_OK;
    });
    bool enabled = false, checked = false;
    const int entry = CommandId::FirstServer + m_serverTab->serverEntry;
    m_frame->UpdateUIState();
    m_frame->CommandState(entry, enabled, checked);
    ASSERT_TRUE(checked);
    ASSERT_TRUE(m_frame->RunCommand(entry, false));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Disconnect from Go server?");
    EXPECT_FALSE(Connection()->IsConnected());
    EXPECT_FALSE(Connection()->IsBusy()) << "no new connection is started";
    ASSERT_TRUE(RunUntil([&] { return bob.Saw("has adjourned"); })) << bob.Transcript();
    // The server has seen alice go, and she has not come back.
    bob.Send("who");
    const std::string players = bob.WaitFor("Total Games");
    EXPECT_NE(players.find(" 1 Players"), std::string::npos) << bob.Transcript();
    Settle();
    EXPECT_FALSE(m_frame->Ui().IsConnected());
    EXPECT_FALSE(Connection()->IsBusy());
    EXPECT_EQ(RowText(root, Prop::GN), NngsUtf8(WideString(3286)));
    EXPECT_EQ(GetServerGameNumber(root), -1);
    EXPECT_EQ(m_frame->Ui().GetPlayMode(), 0);
}

// Games one after another on one connection: the navigation band never gives the move number
// of the game before. In play the playing band takes its place from the start; once the game
// has left play, it gives the game's own number.
TEST_F(NngsWindowTest, TheMoveNumberShownIsTheNewGames)
{
    NngsUser bob(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ConnectAs("alice");
    const int band = BandOf(CommandId::CurrentMoveNumber);
    ASSERT_GT(band, 0);
    const std::vector<std::vector<const char*>> games = {{"E5", "C3", "G7"}, {"E5"}};
    for (const std::vector<const char*>& moves : games) {
        SCOPED_TRACE(moves.size());
        Node root = StartGameWith(bob, 10);
        ASSERT_TRUE(root) << OutputText();
        Settle();
        EXPECT_TRUE(!m_frame->IsBandShown(band) || FieldText(CommandId::CurrentMoveNumber) == "0")
            << FieldText(CommandId::CurrentMoveNumber);
        PlayInTurn(bob, moves);
        ASSERT_FALSE(HasFatalFailure());
        bob.Send("resign");
        ASSERT_TRUE(RunUntil([&] { return root.HasProp(Prop::RE) && m_frame->Ui().GetPlayMode() == 0; }))
            << OutputText();
        Settle();
        EXPECT_TRUE(m_frame->IsBandShown(band));
        EXPECT_EQ(FieldText(CommandId::CurrentMoveNumber), std::to_string(moves.size()));
    }
}

// In kibitz mode the output view shows the observed game's kibitz so far, then each new one
// as it arrives.
TEST_F(NngsWindowTest, KibitzModeShowsTheObservedGamesKibitzAsItArrives)
{
    NngsUser bob(m_server.Port()), dave(m_server.Port()), carol(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ASSERT_TRUE(dave.LogIn("dave"));
    ASSERT_TRUE(carol.LogIn("carol"));
    bob.Send("match dave B 9 10 10");
    ASSERT_FALSE(dave.WaitFor("Use <match bob W 9 10 10>").empty()) << dave.Transcript();
    dave.Send("match bob W 9 10 10");
    ASSERT_FALSE(bob.WaitFor("Creating match").empty()) << bob.Transcript();
    bob.Send("E5");
    ASSERT_FALSE(dave.WaitFor("(B): E5").empty()) << dave.Transcript();
    carol.Send("observe 1");
    ASSERT_FALSE(carol.WaitFor("Adding game to observation list").empty()) << carol.Transcript();

    ConnectAs("alice");
    ASSERT_TRUE(RunUntil([&] { return Connection()->FindGameByPlayers(NngsWide("dave"), NngsWide("bob")) > 0; }))
        << OutputText();
    ASSERT_NO_FATAL_FAILURE(ObserveFromTheGamesList(1));
    // The server observes for alice once it answered the observe command: nothing is left to
    // send.
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsReady(); })) << OutputText();
    carol.Send("kibitz nice opening");
    ASSERT_TRUE(RunUntil([&] { return Current().Root().HasProp(Prop::GC); })) << OutputText() << carol.Transcript();
    // Kibitz mode shows what was said before it was chosen, then each new kibitz.
    m_frame->RunCommand(CommandId::Kibitz, false);
    ASSERT_EQ(m_serverTab->inputMode, 2);
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("nice opening") != std::string::npos; })) << OutputText();
    carol.Send("kibitz bold reply");
    ASSERT_TRUE(RunUntil([&] { return OutputText().find("bold reply") != std::string::npos; })) << OutputText();
    const std::string shown = OutputText();
    EXPECT_NE(shown.find("carol"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("nice opening"), shown.rfind("nice opening")) << "shown once: " << shown;
}

// An observed game's clocks show the times of the server's move lines, from its first move
// on, whatever the game's line in the games list said before. When the connection closes they
// stop, and the game's row reads as closed: connected again, with the game going on and
// listed again, the record shown is not the live game and its clocks stay stopped.
TEST_F(NngsWindowTest, AnObservedGamesClocksShowTheServersTimes)
{
    NngsUser bob(m_server.Port()), dave(m_server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ASSERT_TRUE(dave.LogIn("dave"));
    bob.Send("match dave B 9 5 0");
    ASSERT_FALSE(dave.WaitFor("Use <match bob W 9 5 0>").empty()) << dave.Transcript();
    dave.Send("match bob W 9 5 0");
    ASSERT_FALSE(bob.WaitFor("Creating match").empty()) << bob.Transcript();

    ConnectAs("alice");
    ASSERT_TRUE(RunUntil([&] { return Connection()->FindGameByPlayers(NngsWide("dave"), NngsWide("bob")) > 0; }))
        << OutputText();
    ASSERT_NO_FATAL_FAILURE(ObserveFromTheGamesList(1));
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsReady(); })) << OutputText();

    const char* const moves[] = {"E5", "C3", "G7", "C7"};
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(moves[i]);
        const int number = Current().GetMoveNumber(false, false);
        (i % 2 == 0 ? bob : dave).Send(moves[i]);
        ASSERT_TRUE(RunUntil([&] { return Current().GetMoveNumber(false, false) == number + 1; })) << OutputText();
        ASSERT_FALSE(dave.WaitFor(std::string("): ") + moves[i]).empty()) << dave.Transcript();
        Settle();
        const auto [white, black] = HeaderSeconds(dave.Transcript());
        ASSERT_GT(white, 0) << dave.Transcript();
        const std::string whiteField = FieldText(CommandId::WhiteTimeRemaining);
        const std::string blackField = FieldText(CommandId::BlackTimeRemaining);
        EXPECT_NEAR(FieldSeconds(whiteField), white, 2) << whiteField;
        EXPECT_NEAR(FieldSeconds(blackField), black, 2) << blackField;
    }
    ASSERT_EQ(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);

    Node root = Current().Root();
    ASSERT_TRUE(m_frame->Ui().SetConnected(false));
    ASSERT_TRUE(RunUntil([&] { return !m_frame->Ui().IsConnected(); }));
    Settle();
    EXPECT_NE(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
    EXPECT_EQ(Current().Root(), root);
    EXPECT_EQ(RowText(root, Prop::GN), NngsUtf8(WideString(3294)));

    ConnectAs("alice");
    ASSERT_TRUE(RunUntil([&] {
        return Connection()->FindGameByPlayers(NngsWide("dave"), NngsWide("bob")) > 0 && Connection()->IsReady();
    })) << OutputText();
    bob.Send("G3");
    ASSERT_FALSE(dave.WaitFor("(B): G3").empty()) << dave.Transcript();
    Settle();
    EXPECT_EQ(Current().Root(), root);
    EXPECT_FALSE(Connection()->IsObservingGame(Current()));
    EXPECT_NE(m_frame->Ui().Record().Clock().GetState(), GameClock::Running);
}

// The output view shows its newest lines: after lines came while the server window was
// hidden (as it is during a game) and after the window is laid out again.
TEST_F(NngsWindowTest, TheOutputViewShowsItsNewestLinesWhenShownAgainAndLaidOut)
{
    IGSOutputView& view = m_frame->ServerWindow()->View();
    const auto endInView = [&] {
        const wxPoint end = view.PositionToCoords(view.GetLastPosition());
        return end.y >= 0 && end.y <= view.GetClientSize().GetHeight();
    };
    for (int i = 0; i < 300; ++i)
        view.AppendText(NngsWide("line " + std::to_string(i) + "\n"), IGSOutput::Plain);
    Settle();
    ASSERT_TRUE(endInView());
    m_frame->ShowServerWindow(false);
    Settle();
    for (int i = 0; i < 300; ++i)
        view.AppendText(NngsWide("later " + std::to_string(i) + "\n"), IGSOutput::Plain);
    m_frame->ShowServerWindow(true);
    EXPECT_TRUE(RunUntil(endInView)) << view.PositionToCoords(view.GetLastPosition()).y;
    m_frame->LayoutWindows();
    EXPECT_TRUE(RunUntil(endInView)) << view.PositionToCoords(view.GetLastPosition()).y;
}

} // namespace

