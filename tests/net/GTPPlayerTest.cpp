// The GTP player against the scripted engine: what a new game, moves, take-backs, handicap
// and the clock send; the engine's own moves not echoed; errors at start and during a game;
// a genmove that never ends abandoned; messages through the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "GameTestSupport.h"
#include "WorkerTestPlayers.h"
#include "net/GTPPlayer.h"

namespace {

// Each script line pairs a GTP command with the answer the engine gives it, as in "genmove: ok
// D4". A test loads a game, seats the engine, starts the clock and then compares the log of
// received commands with the list it expects.
class GTPPlayerTest : public GameTest
{
protected:
    // Seats the engine of entry 1 (named "Scripted") on slot, running script.
    void SeatScripted(int slot, const std::string& script)
    {
        SetScriptedEntry("Scripted", script);
        Seat(slot, "Scripted");
    }
    void Seat(int slot, const std::string& name)
    {
        // The factory is needed only while the player is made, so a local one will do. The player
        // is found by the entry's name, so the entry must be set before this call.
        GTPPlayerFactory factory;
        Contest().SetPlayer(slot, factory.CreatePlayer(Board(), &Contest(), slot, GTPPlayer::Kind, Wide(name), nullptr));
    }
    // The logged commands after the engine's start-up ("name", "version").
    std::vector<std::string> GameCommands()
    {
        // The start-up commands are filtered out so that the expected lists hold only what the
        // game itself causes. The log file is not emptied here, so a test with several cases
        // removes it between them.
        std::vector<std::string> log = LoggedCommands();
        std::erase_if(log, [](const std::string& c) { return c == "name" || c == "version"; });
        return log;
    }
    // Waits for one result and applies it. True means that a move was really played: a wait that
    // runs out, a refused result and a result without a move all give false.
    bool ApplyOne()
    {
        if (!WaitFor([&] { return Contest().PollResults(); }))
            return false;
        bool moved = false, attention = false;
        int move = 0;
        return Contest().ApplyResult(moved, attention, move) && moved;
    }
};

TEST(GTPVertexTest, RepliesAreReadAsGoCoordinatesInAnyCase)
{
    const std::pair<const char*, int> cases[] = {
        {"D4", MakePoint(4, 16)}, {"d4", MakePoint(4, 16)}, {" T19 ", MakePoint(19, 1)}, {"J1", MakePoint(9, 19)},
        {"pass", PASS_MOVE},      {"PASS", PASS_MOVE},      {"Resign", RESIGN_MOVE},   {"pa", NO_MOVE},
        {"dd", NO_MOVE},          {"D4 D5", NO_MOVE},        {"U1", NO_MOVE},
        {"", NO_MOVE},            {"D20", NO_MOVE},
    };
    for (const auto& [text, point] : cases)
        EXPECT_EQ(GTPPlayer::ReadVertex(text, 19), point) << text;
    EXPECT_EQ(GTPPlayer::ReadVertex("J9", 9), MakePoint(9, 1));
    EXPECT_EQ(GTPPlayer::ReadVertex("K9", 9), NO_MOVE);
}

// The engine says yes to every known_command, so games using this script also get the optional
// handicap and time commands.
const char* const Answers = "name: ok Scripted\nversion: ok 1.0\nknown_command: ok true\ngenmove: ok D4\n";

// The time commands are always asked about, but they are sent only when the game has a time limit.
// In the third game OP[30] and OM[5] become the second and third numbers of "time_settings 1800 30
// 5", and a game without KM sends komi 0.0.
TEST_F(GTPPlayerTest, NewGameSendsSizeClearBoardKomiAndTheClock)
{
    struct Case
    {
        const char* game;
        std::vector<std::string> expected;
    } cases[] = {
        {"(;SZ[19]KM[6.5])",
         {"boardsize 19", "clear_board", "komi 6.5", "known_command time_settings", "known_command time_left",
          "genmove B"}},
        {"(;SZ[9]KM[-2]BL[1800]WL[1800])",
         {"boardsize 9", "clear_board", "komi -2.0", "known_command time_settings", "known_command time_left",
          "time_settings 1800 0 0", "time_left B 1800 0", "genmove B"}},
        {"(;SZ[13]BL[1800]WL[1800]OM[5]OP[30])",
         {"boardsize 13", "clear_board", "komi 0.0", "known_command time_settings", "known_command time_left",
          "time_settings 1800 30 5", "time_left B 1800 0", "genmove B"}},
    };
    for (const Case& c : cases)
    {
        // The log would otherwise still hold the commands of the case before, and the comparison
        // with the expected list would fail.
        std::filesystem::remove(LogPath());
        Load(c.game);
        SeatScripted(BLACK, Answers);
        Contest().RunClock(true);
        ASSERT_TRUE(ApplyOne()) << c.game;
        EXPECT_EQ(GameCommands(), c.expected) << c.game;
        // The engine's answer is played, and its own name and version name the player.
        EXPECT_EQ(MovePoint(Contest().GetCurrentMove()), GoPoint("D4", Board().Size())) << c.game;
        WideString name;
        Contest().GetPlayer(BLACK)->GetName(name);
        EXPECT_EQ(U8(name), "Scripted 1.0") << c.game;
        Contest().StopClock();
        Contest().RemovePlayer(BLACK);
    }
    // Checked once after the loop: none of the three games may have queued a message for the user.
    EXPECT_TRUE(TakeMessages().empty());
}

// White is seated because PL[W] gives White the first move. The four AB stones reach the engine
// through "fixed_handicap 4" alone; a "play b" line for any of them would make the lists differ.
TEST_F(GTPPlayerTest, HandicapIsPlacedByTheEngineNotPlayed)
{
    Load("(;SZ[9]HA[4]RU[Japanese]AB[cc][gc][cg][gg]PL[W])");
    SeatScripted(WHITE, Answers);
    Contest().RunClock(true);
    ASSERT_TRUE(ApplyOne());
    EXPECT_EQ(GameCommands(),
              (std::vector<std::string>{"boardsize 9", "clear_board", "komi 0.0", "known_command fixed_handicap",
                                        "fixed_handicap 4", "known_command time_settings",
                                        "known_command time_left", "genmove W"}));
}

// The script has no answer for known_command, so the engine does not confirm fixed_handicap and
// the stones are sent one by one: cc is column 3, row 3 from the top, thus C7, and gg becomes G3.
// As time_settings is not confirmed either, time_left is not even asked about.
TEST_F(GTPPlayerTest, HandicapStonesArePlayedToAnEngineWithoutFixedHandicap)
{
    Load("(;SZ[9]HA[2]RU[Japanese]AB[cc][gg]PL[W])");
    SeatScripted(WHITE, "genmove: ok D4\n");
    Contest().RunClock(true);
    ASSERT_TRUE(ApplyOne());
    EXPECT_EQ(GameCommands(), (std::vector<std::string>{"boardsize 9", "clear_board", "komi 0.0",
                                                         "known_command fixed_handicap", "known_command time_settings",
                                                         "play b C7", "play b G3", "genmove W"}));
}

// The three genmove answers are used in order: D4 is played, the resignation ends the game, and C3
// answers a hint. At the end the engine holds D4, E5 and C3 while the game has gone back to D4,
// hence exactly two undos.
TEST_F(GTPPlayerTest, TheEnginesMoveIsNotEchoedAndAMoveNotPlayedIsTakenBack)
{
    Load("(;SZ[9])");
    SeatScripted(BLACK, "genmove: ok D4\ngenmove: ok resign\ngenmove: ok C3\n");
    // The game plays the engine's move: nothing is sent for it.
    Contest().RunClock(true);
    ASSERT_TRUE(ApplyOne());
    bool over = false;
    ASSERT_TRUE(Contest().PlayMove(GoPoint("E5", 9), WHITE, false, false, nullptr, &over));
    // A resignation is played as such and ends the game.
    ASSERT_TRUE(ApplyOne());
    EXPECT_EQ(MovePoint(Contest().GetCurrentMove()), RESIGN_MOVE);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);

    // The resignation is taken back in the game: nothing to take back on the engine. A hint
    // that the game does not play is taken back with the game's next take-back.
    Contest().GoToNode(Contest().GetCurrentNode().Parent());
    Contest().RequestMove(BLACK, 1000, false, true);
    // The result is polled but never applied, so C3 stands on the engine's board and not in the
    // game.
    ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); }));
    Contest().GoToNode(Contest().GetCurrentNode().Parent());
    Contest().RequestMove(BLACK, 1000, false, true);
    // Only the arrival of the command matters, so the test waits for the log and not for an
    // answer. The engine sits in Black's slot, but after D4 it is White's turn and the colour sent
    // follows the position.
    ASSERT_TRUE(WaitForLogged("genmove W"));
    EXPECT_EQ(GameCommands(), (std::vector<std::string>{"boardsize 9", "clear_board", "komi 0.0",
                                                         "known_command time_settings", "genmove B", "play w E5",
                                                         "genmove B", "genmove B", "undo", "undo", "genmove W"}));
}

// A refused command does not stop the game: after "play b E5" is refused the engine is still asked
// for its move, and C3 is played. Going back to the position after E5 then requires an undo, which
// is refused as well.
TEST_F(GTPPlayerTest, AMoveTheEngineRefusesIsShownThroughTheQueue)
{
    Load("(;SZ[9])");
    SeatScripted(WHITE, "play: err illegal move\nundo: err cannot undo\ngenmove: ok C3\n");
    Contest().RunClock(true);
    bool over = false;
    ASSERT_TRUE(Contest().PlayMove(GoPoint("E5", 9), BLACK, false, false, nullptr, &over));
    ASSERT_TRUE(ApplyOne());
    Contest().StopClock();
    // Taking back the engine's move: its undo is refused too.
    Contest().GoToNode(Contest().GetCurrentNode().Parent());
    Contest().RequestMove(WHITE, 1000, false, true);
    ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); }));
    // The messages are taken after the second result has come in, so both refusals are queued by
    // then, oldest first: 538 for the move, 539 for the undo.
    const std::vector<PendingError> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, 538);
    EXPECT_EQ(U8(messages[0].text), "play b E5 (illegal move)");
    EXPECT_EQ(messages[1].id, 539);
    EXPECT_EQ(messages[1].level, PendingError::Error);
}

TEST_F(GTPPlayerTest, AReplyThatCannotBePlayedIsShownOnceAndNothingIsPlayed)
{
    // White to play on 9 x 9 with a Black stone on E5. The engine's answer as the script
    // gives it, and as the message quotes it: success replies that name no playable point, an
    // error reply, a reply without a status line, and one to a command never sent (its id)
    // before the real answer.
    struct Reply
    {
        const char* script;
        const char* reply;
    };
    // On 9 x 9, K is the tenth column, D10 lies above the top row, "ee" is SGF notation and E5 is
    // occupied. The doubled backslashes keep each raw answer on a single script line. In the last
    // case the unexpected reply is the one quoted, and the D4 behind it is not played.
    const Reply cases[] = {{"ok garbage", "garbage"}, {"ok K9", "K9"}, {"ok D10", "D10"}, {"ok ee", "ee"},
                           {"ok E5", "E5"}, {"err cannot play", "? cannot play"},
                           {"raw hello there\\n\\n", "hello there"},
                           {"raw =77 A1\\n\\n; ok D4", "=77 A1"}};
    for (const Reply& c : cases)
    {
        const char* const reply = c.reply;
        std::filesystem::remove(LogPath());
        Load("(;SZ[9]AB[ee]PL[W])");
        SeatScripted(WHITE, std::string("name: ok Scripted\nversion: ok 1.0\ngenmove: ") + c.script + "\n");
        Contest().RunClock(true);
        ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); })) << reply;
        bool moved = false, attention = false;
        int move = 0;
        // A false return together with attention set tells the caller that the result was used up
        // without a move and that the user has to look at the game.
        EXPECT_FALSE(Contest().ApplyResult(moved, attention, move)) << reply;
        EXPECT_FALSE(moved) << reply;
        EXPECT_EQ(move, NO_MOVE) << reply;
        EXPECT_TRUE(attention) << reply;
        EXPECT_FALSE(Contest().GetCurrentNode().FirstChild()) << reply << ": no move was added";
        EXPECT_NE(Contest().Clock().GetState(), GameClock::Running) << reply << ": the game waits";
        // One message for the user, and no failure report beside it.
        const std::vector<PendingError> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << reply;
        EXPECT_EQ(messages[0].id, 5960) << reply;
        EXPECT_EQ(messages[0].level, PendingError::Error) << reply;
        EXPECT_EQ(U8(messages[0].text), std::string("Scripted 1.0: \"") + reply + "\"") << reply;
        Contest().RemovePlayer(WHITE);
    }
}

// One engine entry that fails at start, with the error code the player must set. Only the engine
// that never answers shortens the time-out, to 200 ms; the other cases keep the default.
struct StartCase
{
    const char* what;
    std::string path;
    std::string script;
    int code;
    int timeoutMs = 5000;
};

TEST_F(GTPPlayerTest, EnginesThatFailAtStartAreReportedAndLeaveNoProcess)
{
    const std::string notExecutable = TempPath("plain-file");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // any case tries to start the file as a program.
    std::ofstream(notExecutable) << "text";
    const StartCase cases[] = {
        {"missing program", "/nonexistent/engine", "", GTPPlayer::EngineNotFound},
        {"not executable", notExecutable, "", GTPPlayer::EngineNotFound},
        {"exits at once", SCRIPTED_GTP_ENGINE, "name: exit\n", GTPPlayer::EngineSetupError},
        {"refuses name", SCRIPTED_GTP_ENGINE, "name: err no\n", GTPPlayer::EngineSetupError},
        {"never answers", SCRIPTED_GTP_ENGINE, "name: hang\n", GTPPlayer::CommunicationError, 200},
    };
    for (const StartCase& c : cases)
    {
        SgfOptionScope timeout(Opt::GTPTimeout, c.timeoutMs);
        // The entry is called "Broken" but seated as "broken": the error text checked below must
        // show the entry's own spelling, not the one the player was asked for.
        SetEntry(1, "Broken", c.path, ScriptedEngine(c.script));
        Load("(;SZ[9])");
        Seat(BLACK, "broken");
        Contest().RunClock(true);
        // No move is applied, because PlayOut leaves its loop as soon as a player's error code is
        // taken.
        EXPECT_EQ(PlayOut(5), 0) << c.what;
        EXPECT_EQ(playerErrors, std::vector<int>{c.code}) << c.what;
        WideString text;
        Contest().GetPlayer(BLACK)->GetErrorText(c.code, text);
        // The text begins with the message numbered 3059 plus the code, followed by the engine's
        // name, indented between blank lines.
        EXPECT_TRUE(text.StartsWith(WideString(3059 + c.code).Data())) << c.what;
        EXPECT_TRUE(text.Contains(u"\n\n      Broken\n\n")) << c.what;
        const auto before = std::chrono::steady_clock::now();
        // Removal is timed because it must not wait for an engine that hangs, and afterwards no
        // child may be left, not even an unreaped one.
        Contest().RemovePlayer(BLACK);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << c.what;
        EXPECT_TRUE(NoChildProcessLeft()) << c.what;
        // PlayOut only adds to this list and stops while it holds anything, so a leftover code
        // would end the next case before its engine was tried.
        playerErrors.clear();
        Contest().StopClock();
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// No entry has the name asked for, so the player falls back to entry 0, whose setting is
// overwritten here with text that is not a complete entry.
TEST_F(GTPPlayerTest, AnEntryThatCannotBeReadIsASetUpError)
{
    SetStringOption(Opt::GTPEngine0, Wide("Only a name"));
    Load("(;SZ[9])");
    Seat(BLACK, "no such engine");
    Contest().RunClock(true);
    PlayOut(5);
    EXPECT_EQ(playerErrors, std::vector<int>{GTPPlayer::EngineSetupError});
    Contest().RemovePlayer(BLACK);
}

// The engine gets through its start and exits at the first genmove, so the code is
// CommunicationError; an exit during the "name" command counts as EngineSetupError instead.
TEST_F(GTPPlayerTest, AnEngineThatDiesInTheGameIsReportedAndRemoved)
{
    Load("(;SZ[9])");
    SeatScripted(BLACK, "genmove: exit\n");
    Contest().RunClock(true);
    EXPECT_EQ(PlayOut(5), 0);
    EXPECT_EQ(playerErrors, std::vector<int>{GTPPlayer::CommunicationError});
    Contest().RemovePlayer(BLACK);
    EXPECT_TRUE(NoChildProcessLeft());
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(GTPPlayerTest, AGenmoveThatNeverEndsIsAbandonedWhenTheGameStops)
{
    Load("(;SZ[9])");
    SeatScripted(BLACK, "genmove: hang\n");
    Contest().RunClock(true);
    // Once the command is in the log the engine has reached its hang, so StopClock really meets a
    // genmove in progress and not a task still starting up.
    ASSERT_TRUE(WaitForLogged("genmove B"));
    auto before = std::chrono::steady_clock::now();
    Contest().StopClock();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // StopClock has to end the task itself. The player's removal is timed separately below, so a
    // delay in either step shows up.
    EXPECT_FALSE(Contest().HasRunningTask());
    before = std::chrono::steady_clock::now();
    Contest().RemovePlayer(BLACK);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(NoChildProcessLeft());
    EXPECT_TRUE(TakeFailureReports().empty());
}

// FindKind wants the whole name of an entry in any case, so "GNU" is not enough for "GNU Go".
// CreatePlayer is more lenient: an unknown name still gives a player, on entry 0, and only a wrong
// kind gives none.
TEST_F(GTPPlayerTest, TheEngineIsChosenByNameWithoutRegardToCase)
{
    SetScriptedEntry("Scripted", Answers);
    GTPPlayerFactory factory;
    int kind = 0;
    EXPECT_TRUE(factory.FindKind(Wide("gnu go"), kind));
    EXPECT_EQ(kind, GTPPlayer::Kind);
    EXPECT_FALSE(factory.FindKind(Wide("GNU"), kind));
    WideString name;
    EXPECT_FALSE(factory.GetKindName(GTPPlayer::Kind, name));
    EXPECT_FALSE(factory.CreatePlayer(Board(), &Contest(), BLACK, 1, Wide("GNU Go"), nullptr));

    const std::pair<const char*, int> names[] = {{"scripted", 1}, {"GNU GO", 0}, {"nobody", 0}};
    for (const auto& [given, index] : names)
    {
        auto player = factory.CreatePlayer(Board(), &Contest(), BLACK, GTPPlayer::Kind, Wide(given), nullptr);
        ASSERT_TRUE(player);
        // The cast holds because the factory was asked for GTPPlayer::Kind.
        EXPECT_EQ(static_cast<GTPPlayer&>(*player).GetEngineIndex(), index) << given;
        EXPECT_FALSE(player->IsOwnEngine());
    }
}

} // namespace
