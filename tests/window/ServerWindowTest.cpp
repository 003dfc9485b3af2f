// The server window of the main window: its output text in the three styles, and the real
// window connected to the scripted server of the net tests (login, the lines shown, the input
// line, the refresh commands, match requests answered in the idle phase, the close), and the
// server tab's element in Settings.xml.
#include "DialogDriver.h"
#include "IgsTestServer.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"
#include "app/ButtonStates.h"
#include "app/CommandIds.h"
#include "app/GameDialogHandlers.h"
#include "app/window/MainFrame.h"
#include "display/PngFile.h"
#include "display/window/IGSWindow.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "library/PaneIds.h"
#include "records/Property.h"

#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace {

WideString ServerWide(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 65001);
}

class ServerWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        IGSConnection::SetEchoLevel(0);
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            m_dialogs.push_back(std::string(dialog.GetTitle().utf8_str()));
            return m_answer;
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
        ASSERT_NE(m_frame->ServerWindow(), nullptr);
    }

    void TearDown() override
    {
        IGSConnection::SetEchoLevel(0);
        MainWindowTest::TearDown();
    }

    IGSOutputView& Output() { return m_frame->ServerWindow()->View(); }
    std::string OutputText() { return std::string(Output().GetValue().utf8_str()); }

    // Runs the event loop until done holds (at most 10 s, which only a fault reaches).
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
        return true;
    }

    // The colour and weight of the output at position.
    std::pair<wxColour, bool> StyleAt(long position)
    {
        wxTextAttr attr;
        EXPECT_TRUE(Output().GetStyle(position, attr)) << position;
        return {attr.GetTextColour(), attr.GetFont().GetWeight() == wxFONTWEIGHT_BOLD};
    }

    // Points the tab's server entry at the scripted server and connects through the window as
    // guest; the client set-up has been answered when it returns.
    void ConnectAsGuest(bool acceptsMatches)
    {
        m_server.On("guest", "IGS entry on 12/15/26 - 21:30\r\n#> ");
        SetServerEntry(m_serverTab->serverEntry, ServerWide("Scripted"), ServerWide("127.0.0.1"),
                       ServerWide(m_server.PortText()), ServerWide("guest"), WideString(), ServerWide("shift_jis"),
                       WideString(), acceptsMatches);
        ASSERT_TRUE(m_frame->Ui().SetConnected(true));
        ASSERT_TRUE(RunUntil([&] { return m_server.HasLine("user") && Connection() && Connection()->IsReady(); }))
            << OutputText();
    }

    IGSConnection* Connection() { return dynamic_cast<IGSConnection*>(m_frame->Ui().GetServerLink()); }

    // Types text into the server input line and presses Enter.
    void TypeIntoInputLine(const std::string& text)
    {
        auto* input = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Input));
        ASSERT_NE(input, nullptr);
        input->SetValue(wxString::FromUTF8(text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, input->GetId());
        enter.SetEventObject(input);
        input->GetEventHandler()->ProcessEvent(enter);
        EXPECT_TRUE(input->GetValue().empty());
    }

    IgsTestServer m_server;
    ServerGamesTab* m_serverTab = nullptr;
    std::vector<std::string> m_dialogs;
    // The button that the dialogs are closed with.
    int m_answer = wxID_OK;
};

// Dark, red and blue text pixels of a picture, with the mean row of each.
struct InkRows
{
    long dark = 0, red = 0, blue = 0;
    double darkRow = 0, redRow = 0, blueRow = 0;
};

InkRows CountInk(const PixelImage& picture)
{
    InkRows ink;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.At(x, y);
            const int r = PixelRed(p), g = PixelGreen(p), b = PixelBlue(p);
            if (r < 80 && g < 80 && b < 80) {
                ++ink.dark;
                ink.darkRow += y;
            } else if (r > 170 && g < 90 && b < 90) {
                ++ink.red;
                ink.redRow += y;
            } else if (b > 170 && r < 90 && g < 90) {
                ++ink.blue;
                ink.blueRow += y;
            }
        }
    if (ink.dark)
        ink.darkRow /= static_cast<double>(ink.dark);
    if (ink.red)
        ink.redRow /= static_cast<double>(ink.red);
    if (ink.blue)
        ink.blueRow /= static_cast<double>(ink.blue);
    return ink;
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class ServerWindowScreenTest : public ServerWindowTest
{
};

TEST_F(ServerWindowScreenTest, LinesKeepTheirOwnStyleWhateverFollowsThem)
{
    IGSOutputView& view = Output();
    EXPECT_FALSE(view.IsEditable());
    EXPECT_TRUE(view.GetFont().IsFixedWidth());
    const struct
    {
        const char* text;
        int style;
        wxColour colour;
        bool bold;
    } lines[] = {
        {"Login: guest\n", IGSOutput::Plain, *wxBLACK, false},
        {"Connection refused (111)\n", IGSOutput::Error, wxColour(255, 0, 0), true},
        {"who\n", IGSOutput::Sent, wxColour(0, 0, 255), true},
        {"27 Info Name Idle Rank | Info Name Idle Rank\n", IGSOutput::Plain, *wxBLACK, false},
    };
    std::vector<long> starts;
    for (const auto& line : lines) {
        starts.push_back(view.GetLastPosition());
        view.AppendText(ServerWide(line.text), line.style);
    }
    starts.push_back(view.GetLastPosition());
    Settle();
    // Every line, its first and its last character, after all of them were appended.
    for (size_t i = 0; i < std::size(lines); ++i)
        for (long position : {starts[i], starts[i + 1] - 2}) {
            const auto [colour, bold] = StyleAt(position);
            EXPECT_EQ(colour.GetRGB(), lines[i].colour.GetRGB()) << lines[i].text << " at " << position;
            EXPECT_EQ(bold, lines[i].bold) << lines[i].text << " at " << position;
        }
    EXPECT_EQ(OutputText(), std::string(lines[0].text) + lines[1].text + lines[2].text + lines[3].text);

    // On the screen: black text first, then red, then blue, row after row. A copy of this
    // picture is kept as tests/window/data/server-window.png.
    const std::string shot = std::string(MIVOREL_BINARY_DIR) + "/server-window.png";
    InkRows ink;
    std::optional<RealInputLock> raising(std::in_place);  // a raised window takes the keyboard
    for (int attempt = 0; attempt < 20 && (ink.red == 0 || ink.blue == 0 || ink.dark == 0); ++attempt) {
        m_frame->Raise();
        m_frame->ServerWindow()->Refresh();
        m_frame->ServerWindow()->Update();
        PixelImage picture;
        std::string error;
        if (Screenshot(*m_frame->ServerWindow(), shot) && ReadPng(shot, picture, error))
            ink = CountInk(picture);
    }
    raising.reset();
    EXPECT_GT(ink.dark, 0);
    EXPECT_GT(ink.red, 0);
    EXPECT_GT(ink.blue, 0);
    EXPECT_LT(ink.redRow, ink.blueRow);
    EXPECT_GT(ink.redRow, 0);

    // The edit commands reach the text through its pane.
    EXPECT_FALSE(m_frame->Ui().SendEditRequest(PaneId::Output, EditRequest::HasSelection));
    EXPECT_TRUE(m_frame->Ui().SendEditRequest(PaneId::Output, EditRequest::SelectAll));
    EXPECT_TRUE(m_frame->Ui().SendEditRequest(PaneId::Output, EditRequest::HasSelection));
}

// Lines gathered in batches, as the slices of the server's completions append them, reach the
// text in their order and styles when the batch closes; a wait inside a slice (an inner batch)
// shows what was gathered before it; a NUL, with which the toolkit refuses a whole insertion,
// costs no line.
TEST_F(ServerWindowTest, LinesGatheredInABatchKeepTheirOrderAndStyles)
{
    IGSOutputView& view = Output();
    const char16_t withNul[] = u"5 a NUL \0in the line\n";
    const struct
    {
        WideString text;
        int style;
        std::string shown;
        wxColour colour;
        bool bold;
    } lines[] = {
        {ServerWide("9 first\n"), IGSOutput::Plain, "9 first\n", *wxBLACK, false},
        {ServerWide("9 second\n"), IGSOutput::Plain, "9 second\n", *wxBLACK, false},
        {ServerWide("who\n"), IGSOutput::Sent, "who\n", wxColour(0, 0, 255), true},
        {ServerWide("Connection reset (104)\n"), IGSOutput::Error, "Connection reset (104)\n", wxColour(255, 0, 0), true},
        {WideString(withNul, static_cast<int>(std::size(withNul)) - 1), IGSOutput::Plain, "5 a NUL in the line\n",
         *wxBLACK, false},
    };
    std::string expected;
    {
        IGSOutputView::Batch slice(view);
        view.AppendText(lines[0].text, lines[0].style);
        view.AppendText(lines[1].text, lines[1].style);
        {
            IGSOutputView::Batch wait(view);
            view.AppendText(lines[2].text, lines[2].style);
        }
        expected = lines[0].shown + lines[1].shown + lines[2].shown;
        EXPECT_EQ(OutputText(), expected);
        view.AppendText(lines[3].text, lines[3].style);
        view.AppendText(lines[4].text, lines[4].style);
        EXPECT_EQ(OutputText(), expected);
    }
    expected += lines[3].shown + lines[4].shown;
    EXPECT_EQ(OutputText(), expected);
    long start = 0;
    for (const auto& line : lines) {
        const long end = start + static_cast<long>(line.shown.size());
        for (long position : {start, end - 2}) {
            const auto [colour, bold] = StyleAt(position);
            EXPECT_EQ(colour.GetRGB(), line.colour.GetRGB()) << line.shown << " at " << position;
            EXPECT_EQ(bold, line.bold) << line.shown << " at " << position;
        }
        start = end;
    }
}

// A server that floods, whether its lines come one chunk at a time or gathered in one batch:
// the text stays within its bound, the oldest lines go whole, and what stays keeps its style.
TEST_F(ServerWindowTest, AFloodKeepsTheNewestWholeLinesInTheirStyles)
{
    IGSOutputView& view = Output();
    constexpr int kLinesPerChunk = 655, kChunks = 20;
    for (bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "in one batch" : "one chunk at a time");
        view.Clear();
        std::optional<IGSOutputView::Batch> batch;
        if (batched)
            batch.emplace(view);
        int number = 0;
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            std::string text;
            for (int i = 0; i < kLinesPerChunk; ++i, ++number) {
                char line[16];
                std::snprintf(line, sizeof line, "%08d", number);
                text += line + std::string(91, 'x') + "\n";
            }
            view.AppendText(ServerWide(text), chunk % 2 ? IGSOutput::Error : IGSOutput::Plain);
        }
        batch.reset();
        EXPECT_LE(view.GetLastPosition(), IGSOutputView::MaxCharacters);
        EXPECT_GT(view.GetLastPosition(), IGSOutputView::MaxCharacters / 2);
        const std::string first(view.GetLineText(0).utf8_str());
        ASSERT_EQ(first.size(), 99u);
        const int firstNumber = std::stoi(first.substr(0, 8));
        // Every line from the first kept to the last appended, each whole.
        const int kept = view.GetNumberOfLines() - 1;
        EXPECT_EQ(firstNumber + kept, kChunks * kLinesPerChunk);
        EXPECT_EQ(std::string(view.GetLineText(kept - 1).utf8_str()).substr(0, 8), "00013099");
        const bool firstIsError = (firstNumber / kLinesPerChunk) % 2 == 1;
        EXPECT_EQ(StyleAt(0).first.GetRGB(), (firstIsError ? wxColour(255, 0, 0) : *wxBLACK).GetRGB());
        EXPECT_EQ(StyleAt(view.GetLastPosition() - 2).first.GetRGB(), wxColour(255, 0, 0).GetRGB());
    }
}

TEST_F(ServerWindowTest, TheWindowConnectsShowsTheServerAndSendsWhatIsTyped)
{
    ConnectAsGuest(false);
    EXPECT_TRUE(m_frame->Ui().IsConnected());
    EXPECT_TRUE(m_frame->IsServerWindowShown());
    EXPECT_NE(OutputText().find("IGS entry on 12/15/26"), std::string::npos) << OutputText();
    // The login name is shown as sent.
    const long login = static_cast<long>(wxString::FromUTF8(OutputText()).find("guest"));
    ASSERT_GE(login, 0);
    EXPECT_EQ(StyleAt(login).first.GetRGB(), wxColour(0, 0, 255).GetRGB());

    // A line the server sends on its own arrives through the event loop.
    m_server.Send("9 A line from the server, unasked\r\n1 5\r\n");
    EXPECT_TRUE(RunUntil([&] { return OutputText().find("unasked") != std::string::npos; }));

    // The input line sends its text as a command, shown as sent.
    TypeIntoInputLine("who");
    EXPECT_TRUE(RunUntil([&] { return m_server.HasLine("who"); }));
    EXPECT_TRUE(RunUntil([&] { return OutputText().find("who\n") != std::string::npos; })) << OutputText();

    // In chat mode the line is told to the chat partner; Command turns the line back to commands.
    m_serverTab->inputMode = 1;
    m_serverTab->chatPartner = ServerWide("honinbo");
    TypeIntoInputLine("good game");
    EXPECT_TRUE(RunUntil([&] { return m_server.HasLine("tell honinbo good game"); }));
    m_frame->RunCommand(CommandId::Command, false);
    EXPECT_EQ(m_serverTab->inputMode, 3);
    TypeIntoInputLine("uptime");
    EXPECT_TRUE(RunUntil([&] { return m_server.HasLine("uptime"); }));

    // Refresh Players asks for the user list again, Refresh Games and Players for both lists.
    const int games = m_server.CountLine("games"), users = m_server.CountLine("user");
    m_frame->RunCommand(CommandId::RefreshPlayers, false);
    EXPECT_TRUE(RunUntil([&] { return m_server.CountLine("user") == users + 1; }));
    m_frame->RunCommand(CommandId::RefreshGamesAndPlayers, false);
    EXPECT_TRUE(RunUntil([&] { return m_server.CountLine("user") == users + 2; }));
    EXPECT_EQ(m_server.CountLine("games"), games + 1);
    EXPECT_TRUE(m_dialogs.empty());

    // Show Terminal Window hides the server window and shows it again; its tick follows.
    bool enabled = false, checked = false;
    m_frame->CommandState(CommandId::ShowTerminalWindow, enabled, checked);
    EXPECT_TRUE(checked);
    m_frame->RunCommand(CommandId::ShowTerminalWindow, false);
    Settle();
    EXPECT_FALSE(m_frame->IsServerWindowShown());
    m_frame->CommandState(CommandId::ShowTerminalWindow, enabled, checked);
    EXPECT_FALSE(checked);
    m_frame->RunCommand(CommandId::ShowTerminalWindow, false);
    Settle();
    EXPECT_TRUE(m_frame->IsServerWindowShown());

    ASSERT_TRUE(m_frame->Ui().SetConnected(false));
    EXPECT_TRUE(m_server.WaitForClientClose());
    EXPECT_FALSE(m_frame->Ui().IsConnected());
}

// A server that sends short lines as fast as it can, with tells among them: while they are
// read and shown, the program's event loop keeps turning (its timers fire), its idle phase
// shows each tell before the next one comes, what was read but not yet interpreted stays
// within its bound, and the whole flood is shown to its last line.
TEST_F(ServerWindowTest, AFloodingServerLeavesTheEventLoopTurning)
{
    ConnectAsGuest(false);
    constexpr int kLines = 80000, kTellEvery = 4000;
    const std::string last = "9 The flood ends here";
    auto tellText = [](int after) { return "honinbo: tell " + std::to_string(after); };
    std::thread flooder([&] {
        std::string chunk;
        for (int i = 0; i < kLines; ++i) {
            chunk += "9 flood " + std::to_string(i) + "\r\n";
            if (i > 0 && i % kTellEvery == 0)
                chunk += "24 *honinbo*: tell " + std::to_string(i) + "\r\n";
            if (chunk.size() >= 64 * 1024) {
                m_server.Send(chunk);
                chunk.clear();
            }
        }
        m_server.Send(chunk + last + "\r\n1 5\r\n");
    });

    // The program's own event loop runs until the last line is shown; a timer counts the turns
    // it made meanwhile.
    IGSOutputView& view = Output();
    // Among the few lines at the end (a tell shown late may follow it).
    auto lastShown = [&] {
        const int lines = view.GetNumberOfLines();
        for (int line = std::max(0, lines - 4); line < lines; ++line)
            if (std::string(view.GetLineText(line).utf8_str()) == last)
                return true;
        return false;
    };
    bool flooded = false;
    int ticks = 0;
    size_t mostUnparsed = 0;
    wxGUIEventLoop loop;
    wxTimer tick, deadline;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        mostUnparsed = std::max(mostUnparsed, Connection() ? Connection()->UnparsedBytes() : 0);
        if (lastShown()) {
            flooded = true;
            loop.Exit();
            return;
        }
        ++ticks;
    });
    // Reached only when the flood never ends.
    deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    tick.Start(10);
    deadline.StartOnce(120000);
    loop.Run();
    tick.Stop();
    deadline.Stop();
    flooder.join();

    EXPECT_TRUE(flooded);
    EXPECT_GE(ticks, 5);
    EXPECT_GT(mostUnparsed, 0u);
    EXPECT_LE(mostUnparsed, IGSConnection::MaxUnparsedBytes + 1024);
    EXPECT_LE(view.GetLastPosition(), IGSOutputView::MaxCharacters);
    // The idle phase shows the tells among the flood lines shown by then: each one before the
    // flood reached the next, not only once the flood was over. Those told before the oldest
    // line the output view keeps went with the lines around them.
    const std::string shown = OutputText();
    const int oldestKept = std::stoi(shown.substr(shown.find("9 flood ") + 8, 8));
    EXPECT_LT(oldestKept, kLines / 2);
    for (int after = kTellEvery; after < kLines; after += kTellEvery) {
        const size_t told = shown.find("\n" + tellText(after) + "\n");
        if (told == std::string::npos) {
            EXPECT_LE(after, oldestKept) << tellText(after) << " not shown";
            continue;
        }
        const size_t before = shown.rfind("\n9 flood ", told);
        ASSERT_NE(before, std::string::npos);
        const int shownBefore = std::stoi(shown.substr(before + 9, 8));
        EXPECT_GE(shownBefore, after);
        EXPECT_LT(shownBefore, after + kTellEvery) << tellText(after) << " shown only after flood line " << shownBefore;
    }
    // The connection still answers once the flood is over.
    EXPECT_TRUE(Connection() && Connection()->IsConnected());
}

TEST_F(ServerWindowTest, ARefusedConnectionIsShownAsAnErrorLine)
{
    // Without a connection the input line only sets the echo level.
    TypeIntoInputLine("echo2");
    EXPECT_EQ(IGSConnection::EchoLevel(), 2);
    TypeIntoInputLine("echo9");
    EXPECT_EQ(IGSConnection::EchoLevel(), 2);
    EXPECT_TRUE(OutputText().empty());

    const int port = ClosedLoopbackPort();
    SetServerEntry(m_serverTab->serverEntry, ServerWide("Closed"), ServerWide("127.0.0.1"),
                   ServerWide(std::to_string(port)), ServerWide("guest"), WideString(), ServerWide("shift_jis"),
                   WideString(), false);
    m_frame->Ui().SetConnected(true);
    EXPECT_TRUE(RunUntil([&] { return !OutputText().empty() && Connection() && !Connection()->IsBusy(); }));
    EXPECT_FALSE(m_frame->Ui().IsConnected());
    ASSERT_FALSE(OutputText().empty());
    EXPECT_EQ(StyleAt(0).first.GetRGB(), wxColour(255, 0, 0).GetRGB()) << OutputText();
}

// The idle phase answers a match request itself when the tab accepts matches: after the
// requester's statistics arrived (the wait pumps the connection's completions), by the seconds
// each overtime stone gets; a player on the ignore list is declined.
TEST_F(ServerWindowTest, TheIdlePhaseAnswersMatchRequestsOfATabThatAcceptsThem)
{
    ConnectAsGuest(true);
    m_serverTab->AddIgnored(ServerWide("mallory"));
    const struct
    {
        const char* request;
        const char* answer;
    } cases[] = {
        {"9 Use <match bob B 19 1 10> or <decline bob> to respond.", "match bob B 19 1 10"},
        {"9 Use <match carol B 19 1 8> or <decline carol> to respond.", "decline carol"},
        {"9 Use <match mallory W 19 1 10> or <decline mallory> to respond.", "decline mallory"},
    };
    for (const auto& test : cases) {
        std::string name = std::string(test.answer).substr(std::string(test.answer).find(' ') + 1);
        name = name.substr(0, name.find(' '));
        m_server.On("stats " + name, "9 Player:      " + name + "\r\n9 Rating:      3k\r\n1 5\r\n");
        m_server.Send(std::string(test.request) + "\r\n1 5\r\n");
        EXPECT_TRUE(RunUntil([&] { return m_server.HasLine(test.answer); })) << test.request;
        EXPECT_TRUE(m_server.HasLine("stats " + name));
    }
    EXPECT_FALSE(m_server.HasLine("match carol"));
    EXPECT_FALSE(m_server.HasLine("match mallory"));
    EXPECT_TRUE(m_dialogs.empty());
    m_frame->Ui().SetConnected(false);
}

// A tab that does not accept requests itself asks the user with the match-request dialog: OK
// accepts (the requester becomes the chat partner), Cancel declines.
TEST_F(ServerWindowTest, TheMatchRequestDialogAnswersARequestTheTabDoesNotAcceptItself)
{
    ConnectAsGuest(false);
    const struct
    {
        const char* name;
        int button;
        const char* answer;
    } cases[] = {
        {"bob", wxID_OK, "match bob B 19 1 10"},
        {"carol", wxID_CANCEL, "decline carol"},
    };
    for (const auto& test : cases) {
        const std::string name = test.name;
        m_answer = test.button;
        m_dialogs.clear();
        m_server.On("stats " + name, "9 Player:      " + name + "\r\n9 Rating:      3k\r\n1 5\r\n");
        m_server.Send("9 Use <match " + name + " B 19 1 10> or <decline " + name + "> to respond.\r\n1 5\r\n");
        EXPECT_TRUE(RunUntil([&] { return m_server.HasLine(test.answer); })) << name;
        EXPECT_EQ(m_dialogs.size(), 1u) << name;
    }
    EXPECT_FALSE(m_server.HasLine("decline bob"));
    EXPECT_FALSE(m_server.HasLine("match carol"));
    EXPECT_TRUE(m_serverTab->chatPartner == ServerWide("bob"));
    EXPECT_EQ(m_serverTab->inputMode, 1);
    m_frame->Ui().SetConnected(false);
}

// The opponent's requests to adjourn and to undo are asked in the idle phase, and the answer
// goes to the server.
TEST_F(ServerWindowTest, TheAnswerToTheServersQuestionGoesToTheServer)
{
    ConnectAsGuest(false);
    const struct
    {
        const char* request;
        int button;
        const char* answer;
    } cases[] = {
        {"48 Game 5: bob requests an adjournment", wxID_YES, "adjourn"},
        {"48 Game 5: bob requests an adjournment", wxID_NO, "decline adjourn"},
        {"24 *SYSTEM*: bob requests undo.", wxID_YES, "undo"},
        {"24 *SYSTEM*: bob requests undo.", wxID_NO, "noundo"},
    };
    for (const auto& test : cases) {
        // The game goes on after each answer.
        m_server.On(test.answer, "1 6\r\n");
        m_answer = test.button;
        m_dialogs.clear();
        // Prompt 6: the user plays a game.
        m_server.Send("1 6\r\n" + std::string(test.request) + "\r\n1 6\r\n");
        EXPECT_TRUE(RunUntil([&] { return m_server.HasLine(test.answer); })) << test.request;
        EXPECT_EQ(m_dialogs.size(), 1u) << test.request;
    }
    m_frame->Ui().SetConnected(false);
}

// The server marks the dead stones itself while its prompt says it scores: the territory
// buttons of a scored game are hidden then, whichever tab is current.
TEST_F(ServerWindowTest, TheTerritoryButtonsHideWhileTheServerScores)
{
    ConnectAsGuest(false);
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("scored.sgf", "(;GM[1]SZ[9];B[cc];W[gg])"), 0));
    m_frame->Ui().Record().SetTerritoryMode(true);
    ASSERT_EQ(m_frame->Ui().GetPlayMode(), 2);
    const auto shownNow = [&](int id) {
        bool shown = false;
        EXPECT_TRUE(GetModeButtonShown(m_frame->Ui(), id, shown)) << id;
        return shown;
    };
    const int buttons[] = {CommandId::MarkEnclosedTerritory, CommandId::MarkBlackTerritory,
                           CommandId::MarkWhiteTerritory};
    for (const char* prompt : {"1 5", "1 7", "1 6", "1 7", "1 5"}) {
        m_server.Send(std::string(prompt) + "\r\n");
        const int state = prompt[2] - '0';
        ASSERT_TRUE(RunUntil([&] { return Connection()->PromptState() == state; })) << prompt;
        for (int id : buttons)
            EXPECT_EQ(shownNow(id), state != IGSConnection::Scoring) << prompt << " " << id;
    }
    m_frame->Ui().Record().SetTerritoryMode(false);
    m_frame->Ui().SetConnected(false);
}

TEST_F(ServerWindowTest, TheServersGamesFillTheGamesListAndAnObservedGameOpensOnTheBoard)
{
    ConnectAsGuest(false);
    auto* list = dynamic_cast<wxListCtrl*>(m_frame->PaneWindow(Pane::Games));
    ASSERT_NE(list, nullptr);
    m_server.Send("7 [##]  white name [ rk ]      black name [ rk ] (Move size H Komi BY FR) (###)\r\n"
                  "7 [ 5]       alice [ 3k*] vs.         bob [ 2k*] (  3   19  0  6.5 10  I) (  3)\r\n"
                  "7 [ 7]        dave [ 1d ] vs.        erin [ NR ] (  0   19  0  0.5 10  F) (  0)\r\n"
                  "1 5\r\n");
    ASSERT_TRUE(RunUntil([&] { return list->GetItemCount() == 2; })) << list->GetItemCount();
    GamesArray& games = m_serverTab->Games().Games();
    int row = -1;
    for (int i = 0; i < games.ShownCount(); ++i)
        if (GetServerGameNumber(games.At(i).Root()) == 5)
            row = i;
    ASSERT_GE(row, 0);
    const Node root = games.At(row).Root();

    // Observe Game on the selected row asks for the moves and observes; the answer puts the
    // game on the board at its last move.
    m_server.On("moves 5", "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                           "15   0(B): Q16\r\n15   1(W): D4\r\n15   2(B): C16\r\n1 8\r\n");
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_frame->RunCommand(CommandId::ObserveGame, false);
    EXPECT_TRUE(RunUntil([&] { return m_server.HasLine("observe 5"); }));
    ASSERT_TRUE(RunUntil([&] {
        Node current = m_frame->Ui().GetCurrentGame();
        return current && current.Root() == root && current.GetMoveNumber(false, false) == 3;
    })) << OutputText();
    EXPECT_TRUE(Connection()->IsObservingGame(root));
    EXPECT_TRUE(root.HasProp(Prop::CH));
    // Nothing is played in a game only observed.
    for (const int id : {CommandId::Pass, CommandId::Resign, CommandId::Adjourn}) {
        bool enabled = true, checked = false;
        m_frame->CommandState(id, enabled, checked);
        EXPECT_FALSE(enabled) << id;
    }
    EXPECT_TRUE(m_dialogs.empty());

    ASSERT_TRUE(m_frame->Ui().SetConnected(false));
    EXPECT_TRUE(m_server.WaitForClientClose());
    // The observed game stays in the list; the other one has left it.
    EXPECT_TRUE(RunUntil([&] { return list->GetItemCount() == 1; })) << list->GetItemCount();
}

TEST_F(ServerWindowTest, SettingsXmlKeepsTheServerElementOfTheServerTab)
{
    m_serverTab->serverEntry = 3;
    m_frame->Close();
    m_frame = nullptr;
    Settle();
    const std::string path = MainFrame::SettingsPath();
    ASSERT_TRUE(std::filesystem::exists(path));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("<server active=\"3\""), std::string::npos) << text.str();
    const std::string command = "xmllint --noout '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);

    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    auto* server = dynamic_cast<ServerGamesTab*>(m_frame->Tabs().Tab(m_frame->Tabs().FindTabOfKind(TabKind::Server)));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->serverEntry, 3);
}

TEST_F(ServerWindowTest, TimeLeftOnAServerGameGivesTheOpponentMinutesOnlyWhilePlaying)
{
    ConnectAsGuest(false);
    m_dialogs.clear();
    ASSERT_TRUE(m_frame->RunCommand(CommandId::TimeLeft, false));
    EXPECT_TRUE(m_dialogs.empty()) << "not playing: no dialog";

    m_server.Send("1 6\r\n");
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsPlaying(); }));
    const int stored = GetOption(Opt::ServerAddTime);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ASSERT_TRUE(RunUntil([&] { return Connection()->IsPlaying(); }));
        constexpr int kMinutes = 2062;
        DialogDriver driver;
        driver.Type(kMinutes, "0").Click(1).Type(kMinutes, "1001").Click(1).Type(kMinutes, "5").Click(ok ? 1 : 2);
        std::vector<std::string> messages;
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            if (dialog.GetTitle() == "Add Time")
                return driver.Run(dialog);
            auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog);
            messages.push_back(box ? box->GetMessage().utf8_string() : dialog.GetTitle().utf8_string());
            return static_cast<int>(wxID_OK);
        });
        ASSERT_TRUE(m_frame->RunCommand(CommandId::TimeLeft, false));
        Settle();
        EXPECT_TRUE(driver.Problems().empty());
        EXPECT_FALSE(driver.LeftOpen());
        ASSERT_EQ(messages.size(), 2u) << "0 and 1001 minutes are refused";
        for (const std::string& message : messages)
            EXPECT_NE(message.find("1000"), std::string::npos) << message;
        if (ok) {
            EXPECT_TRUE(RunUntil([&] { return m_server.HasLine("addtime 5"); }));
            EXPECT_EQ(GetOption(Opt::ServerAddTime), 5);
        } else {
            EXPECT_EQ(GetOption(Opt::ServerAddTime), stored) << "Cancel stores nothing";
        }
    }
    EXPECT_EQ(m_server.CountLine("addtime 5"), 1) << "Cancel sends nothing";

    // Less than a minute is never sent, whatever the dialog gives back.
    m_server.Send("1 6\r\n");
    ASSERT_TRUE(RunUntil([&] { return Connection()->IsPlaying(); }));
    for (const int minutes : {0, -5}) {
        m_frame->Ui().SetDialogScript([minutes](DialogData& data) {
            auto* add = DialogDataAs<AddTimeDialogData>(data);
            if (!add)
                return static_cast<int>(DialogAnswer::Cancel);
            add->minutes = minutes;
            return static_cast<int>(DialogAnswer::Ok);
        });
        ASSERT_TRUE(m_frame->RunCommand(CommandId::TimeLeft, false));
    }
    m_frame->Ui().SetDialogScript(nullptr);
    // The server has read every line sent before this one.
    Connection()->SendCommand(WideString(u"who"), false);
    ASSERT_TRUE(RunUntil([&] { return m_server.HasLine("who"); }));
    EXPECT_FALSE(m_server.HasLine("addtime 0"));
    EXPECT_FALSE(m_server.HasLine("addtime -5"));
    EXPECT_FALSE(m_server.HasLine("addtime 1001"));
    m_frame->Ui().SetConnected(false);
}

// A server that sends a move the board cannot take in the user's game (off the board, or onto
// a stone): the user is told which, the game keeps its moves, the game leaves play instead of
// waiting for ever for a move that never comes, and the game's later move lines change
// nothing. A move onto a stone is found whatever the board shows meanwhile: the user looking
// at the start of the game, or a stone that an earlier line of the same answer placed.
struct BadServerMove
{
    const char* name;
    // The answer's move lines after its header; the last cannot be played.
    const char* lines;
    // How the last line names its point.
    const char* move;
    const char* told;
    // The user looks at the start of the game when the answer comes.
    bool lookingBack;
    // The moves the game keeps.
    int kept;
};

void PrintTo(const BadServerMove& bad, std::ostream* out) { *out << bad.name; }

class ServerBadMoveTest : public ServerWindowTest, public testing::WithParamInterface<BadServerMove>
{
};

TEST_P(ServerBadMoveTest, IsToldAndTheGameLeavesPlay)
{
    const BadServerMove& bad = GetParam();
    ConnectAsGuest(false);
    std::vector<std::string> messages;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog);
        messages.push_back(box ? box->GetMessage().utf8_string() : dialog.GetTitle().utf8_string());
        return static_cast<int>(wxID_OK);
    });
    const std::string header = "15 Game 5 I: bob (0 600 -1) vs guest (0 600 -1)\r\n";
    m_server.On("game 5", "7 [ 5]         bob [ NR ] vs.       guest [ NR ] (  0    9  0  6.5 10  I) (  0)\r\n1 6\r\n");
    m_server.On("moves 5", header + "1 6\r\n");
    m_server.Send("9 Creating match [5] with bob.\r\n1 6\r\n" + header + "1 6\r\n");
    Node root;
    ASSERT_TRUE(RunUntil([&] {
        Node current = m_frame->Ui().GetCurrentGame();
        root = current ? current.Root() : Node();
        return root && Connection()->IsPlayingGame(root) && root.GetIntProp(Prop::SZ) == 9
               && m_frame->Ui().GetPlayMode() == 1;
    })) << OutputText();
    m_server.Send(header + "15   0(B): D4\r\n1 6\r\n");
    ASSERT_TRUE(RunUntil([&] { return m_frame->Ui().GetCurrentGame().GetMoveNumber(false, false) == 1; }));
    const int d4 = MovePoint(m_frame->Ui().GetCurrentGame().GetMove());
    ASSERT_TRUE(IsOnBoardOfSize(d4, 9));
    if (bad.lookingBack) {
        ASSERT_TRUE(m_frame->RunCommand(CommandId::StartOfGame, false));
        ASSERT_EQ(m_frame->Ui().GetCurrentGame(), root);
    }
    const auto movesKept = [&] {
        int moves = 0;
        for (Node node = root.FirstChild(); node; node = node.FirstChild())
            ++moves;
        return moves;
    };

    m_server.Send(header + bad.lines + "1 6\r\n");
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); })) << OutputText();
    EXPECT_NE(messages[0].find(bad.told), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(std::string("5 (") + bad.move + ")"), std::string::npos) << messages[0];
    EXPECT_TRUE(RunUntil([&] { return m_frame->Ui().GetPlayMode() == 0; }));
    EXPECT_FALSE(Connection()->IsPlayingGame(root));
    EXPECT_EQ(movesKept(), bad.kept);
    if (!bad.lookingBack) {
        EXPECT_EQ(m_frame->Ui().Record().GetBoard().GetColour(d4), BLACK);
    }
    m_server.Send(header + "15   1(W): E5\r\n15   2(B): F6\r\n1 6\r\n");
    Connection()->SendCommand(WideString(u"who"), false);
    ASSERT_TRUE(RunUntil([&] { return m_server.HasLine("who") && Connection()->IsReady(); }));
    Settle();
    EXPECT_EQ(movesKept(), bad.kept) << "a game given up takes no more moves";
    EXPECT_EQ(messages.size(), 1u);
    m_frame->Ui().SetConnected(false);
}

INSTANTIATE_TEST_SUITE_P(Moves, ServerBadMoveTest,
                         testing::Values(BadServerMove{"OffTheBoard", "15   1(W): Z9\r\n", "Z9", "off the board", false, 1},
                                         BadServerMove{"OntoAStone", "15   1(W): D4\r\n", "D4", "occupied point", false, 1},
                                         BadServerMove{"OntoAStoneWhileLookingBack", "15   1(W): D4\r\n", "D4",
                                                       "occupied point", true, 1},
                                         BadServerMove{"OntoAStoneOfTheSameAnswer",
                                                       "15   1(W): C3\r\n15   2(B): C3\r\n", "C3", "occupied point",
                                                       false, 2}),
                         [](const testing::TestParamInfo<BadServerMove>& info) { return std::string(info.param.name); });

} // namespace
