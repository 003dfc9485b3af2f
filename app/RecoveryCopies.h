// Changes that an ending run cannot ask about: when the program is told to end (SIGTERM or
// SIGHUP at the end of the desktop or terminal session, the display going away), no question
// can be answered, so every changed file is written as a recovery copy instead, never over the
// user's own file, and the next start says where each copy is, or which changes were lost.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "foundation/WideString.h"

class FileArray;

struct RecoveryCopy
{
    WideString original; // the file's path; empty for a game never saved
    WideString copy;     // where its changed games were written; empty when no place took them
};

// The folder that holds the recovery copies: "Recovered" in DataFolder().
std::string RecoveryFolder();

// Writes each changed file of files that would be offered for saving on closing (changed and
// asking to save) as a copy, named after the original with the time ("game (recovered
// 2026-12-17 13-05-09).sgf"), and notes each one for the next start. The copies go to the
// recovery folder; one that it cannot take (a read-only or full disk) goes to the home folder,
// else to the temporary folder. The note goes to the recovery folder, else to the config
// folder. Whatever did not go the usual way (a copy elsewhere, a change no place took, a note
// that could not be kept) is told on terminal at once, with the system's reasons. The files
// themselves stay as they are. Returns every changed file with its copy. Touches no window.
std::vector<RecoveryCopy> WriteRecoveryCopies(FileArray& files, std::ostream& terminal);

// The copies noted by an earlier run that had to end, once: the notes are removed. Empty when
// there are none.
std::vector<RecoveryCopy> TakeRecoveryNotes();

// The next start's message: where each copy is, and which changes no place took.
WideString RecoveryMessage(const std::vector<RecoveryCopy>& copies);
