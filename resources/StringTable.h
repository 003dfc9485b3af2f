// The program's string table: every user-visible text by its string id.
#pragma once

// The text of a string id in UTF-8, or nullptr when the table has no such id.
const char* FindStringTableText(int id);
