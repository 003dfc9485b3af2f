// The code pages this program knows by their Windows numbers, with the charset names records
// use for them and the ICU converters that implement them. Shared by the text conversions and
// the code-page list; not a public list of what is installed (see CodePageConverter for that).
#pragma once

#include <span>

struct UConverter;

// Flag bits of a code-page entry, as the list of installed code pages reports them.
constexpr unsigned kCodePageValid = 0x20000;    // a converter for it is present
constexpr unsigned kCodePageSavable = 0x200;    // text can be saved in it
constexpr int kUserDefinedCodePage = 50000;

struct CodePageEntry
{
    int codePage;
    int familyCodePage;
    const char* converterName;  // the name ICU opens it by
    const char* webCharset;     // the name game records and servers use
    const char* description;
    bool savable;
};

// Every known code page, in the order the code-page list offers them.
std::span<const CodePageEntry> KnownCodePages();

// The entry of codePage, or nullptr when the program does not know it.
const CodePageEntry* FindKnownCodePage(int codePage);

// Opens a fresh ICU converter for codePage; nullptr when unknown or not installed.
// The caller closes it with ucnv_close.
UConverter* OpenCodePageConverter(int codePage);

// The known code page that ICU converts with the same converter as the charset name stands
// for ("latin1", "GBK", "Shift-JIS"); 0 when ICU does not know the name or no installed code
// page of the table uses that converter.
int FindCodePageByConverterName(const char* name);
