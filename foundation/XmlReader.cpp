/*
 * Reads an XML file forward, one start tag at a time, holding only the open elements' names, the
 * current tag's raw attributes and the collected text. NextElement drives it: it returns true at a
 * start tag, and false at the end tag of the enclosing element, at the end of the file or on
 * damage. Bytes pass through Next, which checks UTF-8, and any fault goes through Fail, which sets
 * an error that stops further reading. Only SkipDamagedElement clears that error, by searching the
 * raw stream for an element's end. Attributes are decoded on request, texts at their end tag.
 */
#include "foundation/XmlReader.h"

#include "foundation/Failure.h"

#include <cstring>
#include <string>

namespace {

constexpr int Utf8CodePage = 65001;

// Names are ASCII only here; a byte of 0x80 or above neither starts nor continues one.
bool IsNameStart(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsNameChar(int c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsHexDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The length of the character or entity reference at text[i] (an ampersand), 0 when none
// stands there: "&name;", "&#digits;" or "&#xhex;".
int ReferenceLength(const char* text, int n, int i)
{
    // Only the form is checked, not whether the name is known: "&foo;" passes with length 5. For
    // "&#x41;" the digits run from index 3 to 5, the semicolon stands at 5, and the result is 6.
    int j = i + 1;
    if (j < n && text[j] == '#') {
        ++j;
        const bool hex = j < n && text[j] == 'x';
        if (hex)
            ++j;
        const int first = j;
        while (j < n && (hex ? IsHexDigit(text[j]) : (text[j] >= '0' && text[j] <= '9')))
            ++j;
        if (j == first)
            return 0;
    } else {
        if (j >= n || !IsNameStart(text[j]))
            return 0;
        while (j < n && IsNameChar(text[j]))
            ++j;
    }
    return j < n && text[j] == ';' ? j + 1 - i : 0;
}

// Every ampersand starts a reference.
bool HasOnlyReferences(const NarrowString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] == '&' && ReferenceLength(text.Data(), text.Length(), i) == 0)
            return false;
    }
    return true;
}

// Replaces the references amp, lt and gt (and quot when asked) by their characters; any other
// ampersand stays as it is. The result is converted from UTF-8.
WideString DecodeEntities(const char* text, int n, bool withQuot)
{
    NarrowString bytes;
    bytes.Reserve(n);
    // One pass, and decoded characters are not looked at again: "&amp;lt;" gives "&lt;", not an
    // angle bracket. Numeric references such as "&#65;" stay as written.
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '&') {
            const char* rest = text + i + 1;
            const int left = n - i - 1;
            auto is = [&](const char* entity) {
                const int length = static_cast<int>(std::strlen(entity));
                return left >= length && std::memcmp(rest, entity, static_cast<size_t>(length)) == 0;
            };
            if (is("amp;")) {
                bytes += '&';
                // Skips the four bytes of "amp;"; the loop's own step passes the ampersand. The
                // other cases count the same way.
                i += 4;
                continue;
            }
            if (is("lt;")) {
                bytes += '<';
                i += 3;
                continue;
            }
            if (is("gt;")) {
                bytes += '>';
                i += 3;
                continue;
            }
            if (withQuot && is("quot;")) {
                bytes += '"';
                i += 5;
                continue;
            }
        }
        bytes += c;
    }
    return WideString(bytes, Utf8CodePage);
}

// Finds the value of an attribute in the bytes of a start tag: name="value" or name='value'
// with nothing around the equals sign. False when the name does not occur so.
bool FindAttribute(const NarrowString& raw, const char* wanted, int& first, int& length)
{
    // Walks name by name and steps over quoted values, so in a="id=1" id="2" a search for id finds
    // the second. first and length describe a range within raw and are left untouched when the
    // result is false.
    const char* text = raw.Data();
    const int n = raw.Length();
    const size_t wantedLength = std::strlen(wanted);
    int i = 0;
    while (i < n) {
        while (i < n && !IsNameStart(text[i]))
            ++i;
        if (i >= n)
            break;
        const int nameStart = i;
        while (i < n && IsNameChar(text[i]))
            ++i;
        // The whole name must match: "lang" does not find "xml:lang", because the colon belongs to
        // the name.
        const bool named = static_cast<size_t>(i - nameStart) == wantedLength &&
                           std::memcmp(text + nameStart, wanted, wantedLength) == 0;
        if (i >= n || text[i] != '=')
            continue;
        ++i;
        int valueStart = i;
        int valueLength = 0;
        // An unquoted value counts as present but empty. A quote that is never closed makes the
        // value run to the end of the bytes.
        if (i < n && (text[i] == '"' || text[i] == '\'')) {
            const char quote = text[i++];
            valueStart = i;
            while (i < n && text[i] != quote)
                ++i;
            valueLength = i - valueStart;
            if (i < n)
                ++i;
        }
        if (named) {
            first = valueStart;
            length = valueLength;
            return true;
        }
    }
    return false;
}

} // namespace

XMLReader::XMLReader(const WideString& path) : m_stream(path, GameFileStream::Read)
{
}

XMLReader::~XMLReader() = default;

// Every byte passes here, so that a file that is not UTF-8 text is refused wherever it goes
// wrong. A zero byte is no XML character either.
int XMLReader::Next()
{
    // A byte put back was checked and its line counted the first time, so it is returned directly.
    // Only one fits; -1 means none, which makes putting back the end of the file harmless.
    if (m_back >= 0) {
        const int c = m_back;
        m_back = -1;
        return c;
    }
    if (m_error)
        return -1;
    const int c = m_stream.GetChar();
    if (c < 0) {
        if (m_utf8Pending > 0)
            Fail("the file ends inside a UTF-8 character");
        return -1;
    }
    if (m_utf8Pending > 0) {
        // Only the second byte of a character has a narrowed range; after it the usual 0x80 to
        // 0xBF applies. E2 82 AC passes, while E0 80 80 fails at its second byte, which must be at
        // least 0xA0.
        if (c < m_utf8Low || c > m_utf8High) {
            Fail("the file is not UTF-8 text");
            return -1;
        }
        --m_utf8Pending;
        m_utf8Low = 0x80;
        m_utf8High = 0xBF;
        return c;
    }
    if (c == '\n')
        ++m_line;
    // 0x80 to 0xBF cannot begin a character, 0xC0 and 0xC1 would only begin overlong forms, and
    // bytes above 0xF4 lie beyond U+10FFFF.
    if (c == 0 || (c >= 0x80 && c < 0xC2) || c > 0xF4) {
        Fail(c == 0 ? "the file holds a zero byte: it is not UTF-8 text" : "the file is not UTF-8 text");
        return -1;
    }
    if (c >= 0xC2) {
        m_utf8Pending = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The second byte rules out overlong forms, surrogates and code points above U+10FFFF.
        m_utf8Low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        m_utf8High = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    }
    return c;
}

void XMLReader::Back(int c)
{
    m_back = c;
}

// Returns false so that callers can return its result directly. Only the first fault is reported:
// when Next fails inside a tag, the caller's own message about an unclosed tag adds nothing. The
// error is set even when reporting is off.
bool XMLReader::Fail(const char* what)
{
    if (m_firstDamageLine == 0)
        m_firstDamageLine = m_line;
    if (!m_error && m_reportsDamage) {
        std::string message = "XMLReader::NextElement: ";
        message += what;
        message += " at line " + std::to_string(m_line) + " of ";
        message += NarrowString(m_stream.GetFileName(), Utf8CodePage).Data();
        MIVOREL_REPORT_FAILURE(false, message.c_str());
    }
    m_error = true;
    return false;
}

// Passes over bytes that cannot start a name, but gives up at an angle bracket, which is then
// consumed. The byte after the name is put back, since it may be the one closing the tag.
bool XMLReader::ReadName(NarrowString& name)
{
    name.Clear();
    int c = Next();
    while (c >= 0 && !IsNameStart(c)) {
        if (c == '<' || c == '>')
            return false;
        c = Next();
    }
    while (c >= 0 && IsNameChar(c)) {
        name += static_cast<char>(c);
        c = Next();
    }
    Back(c);
    return !name.IsEmpty();
}

// To visit the children of an element, call this repeatedly with its name until it returns false.
// End tags of other elements are passed over on the way. As false also stands for damage and the
// end of the file, the error state tells these apart.
bool XMLReader::NextElement(const char* enclosing)
{
    if (m_error)
        return false;
    // An element such as <note/> has no end tag, so its end is acted out on the call after the one
    // that returned it. A loop with "note" as enclosing then ends at once, without reading on into
    // the siblings.
    if (m_emptyElementOpen) {
        m_emptyElementOpen = false;
        --m_depth;
        m_decodedText.Clear();
        if (m_tagName == enclosing) {
            m_collecting = false;
            return false;
        }
    }
    for (;;) {
        const int c = Next();
        // The order matters: an error already set by Next is kept, then a failed read is told
        // apart from a real end, and only a real end with elements still open counts as an
        // unclosed element.
        if (c < 0) {
            if (m_error)
                return false;
            if (m_stream.HasReadError()) {
                std::string what = "the file could not be read to its end (";
                what += m_stream.GetReadErrorText();
                what += ")";
                return Fail(what.c_str());
            }
            if (m_depth > 0) {
                std::string what = "the element <";
                what += m_open[m_depth - 1].Data();
                what += "> is not closed";
                return Fail(what.c_str());
            }
            return false;
        }
        if (c != '<') {
            if (m_collecting)
                m_text += static_cast<char>(c);
            continue;
        }
        const int next = Next();
        if (next == '/') {
            bool atEnclosingEnd = false;
            if (!ReadEndTag(enclosing, atEnclosingEnd) || atEnclosingEnd)
                return false;
        } else if (next == '?') {
            if (!SkipDeclaration())
                return false;
        } else if (next == '!') {
            if (!SkipMarkup())
                return false;
        } else {
            // This byte is the first of the tag's name, which ReadStartTag has to see.
            Back(next);
            return ReadStartTag();
        }
    }
}

bool XMLReader::ReadStartTag()
{
    if (!ReadName(m_tagName))
        return Fail("a tag without a name");
    m_rawAttributes.Clear();
    for (;;) {
        const int c = Next();
        if (c == '>')
            break;
        if (c < 0 || c == '<') {
            std::string what = "the tag <";
            what += m_tagName.Data();
            what += " is not closed";
            return Fail(what.c_str());
        }
        m_rawAttributes += static_cast<char>(c);
    }
    // The slash of an empty element is found behind trailing blanks and cut off, so that it does
    // not end up among the attributes.
    NarrowString trimmed = m_rawAttributes;
    trimmed.TrimRight();
    const bool empty = trimmed.EndsWith("/");
    if (empty)
        m_rawAttributes = NarrowString(trimmed.Data(), trimmed.Length() - 1);
    // Must come before both writes to m_open below, which would otherwise run past its end.
    if (m_depth == MaxDepth)
        return Fail("elements nested more than 10 deep");
    if (!HasOnlyReferences(m_rawAttributes)) {
        // The element is open, so that a caller can pass over it up to its end tag.
        if (!empty)
            m_open[m_depth++] = m_tagName;
        return Fail("an ampersand that starts no reference in an attribute");
    }
    m_open[m_depth++] = m_tagName;
    m_emptyElementOpen = empty;
    m_collecting = true;
    // The text starts afresh at each start tag, so what a parent held before this child is
    // dropped.
    m_text.Clear();
    m_decodedText.Clear();
    return true;
}

bool XMLReader::ReadEndTag(const char* enclosing, bool& atEnclosingEnd)
{
    if (!ReadName(m_tagName))
        return Fail("an end tag without a name");
    int c = Next();
    // Blanks and line ends may stand between the name and the bracket.
    while (IsBlankChar(c) || c == '\r' || c == '\n')
        c = Next();
    if (c != '>')
        return Fail("an end tag that is not closed");
    if (m_depth == 0 || !(m_open[m_depth - 1] == m_tagName)) {
        std::string what = "the end tag </";
        what += m_tagName.Data();
        what += "> closes no open element";
        if (m_depth > 0) {
            what += " (open: <";
            what += m_open[m_depth - 1].Data();
            what += ">)";
        }
        return Fail(what.c_str());
    }
    // Lowered before the text is checked: on a bad ampersand the element already counts as closed,
    // and m_damagedAtClose tells SkipDamagedElement so.
    --m_depth;
    if (!HasOnlyReferences(m_text)) {
        m_damagedAtClose = true;
        return Fail("an ampersand that starts no reference in a text");
    }
    // In a text "&quot;" stays as written; only attribute values have it decoded.
    m_decodedText = DecodeEntities(m_text.Data(), m_text.Length(), false);
    atEnclosingEnd = m_tagName == enclosing;
    if (atEnclosingEnd)
        m_collecting = false;
    return true;
}

// "<?" has been read. The XML declaration must not name another encoding than UTF-8;
// processing instructions are passed over.
bool XMLReader::SkipDeclaration()
{
    NarrowString content;
    for (;;) {
        const int c = Next();
        if (c < 0)
            return Fail("a declaration that is not closed");
        if (c == '>')
            break;
        content += static_cast<char>(c);
    }
    // The byte after "xml" must be a blank or line end, so "xml-stylesheet" is passed over as a
    // processing instruction. The length test keeps content[3] within the text.
    if (!content.StartsWith("xml") || content.Length() < 4 || !(IsBlankChar(content[3]) || content[3] == '\r' || content[3] == '\n'))
        return true;
    int first = 0;
    int length = 0;
    if (!FindAttribute(content, "encoding", first, length))
        return true;
    NarrowString encoding(content.Data() + first, length);
    if (encoding.EqualsNoCase(NarrowString("utf-8")) || encoding.EqualsNoCase(NarrowString("utf8")))
        return true;
    std::string what = "the file is in the encoding ";
    what += encoding.Data();
    what += ", not UTF-8";
    return Fail(what.c_str());
}

// "<!" has been read: a comment, passed over to its "-->", or a document type declaration,
// passed over to its closing angle bracket (behind any internal subset in brackets).
// CDATA sections are refused.
bool XMLReader::SkipMarkup()
{
    int c = Next();
    if (c == '-') {
        if (Next() != '-')
            return Fail("a malformed comment");
        // The two opening dashes do not count, so "<!-->" does not close itself. More than two
        // dashes before the bracket still end the comment.
        int dashes = 0;
        for (;;) {
            c = Next();
            if (c < 0)
                return Fail("a comment that is not closed");
            if (c == '>' && dashes >= 2)
                return true;
            dashes = c == '-' ? dashes + 1 : 0;
        }
    }
    if (c == '[')
        return Fail("CDATA sections are not supported");
    // Inside brackets an angle bracket ends nothing: in <!DOCTYPE tmx [<!ELEMENT seg ANY>]> only
    // the last one closes the declaration.
    int brackets = 0;
    for (; c >= 0; c = Next()) {
        if (c == '[')
            ++brackets;
        else if (c == ']' && brackets > 0)
            --brackets;
        else if (c == '>' && brackets == 0)
            return true;
    }
    return Fail("a declaration that is not closed");
}

// Gives up the element at depth level, counted from 1, and lets reading go on behind it. It works
// only after damage, not after a failed read, and returns false when no matching end is found.
bool XMLReader::SkipDamagedElement(int level)
{
    if (!m_error || m_stream.HasReadError() || level < 1)
        return false;
    if (m_depth < level) {
        // Only damage found in the element's own text at its end tag leaves it closed already;
        // any other lies outside it.
        if (!m_damagedAtClose || m_depth != level - 1)
            return false;
        // The end tag has been read completely, so the stream already stands behind the element
        // and nothing needs searching.
        m_error = false;
        m_damagedAtClose = false;
        m_utf8Pending = 0;
        m_back = -1;
        m_text.Clear();
        m_decodedText.Clear();
        return true;
    }
    // The raw bytes are searched for "</name" and its '>': what lies between is not read as
    // XML, so the damage cannot stop the search.
    const std::string endTag = std::string("</") + m_open[level - 1].Data();
    size_t matched = 0;
    bool inEndTag = false;
    m_back = -1;
    for (;;) {
        // Reads the stream directly, without the UTF-8 check in Next, and so has to count lines
        // itself.
        const int c = m_stream.GetChar();
        if (c < 0)
            return false;
        if (c == '\n')
            ++m_line;
        if (inEndTag) {
            if (c == '>')
                break;
            // The name went on, as in "</tuv>" when "</tu" is sought, so the search starts over.
            if (!IsBlankChar(c) && c != '\r' && c != '\n') {
                inEndTag = false;
                matched = 0;
            }
            continue;
        }
        if (c == endTag[matched]) {
            if (++matched == endTag.size())
                inEndTag = true;
        } else
            matched = c == '<' ? 1 : 0;
    }
    m_error = false;
    m_damagedAtClose = false;
    m_utf8Pending = 0;
    m_depth = level - 1;
    // Left set, it would make the next NextElement lower the depth a second time.
    m_emptyElementOpen = false;
    m_collecting = true;
    m_text.Clear();
    m_decodedText.Clear();
    return true;
}

bool XMLReader::IsTag(const char* name) const
{
    return m_tagName == name;
}

// A missing attribute and an empty one both give the empty string, so the typed getters below use
// their default for either.
WideString XMLReader::GetAttribute(const char* name)
{
    int first = 0;
    int length = 0;
    if (!FindAttribute(m_rawAttributes, name, first, length))
        return WideString();
    return DecodeEntities(m_rawAttributes.Data() + first, length, true);
}

// Only "0" and "1" are recognised; any other value, "true" included, gives the default.
bool XMLReader::GetBoolAttribute(const char* name, bool defaultValue)
{
    const WideString value = GetAttribute(name);
    if (value == u"0")
        return false;
    if (value == u"1")
        return true;
    return defaultValue;
}

int XMLReader::GetIntAttribute(const char* name, int defaultValue)
{
    const WideString value = GetAttribute(name);
    return value.IsEmpty() ? defaultValue : value.ParseInt();
}

double XMLReader::GetDoubleAttribute(const char* name, double defaultValue)
{
    const WideString value = GetAttribute(name);
    return value.IsEmpty() ? defaultValue : value.ParseDouble();
}

// Takes the form "#RRGGBB" and puts red in the lowest byte: "#FF8000" gives 0x000080FF. Any other
// length or first unit gives the default.
uint32_t XMLReader::GetColorAttribute(const char* name, uint32_t defaultValue)
{
    const WideString value = GetAttribute(name);
    if (value.Length() != 7 || value[0] != u'#')
        return defaultValue;
    int pos = 1;
    // The three calls share pos and must run in this order, each taking the next two digits.
    const uint32_t red = value.ParseHex(pos, 2);
    const uint32_t green = value.ParseHex(pos, 2);
    const uint32_t blue = value.ParseHex(pos, 2);
    return red | (green << 8) | (blue << 16);
}
