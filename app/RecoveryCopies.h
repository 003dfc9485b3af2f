// Changes that an ending run cannot ask about: when the program is told to end (SIGTERM, the
// end of the desktop session), no question can be answered, so every changed file is written
// as a recovery copy into the per-user data folder instead, never over the user's own file,
// and the next start says where each copy is.
#pragma once

#include <string>
#include <vector>

#include "foundation/WideString.h"

class FileArray;

struct RecoveryCopy
{
    WideString original; // the file's path; empty for a game never saved
    WideString copy;     // where its changed games were written
};

// The folder that holds the recovery copies: "Recovered" in DataFolder().
std::string RecoveryFolder();

// Writes each changed file of files that would be offered for saving on closing (changed and
// asking to save) as a copy in the recovery folder, named after the original with the time
// ("game (recovered 2026-12-17 13-05-09).sgf"), and notes each one for the next start. The
// files themselves stay as they are. Returns the copies written.
std::vector<RecoveryCopy> WriteRecoveryCopies(FileArray& files);

// The copies noted by an earlier run that had to end, once: the note is removed. Empty when
// there are none.
std::vector<RecoveryCopy> TakeRecoveryNotes();

// The next start's message: where each copy is.
WideString RecoveryMessage(const std::vector<RecoveryCopy>& copies);
