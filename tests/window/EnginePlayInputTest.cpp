// Clicks on the board during the engine's turn, sent through the X server as a user's mouse
// sends them, in whole games against the engine at a fast level: quick clicks and clicks whose
// button is held until the engine has answered, on empty points, on the user's stones and on
// the engine's. None of them plays a move or sets a mark, and the engine plays every one of
// its moves without a failure report.
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/MainFrame.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "display/window/BoardPane.h"
#include "foundation/Failure.h"
#include "PointerWindow.h"
#include "RealInputLock.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

namespace {

// The toolkit's double-click time, made long for a scope: the second press of a pair then
// comes as a double click however long the engine takes to answer between the two.
class LongDoubleClickTime
{
public:
    LongDoubleClickTime() : m_settings(gtk_settings_get_default())
    {
        if (!m_settings)
            return;
        g_object_get(m_settings, "gtk-double-click-time", &m_old, nullptr);
        g_object_set(m_settings, "gtk-double-click-time", 600000, nullptr);
    }
    ~LongDoubleClickTime()
    {
        if (m_settings)
            g_object_set(m_settings, "gtk-double-click-time", m_old, nullptr);
    }
    bool Active() const { return m_settings != nullptr; }

private:
    GtkSettings* m_settings;
    gint m_old = 400;
};

// Marks a click could leave in the record: the triangle of a click on a stone and the
// temporary marks of the click preview.
constexpr int ClickMarkProperties[] = {Prop::TR, Prop::MA, 61, 62};

class EnginePlayInputTest : public MainWindowTest
{
protected:
    void StartGame(int size)
    {
        m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
        m_frame->Show();
        Settle();
        const std::string name = "engine-input-" + std::to_string(size) + ".sgf";
        m_path = WriteScratchFile(name, "(;GM[1]FF[4]SZ[" + std::to_string(size) + "]KM[6.5]PB[Me]PW[Mivorel L=1])");
        ASSERT_TRUE(m_frame->OpenCommandLineFile(m_path, 0));
        Settle();
        ToggleComputerPlayerCmd white(&Ui(), WHITE);
        ASSERT_TRUE(Ui().Perform(white));
        ASSERT_EQ(Ui().Record().GetPlayerType(WHITE), 1);
        // The test's own look at each press, just before the board pane takes it: whose turn
        // the board shows then. The engine's answer may be ready and wait for the pane to put
        // it on the board; a press before that comes in the engine's turn all the same. The
        // second of two quick presses comes as a double click.
        auto lookAtPress = [this](wxMouseEvent& event) {
            ++m_pressesSeen;
            m_pressInEnginesTurn = Ui().Record().GetColorToPlay() == WHITE;
            event.Skip();
        };
        m_frame->Board()->Bind(wxEVT_LEFT_DOWN, lookAtPress);
        m_frame->Board()->Bind(wxEVT_LEFT_DCLICK, lookAtPress);
        m_frame->Board()->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            ++m_doubleClicks;
            event.Skip();
        });
        m_frame->Board()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++m_releasesSeen;
            event.Skip();
        });
    }

    WindowUserInterface& Ui() { return m_frame->Ui(); }
    Node Current() { return Ui().GetCurrentGame(); }

    // The user's move on point below node, which a click played: the engine may have answered
    // it before the test looks, so the game may have gone on past it. Null when there is none.
    static Node UsersMoveBelow(Node node, int point)
    {
        Node child;
        return node.FindChildWithMove(MakeMove(point, BLACK), false, child) ? child : Node();
    }

    // The engine has answered the user's move at node.
    bool Answered(Node userMove)
    {
        const Node current = Current();
        return current != userMove && current.Parent() == userMove && current.HasMove() &&
               MoveColour(current.GetMove()) == WHITE;
    }

    // Waits for the engine's answer to the user's move, two minutes at the most on a busy
    // machine; answers whether it came.
    bool AwaitAnswer(Node userMove)
    {
        for (int round = 0; round < 24; ++round)
            if (WaitFor([&] { return Answered(userMove); }))
                return true;
        return false;
    }

    // Puts the pointer on the point with the frame on top under it and given the keyboard.
    bool PointAt(int point)
    {
        BoardPane& board = *m_frame->Board();
        PixelRect rect;
        if (!board.GetPointRect(point, rect))
            return false;
        const wxPoint screen = board.ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_frame->Raise();
            m_input.MouseMove(screen);
            wxTheApp->Yield(true);
            if (FocusTopWindowAtPointer(m_frame->GetTitle().utf8_string()))
                return true;
            wxMilliSleep(20);
        }
        return false;
    }

    // Presses the button on point and answers whether the press came in the engine's turn.
    bool Press(int point)
    {
        EXPECT_TRUE(PointAt(point)) << "another window stayed over the board";
        m_pressPoint = point;
        const int seen = m_pressesSeen;
        m_pressInEnginesTurn = false;
        m_input.MouseDown();
        EXPECT_TRUE(WaitFor([&] { return m_pressesSeen > seen; })) << "the press did not reach the board";
        Settle();
        return m_pressInEnginesTurn;
    }

    void Release()
    {
        const int seen = m_releasesSeen;
        m_input.MouseUp();
        EXPECT_TRUE(WaitFor([&] { return m_releasesSeen > seen; })) << "the release did not reach the board";
        Settle();
    }

    // A legal point for the user that is no eye of the user's own, chosen by a fixed walk over
    // the board; pass when there is none.
    int UserMove()
    {
        GoBoard& board = Ui().DisplayBoard();
        const int size = board.Size();
        for (int i = 0; i < size * size; ++i) {
            m_walk = (m_walk * 1103515245u + 12345u) & 0x7fffffffu;
            const int point = MakePoint(1 + static_cast<int>(m_walk >> 8) % size, 1 + static_cast<int>(m_walk >> 16) % size);
            if (!board.IsEmpty(point) || !board.IsLegal(point, BLACK))
                continue;
            bool ownEye = true;
            for (int neighbour : {point - 1, point + 1, point - 20, point + 20})
                if (board.IsOnBoard(neighbour) && board.GetColour(neighbour) != BLACK)
                    ownEye = false;
            if (!ownEye)
                return point;
        }
        return PASS_MOVE;
    }

    // Some stone of colour on the board, or 0.
    int StoneOf(int colour)
    {
        GoBoard& board = Ui().DisplayBoard();
        for (int p = 1; p <= MAX_POINT; ++p)
            if (board.IsOnBoard(p) && board.GetColour(p) == colour)
                return p;
        return 0;
    }

    // The marks a click may leave, anywhere on the game's line.
    static int MarksOnLine(Node last)
    {
        int marks = 0;
        for (Node n = last; n; n = n.Parent())
            for (int property : ClickMarkProperties)
                marks += n.HasProp(property) ? 1 : 0;
        return marks;
    }

    // A game on a board of the size against the engine, then no failure report and no toolkit
    // assertion once its players have left.
    void PlayAndCheckNothingFailed(int size)
    {
        StartGame(size);
        PlayAgainstTheEngine(32);
        Ui().Record().DeletePlayers();
        Settle();
        for (std::optional<PendingError> error; (error = TakePendingError());)
            EXPECT_NE(error->level, PendingError::Failure) << U8(error->text);
        EXPECT_TRUE(TakeWxAssertions().empty());
    }

    // Plays moves user moves against the engine; during each of the engine's turns the board
    // gets clicks of one of three kinds, in turn: a press held until the engine has answered on
    // an empty point, the same on a stone, and quick clicks on empty points and stones of both
    // colours until it answers.
    void PlayAgainstTheEngine(int moves)
    {
        RealInputLock input;
        int engineTurnClicks = 0;
        Node early;  // the user's move that a click just after the engine's answer played
        for (int turn = 0; turn < moves; ++turn) {
            Node userMove = early;
            early = Node();
            if (!userMove) {
                const int mine = UserMove();
                ASSERT_NE(mine, PASS_MOVE) << "no move left for the user at turn " << turn;
                const Node before = Current();
                Press(mine);
                Release();
                userMove = UsersMoveBelow(before, mine);
                ASSERT_TRUE(userMove) << "the user's click did not play at turn " << turn;
            }
            const int empty = UserMove();
            const int black = MovePoint(userMove.GetMove());
            const int kind = turn % 3;
            for (int click = 0; !Answered(userMove); ++click) {
                ASSERT_LT(click, 5000) << "no answer from the engine at turn " << turn;
                const int white = StoneOf(WHITE);
                const int point = kind == 0 ? empty
                                  : kind == 1 ? black
                                              : (click % 3 == 0 ? empty : click % 3 == 1 || !white ? black : white);
                if (point == PASS_MOVE)
                    break;
                const bool inEnginesTurn = Press(point);
                if (inEnginesTurn && kind != 2) {
                    EXPECT_TRUE(AwaitAnswer(userMove)) << "the engine did not answer at turn " << turn;
                }
                Release();
                if (!inEnginesTurn) {
                    // The engine's answer was on the board before the press: the click was the user's.
                    early = TakeUsersOwnClick(userMove);
                    break;
                }
                ++engineTurnClicks;
                const Node now = Current();
                ASSERT_TRUE(now == userMove || Answered(userMove))
                    << "a click during the engine's turn played at turn " << turn;
                EXPECT_EQ(MarksOnLine(now), 0) << "a click during the engine's turn left a mark at turn " << turn;
                EXPECT_FALSE(now.HasChild()) << "a click during the engine's turn played at turn " << turn;
                if (kind != 2)
                    break;
            }
            ASSERT_TRUE(early || AwaitAnswer(userMove))
                << "no answer from the engine at turn " << turn;
        }
        EXPECT_GE(engineTurnClicks, moves / 2) << "too few clicks came during the engine's turn";
        EXPECT_EQ(MarksOnLine(Current()), 0);
        EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) /
                                          ("engine-input-" + std::to_string(Ui().DisplayBoard().Size()) + ".png"))
                                             .string()));
    }

    // A click that came in the user's turn after all: on an empty point it played the user's
    // next move, which is answered (the node); on a stone it set a triangle, which a second
    // click takes off (a null node).
    Node TakeUsersOwnClick(Node userMove)
    {
        const Node answer = userMove.FirstChild();
        if (const Node next = UsersMoveBelow(answer, m_pressPoint))
            return next;
        EXPECT_EQ(Current(), answer);
        // The second press of a double click on the stone the user just played changes
        // nothing; any other click on a stone set a triangle, which a second click takes off.
        if (MarksOnLine(Current()) != 0) {
            const int point = m_pressPoint;
            Press(point);
            Release();
            EXPECT_EQ(Current(), answer);
            EXPECT_EQ(MarksOnLine(Current()), 0) << "the second click on a stone takes its triangle off";
        }
        return Node();
    }

    // Double clicks on empty points: the first press plays the user's move, and the engine's
    // answer is on the board before the second press.
    void DoubleClickMoves(int moves)
    {
        RealInputLock input;
        LongDoubleClickTime doubleClickTime;
        ASSERT_TRUE(doubleClickTime.Active()) << "the toolkit's double-click time could not be set";
        for (int turn = 0; turn < moves; ++turn) {
            const int mine = UserMove();
            ASSERT_NE(mine, PASS_MOVE) << "no move left for the user at turn " << turn;
            const Node before = Current();
            Press(mine);
            Release();
            const Node userMove = UsersMoveBelow(before, mine);
            ASSERT_TRUE(userMove) << "the first press did not play at turn " << turn;
            ASSERT_TRUE(AwaitAnswer(userMove)) << "no answer from the engine at turn " << turn;
            const Node answer = Current();
            const int doubleClicks = m_doubleClicks;
            Press(mine);
            Release();
            EXPECT_GT(m_doubleClicks, doubleClicks) << "the second press came as no double click at turn " << turn;
            EXPECT_EQ(Current(), answer) << "at turn " << turn;
            EXPECT_FALSE(answer.HasChild()) << "the second press played at turn " << turn;
            EXPECT_EQ(MarksOnLine(Current()), 0) << "the second press left a mark at turn " << turn;
        }
    }

    wxUIActionSimulator m_input;
    int m_pressPoint = 0;
    int m_pressesSeen = 0;
    int m_doubleClicks = 0;
    int m_releasesSeen = 0;
    std::string m_path;
    bool m_pressInEnginesTurn = false;
    uint32_t m_walk = 12345;
};

TEST_F(EnginePlayInputTest, ClicksDuringTheEnginesTurnOnNineByNineChangeNothing)
{
    PlayAndCheckNothingFailed(9);
}

TEST_F(EnginePlayInputTest, ClicksDuringTheEnginesTurnOnNineteenByNineteenChangeNothing)
{
    PlayAndCheckNothingFailed(19);
}

// The second click of a double click on the stone just played changes nothing, also when the
// engine's answer came between the two presses (the click is then in the user's turn, on a
// stone); the saved game holds no mark.
TEST_F(EnginePlayInputTest, TheSecondClickOfADoubleClickOnTheMoveJustPlayedLeavesNoMark)
{
    StartGame(9);
    DoubleClickMoves(5);
    Ui().Record().DeletePlayers();
    Settle();
    m_frame->RunCommand(4911, false);
    Settle();
    std::ifstream in(m_path);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find(";B["), std::string::npos) << saved.str();
    EXPECT_EQ(saved.str().find("TR["), std::string::npos) << saved.str();
}

} // namespace
