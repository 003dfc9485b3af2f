// The compiled string table, generated from resources/strings: entries sorted by id.
#pragma once

struct StringTableEntry
{
    int id;
    const char* text;  // UTF-8
};

extern const StringTableEntry kStringTable[];
extern const int kStringTableSize;
