// For each play and problem command: its flags, whether it keeps the automatic replay, its
// name in failure reports, and when the user interface finds it enabled and checked, in the
// states that decide it (no game, editing, a result written, scoring, a computer player, a
// server game, problem solving). Also what the server game is sent instead of a local change.
#include "CommandScript.h"
#include "FixedTourney.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/PlayCommands.h"
#include "commands/ProblemCommands.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"
#include "records/Task.h"

namespace {

// Names the situations in which commands are tested. Prepare turns a state and a path into a ready
// interface, and a table pairs each command with a state and the expected flags, name, enabled and
// checked results. PlayingLink stands in for the server and logs what it is sent, so a second test
// can show that server games get messages while the local game stays unchanged.
enum class State
{
    NoGame,
    Editing,
    FirstMove,      // a game of one move
    Result,
    Scoring,
    WhitePlayer,
    ServerGame,
    ServerResult,
    ServerFirstMove,
    ProblemTab,
    Solving,
};

// One expectation: a command, the state it is tried in and what the interface should say about it.
// The same command appears in several rows when its state decides the answer.
struct PlayStateRow
{
    const char* name;
    // Holds a maker, not a command, because a command needs its interface and each row's interface
    // is created only when the row runs.
    CommandMaker make;
    uint32_t flags;
    bool keepsAutoMode;
    State state;
    // The node shown (a path text of the game).
    const char* at;
    bool enabled;
    bool checked;
};

// Cmd is named by the row and the argument types are deduced, so the table can list constructor
// arguments without the interface pointer, which is supplied when the maker is called.
template <typename Cmd, typename... Args>
CommandMaker MakePlayCmd(Args... args)
{
    return Step<Cmd>(args...);
}

// A player that only ever passes.
class PassingPlayer : public Player
{
public:
    PassingPlayer(GoBoard& board, GameRecord* record, int colour)
        : Player(board, record, colour, 1, u"Passer", nullptr)
    {
    }
    // Sets its move at once, looking at neither the board nor the clock.
    void GenerateMove(GameClock&, PlayerMoveTask& task) override { task.SetMove(PASS_MOVE); }
};

class PassingFactory : public PlayerFactory
{
public:
    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString&, GoBoardView*) override
    {
        // Kind 1 is the number PassingPlayer gives its base and the one Prepare asks for. Any
        // other kind gets no player.
        return kind == 1 ? MakeWorker<PassingPlayer>(board, record, colour) : nullptr;
    }
};

// A server connection that plays the shown game and notes what it is sent.
class PlayingLink : public ServerLink
{
public:
    bool IsConnected() const override { return true; }
    int GetAvailability() const override { return 0; }
    bool SendAvailability(int) override { return true; }
    void Disconnect() override {}
    // Says yes for every node, so whichever game is shown counts as the one being played on the
    // server.
    bool IsPlayingGame(Node) override { return true; }
    void Resign() override { sent.push_back("resign"); }
    void Adjourn(Node, bool) override { sent.push_back("adjourn"); }
    void SendDone() override { sent.push_back("done"); }
    void SendCommand(const NarrowString& line) override
    {
        // Copies by length, so the text doesn't have to end in a zero.
        sent.push_back(std::string(line.Data(), static_cast<size_t>(line.Length())));
    }
    void SendDeadStones(Node) override { sent.push_back("dead stones"); }

    // Kept in sending order, since the server test compares the whole sequence and not just which
    // messages occurred.
    std::vector<std::string> sent;
};

// Path "0+3" is the last move here, while "0+1" and "0+2" have moves after them; several rows
// depend on that difference.
const char* const ThreeMoves = "(;SZ[9];B[cc];W[gg];B[cg])";
const char* const OneMove = "(;SZ[9];B[cc])";
const char* const GameWithResult = "(;SZ[9]RE[B+R];B[cc];W[gg];B[cg])";
// The root offers two first moves, so "0" is the choice itself and "0+1" is one step past it.
const char* const Problem = "(;SZ[9]AB[bb]AW[cb][bc]PL[B](;B[cc];W[dc];B[cd]C[RIGHT])(;B[dd];W[cc]))";

class PlayAndProblemStatesTest : public CommandTest
{
protected:
    // Puts ui into state with the node at path shown.
    void Prepare(HeadlessUserInterface& ui, State state, const char* at, PlayingLink& link)
    {
        // Leaves the interface untouched, so the row's path is not used in this state.
        if (state == State::NoGame)
            return;
        HeadlessTab& tab = ui.HeadlessTabs().Tab(0);
        if (state == State::ProblemTab || state == State::Solving)
            tab.kind = TabKind::Problems;
        if (state == State::ServerGame || state == State::ServerResult || state == State::ServerFirstMove)
        {
            tab.kind = TabKind::Server;
            // The tabs are given a bare pointer, so link has to stay alive for as long as it is
            // attached.
            ui.HeadlessTabs().SetServerLink(&link);
        }
        const bool result = state == State::Result || state == State::ServerResult;
        const bool oneMove = state == State::FirstMove || state == State::ServerFirstMove;
        const bool problem = state == State::ProblemTab || state == State::Solving;
        // The problem text is chosen first, then the game with a result, then the single move; all
        // other states get the three-move game.
        std::vector<Node> roots = ui.OpenSgf(problem ? Problem : result ? GameWithResult : oneMove ? OneMove : ThreeMoves);
        // The path is resolved from the new game's root, and the node must be shown before the
        // steps below, which act on the shown game.
        ui.Record().GoToNode(Node::FromPathText(roots[0], W(at)), false, -1);
        if (state == State::Solving)
            ui.SetSolvingProblems(true);
        if (state == State::Scoring)
            ui.SetMouseMode(MouseMode::Score);
        if (state == State::WhitePlayer)
        {
            // The factory has to be added before SetPlayer, which needs one that can make kind 1.
            ui.AddPlayerFactory(std::make_unique<PassingFactory>());
            ui.SetPlayer(WHITE, 1, WideString(u"Passer"));
        }
    }
};

// Each row gets a fresh interface, so no row depends on another and they can be reordered freely.
TEST_F(PlayAndProblemStatesTest, FlagsEnabledAndCheckedStates)
{
    const uint32_t noGame = CmdFlag::NoGameNeeded;
    const uint32_t legal = CmdFlag::NeedsLegalPosition;
    // The middle point of the 9 x 9 board, empty in the three-move game.
    const int ee = MakePoint(5, 5);
    using S = State;
    // The undo rows show how two conditions combine. In a local game it is enabled at "0+3" but
    // not at "0+1" or "0+2", which have later moves, nor at the end of a one-move game. On a
    // server the one-move game is enough, but the node must still be the last: "0+1" of three
    // moves is refused.
    const PlayStateRow rows[] = {
        {"PlayMoveCmd", MakePlayCmd<PlayMoveCmd>(ee, BLACK, false, false, false), 0, true, S::Editing, "0", true, false},
        {"PlayMoveCmd", MakePlayCmd<PlayMoveCmd>(ee, BLACK, false, false, false), 0, true, S::NoGame, "0", false, false},
        {"PlayComputerMoveCmd", MakePlayCmd<PlayComputerMoveCmd>(), 0, true, S::Editing, "0", true, false},
        {"PlayPassCmd", MakePlayCmd<PlayPassCmd>(), 0, false, S::Editing, "0+3", true, false},
        {"PlayPassCmd", MakePlayCmd<PlayPassCmd>(), 0, false, S::NoGame, "0", false, false},
        {"ResignCmd", MakePlayCmd<ResignCmd>(), CmdFlag::ChangesGame, false, S::Editing, "0+1", true, false},
        {"ResignCmd", MakePlayCmd<ResignCmd>(), CmdFlag::ChangesGame, false, S::Result, "0+1", false, false},
        {"ResignCmd", MakePlayCmd<ResignCmd>(), CmdFlag::ChangesGame, false, S::ServerResult, "0+1", false, false},
        {"AdjournCmd", MakePlayCmd<AdjournCmd>(), 0, false, S::Editing, "0+1", true, false},
        {"AdjournCmd", MakePlayCmd<AdjournCmd>(), 0, false, S::Result, "0+1", false, false},
        {"ComputerPlayerCmd", MakePlayCmd<ComputerPlayerCmd>(false, true), 0, false, S::WhitePlayer, "0", true, true},
        {"ComputerPlayerCmd", MakePlayCmd<ComputerPlayerCmd>(false, true), 0, false, S::Editing, "0", true, false},
        {"ComputerPlayerCmd", MakePlayCmd<ComputerPlayerCmd>(false, false), 0, false, S::Editing, "0", true, true},
        {"ToggleComputerPlayerCmd", MakePlayCmd<ToggleComputerPlayerCmd>(WHITE), 0, false, S::WhitePlayer, "0", true, true},
        {"ToggleComputerPlayerCmd", MakePlayCmd<ToggleComputerPlayerCmd>(BLACK), 0, false, S::WhitePlayer, "0", true, false},
        {"ResumePlayCmd", MakePlayCmd<ResumePlayCmd>(false), 0, false, S::Editing, "0", true, false},
        {"SetTimeLeftCmd", MakePlayCmd<SetTimeLeftCmd>(), 0, false, S::Editing, "0", true, false},
        {"ScoringDoneCmd", MakePlayCmd<ScoringDoneCmd>(), CmdFlag::ChangesGame, false, S::Editing, "0+3", true, false},
        {"ScoringUndoCmd", MakePlayCmd<ScoringUndoCmd>(), 0, false, S::Scoring, "0+3", true, false},
        {"ScoringUndoCmd", MakePlayCmd<ScoringUndoCmd>(), 0, false, S::Editing, "0+3", false, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::Editing, "0+3", true, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::Editing, "0+2", false, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::Editing, "0+1", false, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::FirstMove, "0+1", false, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::ServerFirstMove, "0+1", true, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::ServerGame, "0+1", false, false},
        {"PlayingUndoCmd", MakePlayCmd<PlayingUndoCmd>(), 0, false, S::ServerGame, "0+3", true, false},
        {"StopSearchCmd", MakePlayCmd<StopSearchCmd>(), noGame, false, S::NoGame, "0", true, false},
        {"NewGameCmd", MakePlayCmd<NewGameCmd>(true), noGame, false, S::NoGame, "0", true, false},
        {"NewGameCmd", MakePlayCmd<NewGameCmd>(GameSettings(9, 0, 6.5, 0), WideString(u"Ann"), WideString(u"Bob"), PlayerTime{},
                                        PlayerTime{}, WideString(), false, false, false),
         noGame, false, S::WhitePlayer, "0+3", true, false},
        {"TourneyCmd", MakePlayCmd<TourneyCmd>(FixedTourney(), false), noGame, false, S::NoGame, "0", true, false},
        {"TourneyCmd", MakePlayCmd<TourneyCmd>(FixedTourney(), true), noGame, false, S::Result, "0+3", true, false},
        {"SolveProblemsCmd", MakePlayCmd<SolveProblemsCmd>(false), 0, true, S::Solving, "0", true, true},
        {"SolveProblemsCmd", MakePlayCmd<SolveProblemsCmd>(false), 0, true, S::ProblemTab, "0", true, false},
        {"NextProblemCmd", MakePlayCmd<NextProblemCmd>(), 0, false, S::ProblemTab, "0", true, false},
        {"NextProblemCmd", MakePlayCmd<NextProblemCmd>(), 0, false, S::Editing, "0", false, false},
        {"ResetProblemsCmd", MakePlayCmd<ResetProblemsCmd>(), 0, false, S::ProblemTab, "0", true, false},
        {"BackToChoiceCmd", MakePlayCmd<BackToChoiceCmd>(), 0, false, S::Solving, "0+1", true, false},
        {"BackToChoiceCmd", MakePlayCmd<BackToChoiceCmd>(), 0, false, S::Solving, "0", false, false},
        {"BackToChoiceCmd", MakePlayCmd<BackToChoiceCmd>(), 0, false, S::ProblemTab, "0+1", false, false},
        {"ReplaySolutionCmd", MakePlayCmd<ReplaySolutionCmd>(), 0, false, S::Solving, "0", true, false},
        {"ReplaySolutionCmd", MakePlayCmd<ReplaySolutionCmd>(), 0, false, S::ProblemTab, "0", false, false},
        {"AddProblemCmd", MakePlayCmd<AddProblemCmd>(), legal, false, S::Editing, "0", true, false},
    };

    for (const PlayStateRow& row : rows)
    {
        PlayingLink link;
        // Declared after link, so it is destroyed first and its tabs never outlive the link they
        // point to.
        HeadlessUserInterface ui;
        Prepare(ui, row.state, row.at, link);
        // Made after Prepare, so the command meets the finished state from the start.
        std::unique_ptr<Command> command = row.make(ui);
        // Names repeat in the table, so the trace adds the state and path. The state is printed as
        // its position in the enum, counted from 0: 1 is Editing, 4 is Scoring.
        const std::string where = std::string(row.name) + " in state " + std::to_string(static_cast<int>(row.state)) +
                                  " at " + row.at;
        SCOPED_TRACE(where);
        ExpectCommandBasics(*command, row.flags, row.keepsAutoMode, row.name);
        EXPECT_EQ(ui.IsEnabled(*command), row.enabled);
        EXPECT_EQ(ui.IsChecked(*command), row.checked);
        ui.HeadlessTabs().SetServerLink(nullptr);
    }
    // Building the commands and asking about them must not have left a failure report in any row.
    EXPECT_TRUE(TakeFailures().empty());
}

// Five commands are performed on a server game; the log must hold their messages and the game must
// look as it did before.
TEST_F(PlayAndProblemStatesTest, AServerGameIsToldInsteadOfChangedHere)
{
    PlayingLink link;
    HeadlessUserInterface ui;
    // Starts at the last move, because PlayingUndoCmd is disabled earlier in a server game.
    Prepare(ui, State::ServerGame, "0+3", link);
    Node root = ui.GetCurrentGame().Root();
    // Resigning comes first on purpose for the check: had it written a result here, adjourning
    // would be disabled and the loop would fail.
    for (const CommandMaker& make : {MakePlayCmd<ResignCmd>(), MakePlayCmd<AdjournCmd>(), MakePlayCmd<ScoringDoneCmd>(),
                                     MakePlayCmd<PlayingUndoCmd>()})
    {
        std::unique_ptr<Command> command = make(ui);
        EXPECT_TRUE(ui.Perform(*command));
    }
    // ScoringUndoCmd is enabled only in score mode, so the mode changes after the other four have
    // run.
    ui.SetMouseMode(MouseMode::Score);
    ScoringUndoCmd undo(&ui);
    EXPECT_TRUE(ui.Perform(undo));
    // Five commands give six messages because ScoringDoneCmd sends two, the dead stones and then
    // "done". The undo request goes out as the line "undoplease", and the last "dead stones" comes
    // from ScoringUndoCmd.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"resign", "adjourn", "dead stones", "done", "undoplease", "dead stones"}));
    EXPECT_FALSE(root.HasProp(Prop::RE));
    // The third move is still there and still shown; an undo carried out locally would have taken
    // it away.
    EXPECT_EQ(root.FirstChild().FirstChild().FirstChild(), ui.GetCurrentGame());
    ui.HeadlessTabs().SetServerLink(nullptr);
}

} // namespace
