// The list of installed code pages and charset names, on ICU's converters.
#include "foundation/CodePageConverter.h"

#include "foundation/CodePageTable.h"
#include "foundation/Translation.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <memory>

namespace {

// Set only by a successful InitLanguageSupport. The free functions at the end of the file test it
// before use, so calling them before start-up or after FreeLanguageSupport is harmless.
std::unique_ptr<CodePageConverter> g_converter;

// Changes A to Z only and does not depend on the C locale. Bytes above 0x7F come back unchanged,
// whether char is signed or not.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An ASCII name against a list text, without regard to ASCII case.
bool EqualsNoCase(const WideString& text, const char* name)
{
    int i = 0;
    // The length test comes before text[i] is read, and units above 0x7F are refused before the
    // cast. Without that, U+0141 would be narrowed to 0x41 and pass for 'A'.
    for (; name[i]; ++i)
        if (i >= text.Length() || text[i] > 0x7F
            || AsciiLower(static_cast<char>(text[i])) != AsciiLower(name[i]))
            return false;
    // The name has ended here, so the two are equal only if the text ends too: "big" stops at i =
    // 3 and does not match "big5", whose length is 4.
    return i == text.Length();
}

// The name as it may be shown on a terminal: control characters become '?'.
NarrowString Printable(const char* name)
{
    NarrowString text(name);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, fall
    // below 0x20 and turn every non-ASCII letter into '?'.
    for (int i = 0; i < text.Length(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)
            text.SetAt(i, '?');
    return text;
}

void CutTo99Bytes(NarrowString& text)
{
    // Cutting at a byte position splits no character, because the callers pass Windows-1252 text
    // with one byte per character.
    if (text.Length() > 99)
        text.Delete(99, text.Length() - 99);
}

}  // namespace

CodePageConverter::CodePageConverter()
{
    Open();
}

CodePageConverter::~CodePageConverter()
{
    Close();
}

void CodePageConverter::Open()
{
    // Cleared first, so that a later call can succeed after an earlier one failed.
    m_failed = false;
    // Records default to ISO 8859-1, settings and paths are UTF-8, and the list's names are
    // read through Windows-1252: without these the program cannot work with text at all.
    for (int codePage : {28591, 65001, 1252})
    {
        // Opened only to learn whether ICU has it, and closed again at once. The first missing
        // converter ends the check.
        UConverter* converter = OpenCodePageConverter(codePage);
        if (!converter)
        {
            m_failed = true;
            return;
        }
        ucnv_close(converter);
    }
}

void CodePageConverter::Close()
{
    // The list is rebuilt on the next use because m_filled is cleared too. References and entry
    // pointers handed out earlier must not be used after this.
    m_infos.clear();
    m_filled = false;
    m_cursor = 0;
}

const std::vector<CodePageInfo>& CodePageConverter::GetCodePageInfos()
{
    m_cursor = 0;
    return Infos();
}

const std::vector<CodePageInfo>& CodePageConverter::Infos()
{
    // A flag rather than a test for an empty list, so that a system with no converters at all is
    // not probed again on every call.
    if (m_filled)
        return m_infos;
    for (const CodePageEntry& entry : KnownCodePages())
    {
        UConverter* converter = OpenCodePageConverter(entry.codePage);
        if (!converter)
            continue;  // not installed
        ucnv_close(converter);
        CodePageInfo info;
        // Entries without a converter were skipped above, so each listed one is valid; only the
        // savable bit varies. 1252 gets 0x20200, while 1200, which is not savable in the table,
        // gets 0x20000.
        info.flags = kCodePageValid | (entry.savable ? kCodePageSavable : 0u);
        info.codePage = entry.codePage;
        info.familyCodePage = entry.familyCodePage;
        info.description = WideString(NarrowString(entry.description), 1252);
        info.webCharset = WideString(NarrowString(entry.webCharset), 1252);
        m_infos.push_back(std::move(info));
    }
    m_filled = true;
    return m_infos;
}

const CodePageInfo* CodePageConverter::NextCodePageInfo(NarrowString& description,
                                                        NarrowString& webCharset, int& codePage,
                                                        int& familyCodePage, bool reset)
{
    Infos();
    if (reset)
    {
        // A reset also returns nullptr, so the result alone does not tell it from the end of the
        // list. In both cases the output parameters keep their old values.
        m_cursor = 0;
        return nullptr;
    }
    if (m_cursor >= m_infos.size())
        return nullptr;
    // The entry stays in m_infos, which does not change once filled, so the returned pointer holds
    // until Close or the destructor.
    const CodePageInfo& info = m_infos[m_cursor++];
    description = NarrowString(info.description, 1252);
    CutTo99Bytes(description);
    webCharset = NarrowString(info.webCharset, 1252);
    CutTo99Bytes(webCharset);
    codePage = info.codePage;
    familyCodePage = info.familyCodePage;
    return &info;
}

int CodePageConverter::FindCodePage(const char* name)
{
    // A null name is handled like an empty one: it matches no entry and ends in the message and 0.
    if (!name)
        name = "";
    const std::vector<CodePageInfo>& infos = Infos();
    int number = 0;
    // Only leading digits count, so "932 text" is read as 932. Growth stops once the number
    // reaches 1000000, which bounds it at 9999999.
    for (const char* p = name; *p >= '0' && *p <= '9'; ++p)
        if (number < 1000000)  // far above any code page; keeps the int from overflowing
            number = number * 10 + (*p - '0');

    // A nonzero number decides alone, without falling back to the names: "8859_1" is looked up as
    // 8859, which is not listed, and gives 0. "0" and names without leading digits go on to the
    // name search.
    if (number != 0)
    {
        for (const CodePageInfo& info : infos)
            if (info.codePage == number)
                return number;
        std::printf("The support files for the code page %d have not been installed on this "
                    "system.\n",
                    number);
        return 0;
    }
    // The list's own names go first, so that "gb2312" gives 936 directly, whatever converter ICU
    // would choose for that name. The first match in list order wins.
    for (const CodePageInfo& info : infos)
        if (EqualsNoCase(info.description, name) || EqualsNoCase(info.webCharset, name))
            return info.codePage;
    // Records name their encoding in many ways ("latin1", "GBK", "Shift-JIS"): ask ICU which
    // converter the name stands for and look for a listed code page with that converter.
    if (const int codePage = FindCodePageByConverterName(name))
        for (const CodePageInfo& info : infos)
            if (info.codePage == codePage)
                return codePage;
    // The temporary made by Printable lives until printf has returned, so its Data pointer is
    // valid for the whole call.
    std::printf("The support files for the code page \"%s\" have not been installed on this "
                "system.\n",
                Printable(name).Data());
    return 0;
}

bool CodePageConverter::GetCharsetName(int codePage, WideString& out)
{
    for (const CodePageInfo& info : Infos())
        if (info.codePage == codePage)
        {
            out = info.webCharset;
            return true;
        }
    return false;
}

bool CodePageConverter::IsOffered(const CodePageInfo& info)
{
    // Both bits have to be set, so the UTF-16 entries, which are valid but not savable, stay out
    // of the choice boxes.
    const unsigned required = kCodePageValid | kCodePageSavable;
    return (info.flags & required) == required && info.codePage != kUserDefinedCodePage;
}

void CodePageConverter::FillComboBox(const CodePageItemSink& addItem)
{
    for (const CodePageInfo& info : Infos())
        if (IsOffered(info))
        {
            // Builds for example "Japanese (Shift-JIS): shift_jis". MatchDescription puts its
            // result together in the same form, so the two need to change together.
            WideString item = info.description;
            item += u": ";
            item += info.webCharset;
            addItem(item);
        }
}

bool CodePageConverter::MatchDescription(const WideString& text, WideString& out)
{
    // For "iso-8859-15" the entry "iso-8859-1" matches first with 10 characters and is then
    // replaced by the full name with 11. Since only a longer name replaces the best one, the
    // earlier entry wins a tie.
    const CodePageInfo* best = nullptr;
    for (const CodePageInfo& info : Infos())
        if (IsOffered(info) && text.Contains(info.webCharset.Data(), false)
            && (!best || info.webCharset.Length() > best->webCharset.Length()))
            best = &info;
    if (!best)
        return false;
    out = best->description;
    out += u": ";
    out += text;
    return true;
}

bool InitLanguageSupport(int language, const WideString& uiFile, const WideString& gameInfoFile)
{
    // Built in a local first, so that a converter that failed to open never becomes the
    // process-wide one. On failure an earlier converter is dropped as well and no language files
    // are loaded.
    auto converter = std::make_unique<CodePageConverter>();
    if (converter->HasFailed())
    {
        g_converter.reset();
        return false;
    }
    // In place before the language files are loaded. The result reports on the converter only; it
    // is true whatever the loading does.
    g_converter = std::move(converter);
    LoadLanguageFiles(language, uiFile, gameInfoFile);
    return true;
}

void FreeLanguageSupport()
{
    // Undone in the reverse order of InitLanguageSupport, so the converter still exists while the
    // language files are freed.
    FreeLanguageFiles();
    g_converter.reset();
}

CodePageConverter* GetCodePageConverter()
{
    // The caller borrows the pointer and must not delete it; it dangles after FreeLanguageSupport
    // or another InitLanguageSupport.
    return g_converter.get();
}

int CharsetToCodePage(const WideString& charset)
{
    if (!g_converter)
        return 0;
    // The narrowed copy is a temporary that lasts until FindCodePage returns, which is long enough
    // because only a number comes back.
    return g_converter->FindCodePage(NarrowString(charset, 0).Data());
}

bool GetCodePageName(int codePage, WideString& out)
{
    // GetCharsetName leaves out alone when it finds nothing, so it is cleared here and the caller
    // cannot mistake an old name for the result.
    if (!g_converter || !g_converter->GetCharsetName(codePage, out))
    {
        out.ClearAndShrink();
        return false;
    }
    return true;
}

void FillCodePageComboBox(const CodePageItemSink& addItem)
{
    if (g_converter)
        g_converter->FillComboBox(addItem);
}

bool MatchCodePageName(const WideString& text, WideString& out)
{
    // Unlike GetCodePageName, a failure leaves out unchanged, with or without a converter.
    return g_converter && g_converter->MatchDescription(text, out);
}
