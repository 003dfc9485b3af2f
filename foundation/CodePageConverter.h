// The list of installed code pages and the mapping between charset names (the CA value of a
// record, a server entry's encoding) and Windows code-page numbers. One process-wide
// converter, made by InitLanguageSupport at start-up and used from the GUI thread only.
// The text conversions themselves are in CodePageConvert.h; this only finds code pages and
// their names.
#pragma once

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <functional>
#include <vector>

// One entry of the code-page list.
struct CodePageInfo
{
    unsigned flags;  // kCodePageValid, kCodePageSavable (CodePageTable.h)
    int codePage;
    int familyCodePage;  // the Windows code page of its script
    WideString description;  // "Japanese (Shift-JIS)"
    WideString webCharset;   // "shift_jis"
};

// Receives the items of a code-page choice box, one call per item in list order.
using CodePageItemSink = std::function<void(const WideString& item)>;

class CodePageConverter
{
public:
    // Opens at once; HasFailed tells whether that worked.
    CodePageConverter();
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // Makes sure the converters the program cannot run without are present.
    void Open();
    // Frees the code-page list.
    void Close();
    bool HasFailed() const { return m_failed; }

    // The list of installed code pages, filled on first use; moves the walking cursor back
    // to the first entry.
    const std::vector<CodePageInfo>& GetCodePageInfos();
    // The entry under the cursor, its description and web charset as Windows-1252 texts of
    // at most 99 bytes, its code page and family code page; then the cursor moves on.
    // nullptr past the end. With reset set, only moves the cursor back to the first entry.
    const CodePageInfo* NextCodePageInfo(NarrowString& description, NarrowString& webCharset,
                                         int& codePage, int& familyCodePage, bool reset);

    // The code page of a number ("1252") or of a name, compared without regard to ASCII
    // case with the descriptions and web charsets of the list, then with the other names
    // ICU knows for the listed code pages ("latin1", "GBK"). 0, with a line on the standard
    // output, when nothing installed matches.
    int FindCodePage(const char* name);
    // The web charset of a listed code page; false, out unchanged, when it is not listed.
    bool GetCharsetName(int codePage, WideString& out);
    // One item per offered code page: the description, ": " and the web charset.
    void FillComboBox(const CodePageItemSink& addItem);
    // Finds the offered code page whose web charset occurs in text without regard to case
    // (the longest such name, so "iso-8859-15" is not taken for "iso-8859-1"); out becomes
    // its description, ": " and text. False, out unchanged, when none occurs.
    bool MatchDescription(const WideString& text, WideString& out);

    // Offered in choice boxes: valid, savable and not the user-defined code page.
    static bool IsOffered(const CodePageInfo& info);

private:
    // The list, filled on first use; leaves the cursor alone.
    const std::vector<CodePageInfo>& Infos();

    std::vector<CodePageInfo> m_infos;
    bool m_filled = false;
    size_t m_cursor = 0;
    bool m_failed = false;
};

// Creates the process-wide converter and, when it opened, loads the translation files and
// returns true; otherwise no converter is kept and the result is false (start-up fails).
bool InitLanguageSupport(int language, const WideString& uiFile, const WideString& gameInfoFile);
// Frees the translation tables and the converter.
void FreeLanguageSupport();
// The process-wide converter; null outside InitLanguageSupport and FreeLanguageSupport.
CodePageConverter* GetCodePageConverter();

// The helpers below work on the process-wide converter and act as if nothing were installed
// when there is none.

// FindCodePage of the charset name in the ANSI code page (UTF-8).
int CharsetToCodePage(const WideString& charset);
// The web charset of a listed code page; false and an empty out when it is not listed.
bool GetCodePageName(int codePage, WideString& out);
void FillCodePageComboBox(const CodePageItemSink& addItem);
bool MatchCodePageName(const WideString& text, WideString& out);
