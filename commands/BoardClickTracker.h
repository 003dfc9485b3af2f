// BoardClickTracker: one press, drag and release of the left mouse button on the board, made
// into commands. In a play mode the release plays a move (PlayMoveCmd) or moves the last
// move's stone; in a marking mode every point passed is marked or unmarked (MarkPointCmd) or
// a rectangle is drawn (SelectRectCmd, PartialBoardCmd). While the button is down the board
// shows a preview: the stone that would be played, a temporary mark where none can be, and in
// guess mode the judgement of the guess.
//
// The board pane makes one at the press (before UserInterface::PrepareBoardClick), feeds it
// every mouse move while it holds the capture and drops it after the release. Points are
// 381 outside the board. GUI thread only.
#pragma once

#include <cstdint>

class UserInterface;

// Unnamed point-list properties the tracker writes into the current node (never saved).
namespace ClickMark {
enum : int
{
    MovedTo = 61,      // the target point of a moved last move
    Temporary = 62,    // a temporary point mark; the guess mark of a node without continuation
    GuessWrong = 233,
    GuessNear = 234,
    GuessSoon = 235,   // the guessed move is played a little later in the game
};
}

class BoardClickTracker
{
public:
    // Made before UserInterface::PrepareBoardClick, it notes whose turn the board showed when
    // the button went down: a computer's answer that waited goes on the board before the
    // click is judged, yet the user clicked without seeing it.
    explicit BoardClickTracker(UserInterface* ui);

    void Press(int point, bool shift, bool ctrl, bool alt, bool caps);
    // A mouse move with the button down: Track, then a board refresh.
    void Drag(int point, bool shift, bool ctrl, bool alt, bool caps);
    void Release(int point, bool shift, bool ctrl, bool alt, bool caps);
    // Brings the preview up to date with the point and keys; nothing when neither changed.
    void Track(int point, bool shift, bool ctrl, bool alt, bool caps);

    // True while guessing or solving problems when the current node has no child with move.
    bool IsBlockedMove(uint32_t move);
    // The guess mark for move at the current node (a ClickMark).
    int ClassifyGuess(uint32_t move);
    // Toggles point (with block, every stone of its block) in the current node's list of
    // property.
    void ToggleTemporaryMark(int point, int property, bool block);

private:
    bool SameEvent(int point, bool shift, bool ctrl, bool alt, bool caps) const;
    void TrackMarking(int point);
    void TrackPreview(int point, bool shift, bool ctrl);
    void ShowGuessOrMark(int point, uint32_t move, bool ctrl);
    void ReleaseMovedMove(int point, bool ctrl);
    void PutMovedMoveBack();

    UserInterface* m_owner;
    int m_lastPoint;
    int m_pressPoint;
    uint8_t m_previewShown = 0;
    uint8_t m_lastShift = 0;
    uint8_t m_lastCtrl = 0;
    uint8_t m_lastAlt = 0;
    uint8_t m_lastCaps = 0;
    uint8_t m_add = 1;
    uint8_t m_tempMarkShown = 0;
    uint8_t m_tempMarkBlock = 0;
    uint8_t m_movingLastMove = 0;
    uint8_t m_rectangle = 0;
    // The computer was to play at the press: the game's board, which its worker follows move
    // by move, shows no preview and no lifted stone, and the release plays and marks nothing.
    uint8_t m_computerToPlay = 0;
    // The computer was to play when the tracker was made, before a waiting answer was played:
    // the click is the computer's turn's, whatever it finds on the board.
    uint8_t m_computersTurnShown = 0;
    int m_tempMarkProperty = 0;
    int m_movedColour = 1;
};
