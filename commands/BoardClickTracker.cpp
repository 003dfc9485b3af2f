// The board click tracker: preview, temporary marks, guess marks and the commands of a click.
#include "commands/BoardClickTracker.h"

#include <cstdlib>

#include "commands/MarkupCommands.h"
#include "commands/OptionCommands.h"
#include "commands/PlayCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

bool IsRectangleMode(int mode)
{
    return mode == MouseMode::SelectPoints || mode == MouseMode::Rectangle;
}

// Row and column differences are added, so points 2 rows and 3 columns apart are at distance 5.
int PointDistance(int p, int q)
{
    return std::abs(PointRow(p) - PointRow(q)) + std::abs(PointColumn(p) - PointColumn(q));
}

// A guess this close to the game's move counts as near.
constexpr int NearGuessDistance = 6;

bool IsSpecialNodeMove(Node node)
{
    return !node.HasMove() || IsSpecialMoveWord(node.GetMove());
}

// Marks without a counter give -1, which callers must test before using the result as an option
// number.
int GuessCounterOption(int mark)
{
    switch (mark)
    {
    case ClickMark::GuessWrong: return Opt::GuessWrong;
    case ClickMark::GuessNear: return Opt::GuessNear;
    case ClickMark::GuessSoon: return Opt::GuessSoon;
    default: return -1;
    }
}

// An empty list deletes the property, so clearing the last mark leaves no empty entry on the node.
void WriteListOrDelete(Node node, int number, const CellList& list)
{
    if (list.IsEmpty())
        node.DeleteProp(number);
    else
        node.SetListProp(number, list);
}

} // namespace

BoardClickTracker::BoardClickTracker(UserInterface* ui) : m_owner(ui), m_lastPoint(NO_MOVE), m_pressPoint(NO_MOVE)
{
    GameContest& record = ui->Record();
    // Taken at construction, ahead of the press, and combined there with a fresh test, so a reply
    // of the computer in between does not turn the click into a move.
    m_computersTurnShown = ui->IsPlayMode() && !record.IsMoveAllowed(PASS_MOVE, record.GetColorToPlay(), true);
}

bool BoardClickTracker::SameEvent(int point, bool shift, bool ctrl, bool alt, bool caps) const
{
    return point == m_lastPoint && shift == (m_lastShift != 0) && ctrl == (m_lastCtrl != 0) &&
           alt == (m_lastAlt != 0) && caps == (m_lastCaps != 0);
}

// Starts a click: Press fixes what the whole drag will do, Track then runs for each changed event,
// and Release takes the preview back before it performs the real command.
void BoardClickTracker::Press(int point, bool shift, bool ctrl, bool alt, bool caps)
{
    UserInterface& ui = *m_owner;
    m_lastShift = shift;
    m_lastCtrl = ctrl;
    m_lastAlt = alt;
    m_lastCaps = caps;
    m_pressPoint = point;
    // The modifiers were just stored as the last ones, so only the reset point makes the first
    // Track differ from the last event. Without it SameEvent would be true for a press at the same
    // point and nothing would be shown.
    m_lastPoint = NO_MOVE;
    m_previewShown = 0;
    GameContest& record = ui.Record();
    m_computerToPlay = m_computersTurnShown || (ui.IsPlayMode() && !record.IsMoveAllowed(point, record.GetColorToPlay(), true));
    int mode = ui.GetMouseMode();
    // Release clears this flag again for the same modes.
    if (IsRectangleMode(mode))
        ui.Record().SetClickFlag(true);
    if (!ui.IsPlayMode())
    {
        // The whole drag adds or removes, as the press point decides.
        MarkPointCmd probe(&ui, point, point, false, shift, ctrl, alt, false, 0);
        m_add = probe.AddsMark();
        m_rectangle = ctrl;
    }
    else if (Node current = ui.GetCurrentGame(); current && current.HasMove() && MovePoint(current.GetMove()) == point &&
                                                 !ui.IsGuessingOrSolving() && !m_computerToPlay)
    {
        // The last move's stone is on the board; the first track step lifts it.
        m_movingLastMove = 1;
        // Claiming a shown preview makes TrackPreview undo the last move on the board as it would
        // undo a preview stone.
        m_previewShown = 1;
        m_movedColour = MoveColour(current.GetMove());
    }
    Track(point, shift, ctrl, alt, caps);
    ui.RefreshBoard(false);
}

void BoardClickTracker::Drag(int point, bool shift, bool ctrl, bool alt, bool caps)
{
    Track(point, shift, ctrl, alt, caps);
    m_owner->RefreshBoard(false);
}

void BoardClickTracker::Track(int point, bool shift, bool ctrl, bool alt, bool caps)
{
    // Repeated events at the same point must be dropped, because the temporary marks are toggled
    // and a second run would remove them.
    if (SameEvent(point, shift, ctrl, alt, caps))
        return;
    // In the computer's turn the event is only remembered; nothing is previewed or marked.
    if (!m_computerToPlay)
    {
        if (!m_owner->IsPlayMode() || !m_owner->GetCurrentGame())
            TrackMarking(point);
        else
            TrackPreview(point, shift, ctrl);
    }
    // Stored after the tracking step, since TrackPreview still needs the previous point to take
    // its mark away.
    m_lastPoint = point;
    m_lastShift = shift;
    m_lastCtrl = ctrl;
    m_lastAlt = alt;
    m_lastCaps = caps;
}

void BoardClickTracker::TrackMarking(int point)
{
    if (point == NO_MOVE)
        return;
    UserInterface& ui = *m_owner;
    if (ui.GetMouseMode() == MouseMode::Rectangle)
    {
        SelectRectCmd rect(&ui, m_pressPoint, point, ClickMark::MovedTo);
        ui.Perform(rect);
        return;
    }
    MarkPointCmd mark(&ui, point, m_pressPoint, m_add, m_lastShift, m_lastCtrl, m_lastAlt, m_rectangle, 0);
    ui.Perform(mark);
}

void BoardClickTracker::TrackPreview(int point, bool shift, bool ctrl)
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    GoBoard& board = ui.DisplayBoard();
    Node current = record.GetCurrentNode();
    // The old preview stone goes first, then the old mark, so that a marked block is found on the
    // same position as when it was marked. Only then is the new point examined.
    if (m_previewShown)
    {
        board.Undo();
        m_previewShown = 0;
    }
    // A second toggle with the same point, property and block flag removes what the first one set.
    if (m_tempMarkShown)
        ToggleTemporaryMark(m_lastPoint, m_tempMarkProperty, m_tempMarkBlock);

    // XOR with 3 swaps colours 1 and 2. Shift picks the side not to play and ctrl on an empty
    // point swaps once more, so both together give the side to play. A lifted move keeps its own
    // colour.
    int colour = m_movingLastMove ? m_movedColour : (shift ? record.GetColorToPlay() ^ 3 : record.GetColorToPlay());
    if (!m_movingLastMove && ctrl && point != NO_MOVE && board.IsEmpty(point))
        colour ^= 3;
    uint32_t move = MakeMove(point, colour);
    if (point != NO_MOVE && !IsBlockedMove(move))
    {
        // A move the tree already holds is shown even where the rules would refuse it.
        Node child;
        FreePlacementGuard placement(board, current.FindChildWithMove(move, false, child) || board.FreePlacement());
        if (board.PlayMove(move))
            m_previewShown = 1;
    }
    // Reached when no stone could be shown, for example on an occupied point or for a blocked
    // guess.
    if (point != NO_MOVE && !m_previewShown)
        ShowGuessOrMark(point, move, ctrl);
    // The lifted move's current target replaces the previous one in the list, so it holds one
    // point at a time; it is deleted again at release.
    if (m_movingLastMove && point != NO_MOVE)
        current.SetListProp(ClickMark::MovedTo, CellList(static_cast<uint32_t>(point)));
    if (point != NO_MOVE || (m_tempMarkProperty != Prop::TR && m_tempMarkProperty != 0))
        record.Refresh();
}

void BoardClickTracker::ShowGuessOrMark(int point, uint32_t move, bool ctrl)
{
    UserInterface& ui = *m_owner;
    const GoBoard& board = ui.DisplayBoard();
    Node current = ui.GetCurrentGame();
    bool empty = board.IsEmpty(point);
    // An occupied point gets TR, an empty one Temporary; while guessing or solving, Temporary is
    // used for both.
    int mark = ui.IsGuessingOrSolving() || empty ? static_cast<int>(ClickMark::Temporary) : static_cast<int>(Prop::TR);
    if (!(ui.IsGuessing() && empty))
    {
        ToggleTemporaryMark(point, mark, ctrl);
        return;
    }
    int guess = ClassifyGuess(move);
    CellList points;
    current.GetListProp(guess, points);
    // A guess already marked on this node is not counted again, so dragging back over a point
    // leaves the counters unchanged. Unlike temporary marks, guess marks are not toggled off.
    if (points.Includes(static_cast<uint32_t>(point)))
        return;
    points.Append(static_cast<uint32_t>(point));
    current.SetListProp(guess, points);
    int counter = GuessCounterOption(guess);
    if (counter >= 0)
        SetOption(counter, GetOption(counter) + 1);
}

void BoardClickTracker::Release(int point, bool shift, bool ctrl, bool alt, bool caps)
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    // Tracking to NO_MOVE takes preview stone and temporary mark off the board, so the command
    // below starts from the position of the record. A last move being dragged stays lifted.
    Track(NO_MOVE, shift, ctrl, alt, caps);
    if (IsRectangleMode(ui.GetMouseMode()))
    {
        record.SetClickFlag(false);
        record.Refresh();
    }
    if (!ui.IsPlayMode() || point == NO_MOVE || !record.GetCurrentNode())
    {
        // Released off the board, a lifted move returns to its old point; no command is performed
        // for it.
        if (m_movingLastMove && !m_previewShown)
            PutMovedMoveBack();
        else if (ui.GetMouseMode() == MouseMode::Rectangle)
        {
            PartialBoardCmd partial(&ui, true);
            ui.Perform(partial);
        }
        return;
    }
    if (m_computerToPlay)
    {
        // The click began in the computer's turn: it is no move and no mark of the user's, even
        // when the computer's answer came while the button was down.
        ui.Beep(0);
        return;
    }
    int colour = shift ? record.GetColorToPlay() ^ 3 : record.GetColorToPlay();
    uint32_t move = MakeMove(point, colour);
    Node current = record.GetCurrentNode();
    // While guessing or solving, a move that is no child of the node is not played. A miss is
    // noted only for problems and only on an empty point.
    if (IsBlockedMove(move))
    {
        current.DeleteProp(ClickMark::Temporary);
        ui.RefreshBoard(false);
        if (ui.IsSolvingProblems() && ui.DisplayBoard().IsEmpty(point))
            ui.MarkProblemMissed(current);
        return;
    }
    if (m_movingLastMove)
    {
        ReleaseMovedMove(point, ctrl);
        return;
    }
    const GoBoard& board = ui.DisplayBoard();
    bool onStone = ctrl && board.IsOccupied(point);
    bool ctrlEmpty = ctrl && board.IsEmpty(point);
    // The same swap as in the preview, so the stone played has the colour that was shown. No child
    // is searched for in this case, and hasChild stays false.
    if (ctrlEmpty)
        colour ^= 3;
    Node child;
    bool hasChild = !ctrlEmpty && current.FindChildWithMove(MakeMove(point, colour), false, child);
    PlayMoveCmd play(&ui, point, colour, hasChild, onStone, ctrlEmpty);
    ui.Perform(play);
}

void BoardClickTracker::ReleaseMovedMove(int point, bool ctrl)
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    GoBoard& board = ui.DisplayBoard();
    Node moved = record.GetCurrentNode();
    uint32_t move = MakeMove(point, m_movedColour);
    // The board gets a move back in every case, so that it holds as many moves as the record
    // expects of the node when the record leaves it.
    bool legal = board.PlayMove(move);
    moved.DeleteProp(ClickMark::MovedTo);
    // Press and release on the same point is a plain click on the last stone, not a move of it,
    // and goes to the play command.
    if (point == m_pressPoint)
    {
        PlayMoveCmd play(&ui, point, m_movedColour, false, ctrl, false);
        ui.Perform(play);
        return;
    }
    // A pass stands in for a refused move to keep the number of moves on the board right.
    if (!legal)
        board.PlayMove(MakeMove(PASS_MOVE, m_movedColour));
    // The node's move is changed only while the record stands on the parent; going forward again
    // then plays the new move, or the old one if the target was illegal.
    record.GoToNode(moved.Parent(), false, -1);
    if (legal)
    {
        moved.SetMove(move, true);
        ui.SetFileModified(true);
    }
    record.GoToNode(moved, false, -1);
    record.Refresh();
    ui.UpdateInfoTree(false);
    ui.RefreshViews();
}

void BoardClickTracker::PutMovedMoveBack()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    Node moved = record.GetCurrentNode();
    moved.DeleteProp(ClickMark::MovedTo);
    // The lifted stone is replayed first, so the board again holds this node's move when the
    // record is told to go there.
    ui.DisplayBoard().PlayMove(MakeMove(m_pressPoint, m_movedColour));
    record.GoToNode(moved, false, -1);
    record.Refresh();
    ui.UpdateInfoTree(false);
    ui.RefreshViews();
}

bool BoardClickTracker::IsBlockedMove(uint32_t move)
{
    if (!m_owner->IsGuessingOrSolving())
        return false;
    Node current = m_owner->GetCurrentGame();
    Node child;
    // Any child counts, not just the first, so moves of variations are accepted too. Without a
    // current node every move is blocked.
    return !current || !current.FindChildWithMove(move, false, child);
}

// Walks the line of first children to the first move near the guess. If that is the very move
// guessed, colour included, the result is GuessSoon; otherwise the search ends there and only the
// next move decides between near and wrong. With the next move 2 rows and 3 columns away the
// distance is 5 and the guess is near; with 4 columns it is 6 and wrong.
int BoardClickTracker::ClassifyGuess(uint32_t move)
{
    Node current = m_owner->GetCurrentGame();
    Node first = current ? current.FirstChild() : Node();
    // With no following node there is nothing to compare with, so the guess gets a neutral mark
    // that has no counter.
    if (!first)
        return ClickMark::Temporary;
    int guessed = MovePoint(move);
    for (Node n = first; n; n = n.FirstChild())
    {
        if (IsSpecialNodeMove(n))
            continue;
        if (PointDistance(MovePoint(n.GetMove()), guessed) < NearGuessDistance)
        {
            if (n.GetMove() == move)
                return ClickMark::GuessSoon;
            break;
        }
    }
    if (IsSpecialNodeMove(first))
        return ClickMark::GuessWrong;
    return PointDistance(MovePoint(first.GetMove()), guessed) < NearGuessDistance ? ClickMark::GuessNear
                                                                                  : ClickMark::GuessWrong;
}

void BoardClickTracker::ToggleTemporaryMark(int point, int property, bool block)
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return;
    GoBoard& board = m_owner->DisplayBoard();
    // Starts as the single point; with block set and a stone there, GetStones supplies the points
    // to mark together.
    CellList points(static_cast<uint32_t>(point));
    if (block && board.IsOnBoard(point) && board.IsOccupied(point))
        board.GetStones(point, points);
    CellList marks;
    current.GetListProp(property, marks);
    // The clicked point alone decides the direction for the whole block: if it is marked, all the
    // points are cleared, otherwise those still missing are added.
    if (marks.Includes(static_cast<uint32_t>(point)))
        marks.RemoveAll(points);
    else
        for (uint32_t p : points)
            marks.AddIfAbsent(p);
    WriteListOrDelete(current, property, marks);
    // Property and block flag are kept for TrackPreview, which repeats the call with them to undo
    // the mark.
    m_tempMarkProperty = property;
    m_tempMarkShown = !m_tempMarkShown;
    m_tempMarkBlock = block;
}
