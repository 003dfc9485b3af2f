/*
 * Writes an XML document straight to a stream as the calls come in, keeping no tree. A start tag
 * is left without its closing bracket so that attributes can still be added; the next child, text
 * or element end supplies it. The names of the open elements are stacked, and the end tags are
 * taken from that stack. A call out of order marks the stream as failed instead of stopping the
 * caller, so callers can write on without checking and learn the outcome from Close.
 */
#include "foundation/XmlWriter.h"

#include "foundation/Failure.h"

#include <string>

namespace {

constexpr int Utf8CodePage = 65001;

} // namespace

XMLWriter::XMLWriter(const WideString& path) : m_stream(path, GameFileStream::Write)
{
    if (m_stream.IsOpen())
        m_stream.PutString("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
}

XMLWriter::~XMLWriter()
{
    Close();
}

// Reports the first refusal alone: SetFailed below makes HasFailed true, so later refusals, or one
// after a failed write, add no further report.
void XMLWriter::Refuse(const char* what)
{
    if (!m_stream.HasFailed()) {
        std::string message = "XMLWriter: ";
        message += what;
        message += ": ";
        message += NarrowString(m_stream.GetFileName(), Utf8CodePage).Data();
        message += " is not saved";
        MIVOREL_REPORT_FAILURE(false, message.c_str());
    }
    m_stream.SetFailed();
}

bool XMLWriter::Close()
{
    if (m_closed)
        return m_saved;
    // Set before anything else, so that the destructor's own call to Close returns the stored
    // result and element or text calls made after closing do nothing.
    m_closed = true;
    if (!m_stream.IsOpen() && !m_reportsFailure) {
        m_saved = false;
        return false;
    }
    if (!m_stream.IsOpen()) {
        std::string message = "XMLWriter::Close: cannot write ";
        message += NarrowString(m_stream.GetFileName(), Utf8CodePage).Data();
        if (m_stream.IsReadOnly())
            message += " (write-protected)";
        else if (m_stream.IsFolderReadOnly())
            message += " (its folder is write-protected)";
        MIVOREL_REPORT_FAILURE(false, message.c_str());
        m_saved = false;
        return false;
    }
    if (m_depth > 0 || m_refused > 0)
        Refuse("elements are left open");
    else
        m_stream.PutChar('\n');
    m_saved = m_stream.Close();
    return m_saved;
}

void XMLWriter::CloseStartTag()
{
    if (m_startTagOpen) {
        m_stream.PutChar('>');
        m_startTagOpen = false;
    }
}

void XMLWriter::NewLine(int depth)
{
    m_stream.PutChar('\n');
    for (int i = 0; i < depth; ++i)
        m_stream.PutChar('\t');
}

bool XMLWriter::StartElement(const char* name)
{
    if (m_closed || !m_stream.IsOpen())
        return false;
    // With ten elements open, an eleventh start sets m_refused to 1 and a twelfth to 2; their two
    // EndElement calls bring it back to 0, and the next one closes the tenth element. Without the
    // count the ends of refused elements would close outer ones.
    if (m_refused > 0 || m_depth == MaxDepth) {
        if (m_refused == 0)
            Refuse("elements nested more than 10 deep");
        ++m_refused;
        return false;
    }
    CloseStartTag();
    NewLine(m_depth);
    m_stream.PutChar('<');
    m_stream.PutString(name);
    // A child clears the mark left by its parent's text, so the parent's end tag goes on a line of
    // its own.
    m_textWritten = false;
    m_startTagOpen = true;
    m_open[m_depth++] = name;
    return true;
}

void XMLWriter::EndElement()
{
    if (m_closed || !m_stream.IsOpen())
        return;
    if (m_refused > 0) {
        --m_refused;
        return;
    }
    if (m_depth == 0) {
        Refuse("an element is ended that was never started");
        return;
    }
    CloseStartTag();
    --m_depth;
    // An element with neither text nor children also ends on a new line, since there is no short
    // form for empty elements.
    if (!m_textWritten)
        NewLine(m_depth);
    m_stream.PutString("</");
    m_stream.PutString(m_open[m_depth]);
    m_stream.PutChar('>');
    m_textWritten = false;
}

// Works byte by byte, which cannot split a character: the bytes of a multi-byte UTF-8 character
// are all 0x80 or above and match none of the cases.
void XMLWriter::PutEscaped(const NarrowString& utf8, bool attribute)
{
    for (int i = 0; i < utf8.Length(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '&':
            m_stream.PutString("&amp;");
            break;
        case '<':
            m_stream.PutString("&lt;");
            break;
        case '>':
            m_stream.PutString("&gt;");
            break;
        case '"':
            m_stream.PutString(attribute ? "&quot;" : "\"");
            break;
        case '\r':
            m_stream.PutChar(attribute ? '\r' : '\n');
            break;
        default:
            m_stream.PutChar(c);
            break;
        }
    }
}

// After true the caller must write the value and the closing quote; after false it must write
// nothing.
bool XMLWriter::BeginAttribute(const char* name)
{
    if (m_closed || !m_stream.IsOpen() || m_refused > 0)
        return false;
    if (!m_startTagOpen) {
        Refuse("an attribute is written after its element's content");
        return false;
    }
    m_stream.PutChar(' ');
    m_stream.PutString(name);
    m_stream.PutString("=\"");
    return true;
}

void XMLWriter::WriteAttribute(const char* name, const WideString& value)
{
    WriteAttribute(name, NarrowString(value, Utf8CodePage));
}

void XMLWriter::WriteAttribute(const char* name, const char* value)
{
    if (!BeginAttribute(name))
        return;
    PutEscaped(NarrowString(value), true);
    m_stream.PutChar('"');
}

void XMLWriter::WriteAttribute(const char* name, int value)
{
    NarrowString text;
    text.AppendInt(value);
    WriteAttribute(name, text);
}

void XMLWriter::WriteAttribute(const char* name, bool value)
{
    // The chosen value is a string, which fits the const char* overload better than bool, so this
    // does not call itself.
    WriteAttribute(name, value ? "1" : "0");
}

void XMLWriter::WriteAttribute(const char* name, double value, int decimals)
{
    NarrowString text;
    text.AppendDouble(value, decimals);
    WriteAttribute(name, text);
}

// 0x332211 has 0x11 as its red byte and is written as "#112233"; bits above the lowest 24 are
// dropped.
void XMLWriter::WriteColorAttribute(const char* name, uint32_t rgb)
{
    NarrowString text("#");
    text.AppendHexByte(rgb & 0xFF);
    text.AppendHexByte((rgb >> 8) & 0xFF);
    text.AppendHexByte((rgb >> 16) & 0xFF);
    WriteAttribute(name, text);
}

void XMLWriter::WriteText(const WideString& text)
{
    if (m_closed || !m_stream.IsOpen() || m_refused > 0)
        return;
    if (m_depth == 0) {
        Refuse("text is written outside any element");
        return;
    }
    CloseStartTag();
    PutEscaped(NarrowString(text, Utf8CodePage), false);
    // Set for empty text too, which keeps the end tag on the same line as the start tag.
    m_textWritten = true;
}
