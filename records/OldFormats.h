// Readers of the older text formats of game records and problems, chosen by the SGF reader
// from the first character of a game: '[' UGF/UGI ("[Header]" and "[Data]" sections), 'O' the
// "Oro2000" line format, '$' packed problem lines, and a keyword line for the Ishi Press
// format. None of these formats is written.
//
// Each reader first checks its header; when the text is not in its format it gives every byte
// it looked at back to the input and returns NotMine, so that a line of free text in front of
// an SGF game that happens to start with one of these characters costs nothing.
#pragma once

#include "foundation/CellList.h"
#include "records/Node.h"

class RecordInput;
class GameReadObserver;

struct OldFormatResult
{
    enum Kind
    {
        NotMine,   // nothing consumed beyond the first character
        NoGame,    // the format's text was read but held no game
        Game,
    };
    Kind kind = NotMine;
    Node root;
};

// Called after the '['.
OldFormatResult ReadUgf(RecordInput& input);
// Called with the 'O' already read.
OldFormatResult ReadOro2000(RecordInput& input);
// Called after the '$'.
OldFormatResult ReadDollarProblem(RecordInput& input);

// The Ishi Press keyword format: the first token of the line ahead is a keyword valid
// outside comments. Consumes nothing.
bool IsIshiPress(RecordInput& input);
// Reads all games of the rest of the input into games; true when a game was started.
// An error ends the read with message 512 through the observer; the games read stay.
bool ReadIshiPress(RecordInput& input, CellList& games, GameReadObserver* observer);
