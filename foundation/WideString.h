// The program's UTF-16 string: everything a user sees, file names, game-record texts.
// A small value type: texts of up to 17 units live in the inline buffer; longer ones in an
// owned heap buffer that grows by doubling up to 5,000 units and by 5,000 units after that.
// The shared operations (searching, editing, parsing, formatting) are in StringBase.h.
#pragma once

#include "foundation/StringBase.h"

#include <iosfwd>

class NarrowString;

class WideString : public StringBase<char16_t>
{
public:
    using StringBase<char16_t>::StringBase;
    WideString() noexcept = default;
    WideString(const StringBase<char16_t>& text) : StringBase<char16_t>(text) {}
    // A one-unit string.
    explicit WideString(char16_t unit);
    // The text of a string id (LoadString). Note that a plain char argument picks this
    // constructor: write u'x' for a one-unit string.
    explicit WideString(int stringId);
    // Code-page text to UTF-16. codePage 0 is the system's ANSI code page (UTF-8 here),
    // 65001 UTF-8; a failed conversion gives the empty string.
    WideString(const NarrowString& text, int codePage);

    WideString& operator=(const char16_t* text)
    {
        Assign(text);
        return *this;
    }

    // At most n bytes, stopping at a 0 byte, each widened to one unit (Latin-1).
    void AssignBytes(const char* bytes, int n);
    // At most n units, stopping at a 0 unit.
    void AssignUpTo(const char16_t* units, int n);
    // Copies the low byte of each unit, terminator included, at most n bytes.
    void CopyLowBytes(char* buffer, int n) const;
    // True when some unit is 256 or above (such a text must be saved as UTF-8).
    bool HasNonLatin1Chars() const;

    // --- Resource texts and placeholders
    // The text of a string id: the current UI translation first, else the program's
    // string table. True when the text is not empty; an unknown id gives the empty string.
    bool LoadString(int id);
    // Replaces the first mark unit by a text; false, string unchanged, when there is none.
    // Message texts use '^' and are filled left to right, one call per caret.
    bool FillPlaceholder(char16_t mark, const char16_t* text);
    bool FillPlaceholder(char16_t mark, const WideString& text) { return FillPlaceholder(mark, text.Data()); }
    bool FillPlaceholder(char16_t mark, int value);
    // The number formatted as AppendDouble(value, decimals).
    bool FillPlaceholder(char16_t mark, double value, int decimals);

    // n, a space and the singular word for exactly 1, the plural otherwise.
    void AppendGameCount(int n);
    void AppendFileCount(int n);
    void AppendMoveCount(int n);
    void AppendPlayerCount(int n);
    void AppendProblemCount(int n);

    // --- Menu labels
    // Removes the first '&' when followed by a letter, digit or '&', and returns that unit
    // upper-cased; returns 0 and changes nothing otherwise.
    char16_t RemoveMnemonic();
    // Turns a label carrying its mnemonic as a " (X)" suffix into the menu form:
    // "Open (O)" -> "&Open", "Save (X)" -> "Save (&X)"; with removeOnly "Open (O)" -> "Open".
    void ApplyMnemonicSuffix(bool removeOnly);
};

// Writes the text converted to the ANSI code page (UTF-8).
std::ostream& operator<<(std::ostream& out, const WideString& text);

// printf-style formatting of a UTF-16 format into buffer (size units with the terminator;
// the result is cut to fit). %s and %c take UTF-16 (const char16_t*, char16_t passed as int),
// %hs a byte text; the other conversions are the C library's. Returns the length written.
int FormatText(char16_t* buffer, int size, const char16_t* format, ...);

// Appends a one- or two-character code held in two bytes (a second byte of 0 is not
// appended), such as an SGF property identifier.
void AppendShortCode(WideString& text, const char code[2]);

// Installs the lookup that the UI translation tables provide: it returns false when no
// translation is loaded, else true with text set to the id's text in the current language
// (which may be empty: then the string table's text is used). Null removes it.
using TranslationLookup = bool (*)(int id, WideString& text);
void SetTranslationLookup(TranslationLookup lookup);

// The string table's own text of an id, ignoring translations (what the English column of
// a translation table starts from). False, text empty, for an unknown id.
bool LoadStringTableText(int id, WideString& text);
