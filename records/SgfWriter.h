// Writing game trees as SGF: the root stamped with the application, format version and game
// type, the encoding chosen (UTF-8 when the text needs it and the user allows it), the tree in
// pre-order with variations in parentheses, lines broken after 72 characters, CR LF line
// ends and an empty line after each game. What is written follows the property flags, the
// format version and the save options.
#pragma once

#include "foundation/CellList.h"
#include "foundation/GameFileStream.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"
#include "records/Node.h"

// Writes the game of root and one empty line after it. version 0 takes the root's FF (or the
// writer's current version when it has none). With useSequences, chains of plain moves are
// written as one S value. Changes the root: AP (set or removed), FF, GM and perhaps CA stay
// as written. False when writing broke off; the stream is then marked failed, so that
// closing it keeps the old file.
bool WriteGames(GameFileReader& writer, Node root, int version, bool useSequences, bool writeApplication);

// The save filter: false for properties of the version 4 only when writing version 3, for
// properties never written, for unknown properties when SkipUnknownProps is on and for
// captured stones unless SaveCapturedStones is on.
bool ShouldWriteProperty(const GameFileReader& writer, int number);

// Saves the games (root handles) into the file at path, replacing it only when the whole
// write succeeded; compressed writes one zlib stream. A failed save is reported and leaves
// the old file as it was. A file really named "STRING" is written like any other.
bool SaveGameFile(const WideString& path, const CellList& games, int version, bool useSequences,
                  bool writeApplication, bool compressed = false);

// What a collection's save adds to SaveGameFile: the bytes that stood before the first game,
// the application stamp on the first game only, compression, a call after each game written,
// and why a save failed (told to the caller instead of the failure queue: the user frees space
// or picks another name).
struct SaveGameFileExtras
{
    enum class Failure
    {
        None,
        ReadOnly,
        CannotCreate,
        WriteFailed,
    };

    const NarrowString* textBefore = nullptr;
    bool applicationOnFirstOnly = false;
    bool compressed = false;
    void (*afterGame)(void* context) = nullptr;
    void* context = nullptr;
    Failure failure = Failure::None;
    // The errno behind the failure ("No space left on device"); 0 when there is none.
    int errorCode = 0;
};
bool SaveGameFile(const WideString& path, const CellList& games, int version, bool useSequences,
                  bool writeApplication, SaveGameFileExtras& extras);

// The games as SGF text in memory (the clipboard's copy).
NarrowString WriteGamesToText(const CellList& games, int version, bool useSequences, bool writeApplication);

// The application stamp: "Mivorel:" and the program's version.
NarrowString ApplicationText();
// The stamp's part before the version: "Mivorel:".
const char* ApplicationName();
