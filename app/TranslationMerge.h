// Merge Translations: takes the texts of another translation memory into a translation tab's
// table, one language at a time and only where the user agrees. A text the table lacks is
// added as an edit; a text that differs from one the table has is kept beside it as the
// entry's pending change, for review. Platform-neutral; GUI thread only.
#pragma once

#include "foundation/WideString.h"

class TranslationTable;
class UserInterface;

// The question for one language: which kinds were found, the language's name and "Merge this
// language?".
WideString MergeQuestion(int language, bool newItems, bool conflicts);

// Reads the file and asks, for each language of it (index order) that has new or conflicting
// texts, whether to merge that language; Yes merges it. A file that is missing or no
// translation memory shows message 529 with its path; a damaged one has its reader's message
// (file and line) and nothing of it is merged. False when the file did not read.
bool MergeTranslationFile(UserInterface& ui, TranslationTable& target, const WideString& path);
