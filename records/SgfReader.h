// Reading record files into game trees: SGF of format versions 1 to 4 (long property names
// of version 3 and earlier included) and, chosen by the first character of a game, the older
// formats of OldFormats.h. Unknown properties are kept by identifier so that they are written
// back unchanged. Nothing in a file stops the reader: what can be read is read, and what
// could not is listed with its line and column.
#pragma once

#include <vector>

#include "foundation/CellList.h"
#include "foundation/GameFileStream.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"
#include "records/Node.h"

// The observer of a long read (the game library's progress dialog): progress and cancel
// from the stream, plus the messages and the count of games read.
class GameReadObserver : public ProgressObserver
{
public:
    // A message by string id; flags are message-box style bits (48 warning, 16 error).
    virtual void ShowMessage(int stringId, int flags) = 0;
    virtual void ShowMessageText(const WideString& text, int flags) = 0;
    // One more game was read; the observer updates its display.
    virtual void AddGameRead() = 0;
    // Asked after every game: true when the user asked to stop, so that a file of many small
    // games stops at once rather than at the stream's next cancel poll. Must be cheap.
    virtual bool IsStopRequested() { return false; }
};

// What a read could not use, with its place in the file.
// String ids of the problems a read can find.
namespace ReadProblemText {
enum : int
{
    Summary = 5900,          // "^: line ^, column ^: ^"
    OneMore = 5901,
    MoreProblems = 5902,
    UnclosedGame = 5903,
    SecondTree = 5904,
    NoMemory = 5905,
    PointsOutsideSize = 5906,
    UnclosedValue = 5907,
    LongValue = 5908,
    MoveOffBoard = 5909,
    UnknownCharset = 5910,
    BoardSize = 5911,
    DamagedFile = 5912,
    OldMoveOffBoard = 5913,
    Handicap = 5914,
    Komi = 5915,
    IshiPress = 5916,        // "... (error ^)"
    EmptyTree = 5917,
    NodeOutsideTree = 5918,
    SkippedText = 5919,
};
}

struct ReadProblem
{
    int line;
    int column;
    WideString text;
};

class ReadReport
{
public:
    // The first problems of a read; later ones are only counted.
    static constexpr int MaxKept = 100;

    // Past MaxKept problems the text is kept only when keepAlways is set.
    void Add(int line, int column, const WideString& text, bool keepAlways = false);
    bool IsEmpty() const { return m_count == 0; }
    int Count() const { return m_count; }
    const std::vector<ReadProblem>& Problems() const { return m_problems; }
    void Clear();
    // Forgets the problems after the first count.
    void DropFrom(int count);
    // "file: line L, column C: text" for the first problem, and how many more there were.
    WideString Summary(const WideString& fileName) const;

private:
    std::vector<ReadProblem> m_problems;
    int m_count = 0;
};

// Message-box style bits of the reader's messages.
constexpr int MessageWarningIcon = 48;
constexpr int MessageErrorIcon = 16;

// Reads every game of the reader's file or text into games (a list of root handles), which
// is emptied first. Nothing happens when the reader is not open. legacy is set when a game
// used the first format's markup (the caller converts it). textBefore, when given, receives
// the text in front of the first game. With showWarnings the board-size warnings are shown
// (once per call) through the observer. Problems go to report when given; with an observer
// they are also shown once, as one message naming the file and the first place.
void ReadGameFile(GameFileReader& reader, CellList& games, bool& legacy, NarrowString* textBefore,
                  bool showWarnings, GameReadObserver* observer, ReadReport* report = nullptr);

// Reads games from an 8-bit text (a clipboard text, a test fixture): ReadGameFile on an
// in-memory reader without observer.
void ReadGamesFromText(const char* text, CellList& games, ReadReport* report = nullptr);
