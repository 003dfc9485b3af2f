// The program's writer of its own XML files: UTF-8 with a declaration, each element on a line
// of its own indented by one tab per level, an element with text on one line. Elements are
// nested through StartElement and EndElement, usually with the scope guard XMLElement.
// The file replaces the old one only at Close and only when everything was written.
#pragma once

#include "foundation/GameFileStream.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <cstdint>

class XMLWriter
{
public:
    // The most elements open at once.
    static constexpr int MaxDepth = 10;

    // Opens the file for writing and writes the declaration; a file that cannot be opened
    // gets nothing written (IsOpen is false; IsReadOnly tells whether it exists).
    explicit XMLWriter(const WideString& path);
    // Closes the file when Close was not called.
    ~XMLWriter();

    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    bool IsOpen() const { return m_stream.IsOpen(); }
    // A file that cannot be opened for writing (write-protected, in a folder the user cannot
    // write) is the user's to hear of, from the caller: Close queues no failure report for it.
    void LeaveFailureToCaller() { m_reportsFailure = false; }
    bool IsReadOnly() const { return m_stream.IsReadOnly(); }

    // Opens an element on a new line. More than MaxDepth open elements are refused: a failure
    // report, false, and the file will not be saved (its inner calls are ignored up to the
    // matching EndElement).
    bool StartElement(const char* name);
    // Closes the element opened last.
    void EndElement();

    // Attributes follow their element's StartElement at once, before any text or child;
    // written elsewhere they are refused like too deep an element.
    void WriteAttribute(const char* name, const WideString& value);
    void WriteAttribute(const char* name, const char16_t* value) { WriteAttribute(name, WideString(value)); }
    // A value that is UTF-8 already.
    void WriteAttribute(const char* name, const char* value);
    void WriteAttribute(const char* name, const NarrowString& value) { WriteAttribute(name, value.Data()); }
    void WriteAttribute(const char* name, int value);
    // 0 or 1.
    void WriteAttribute(const char* name, bool value);
    // Formatted as NarrowString::AppendDouble.
    void WriteAttribute(const char* name, double value, int decimals);
    // "#RRGGBB" from an RGB word with red in the low byte.
    void WriteColorAttribute(const char* name, uint32_t rgb);
    // The element's text; CR and LF each become a line feed.
    void WriteText(const WideString& text);

    // Writes the final line feed and saves the file. True when the file was saved; false
    // (failure reported, old file kept) when it could not be opened or written, or elements
    // are still open or were refused. A file that could not be opened is not reported when
    // the caller tells the user (LeaveFailureToCaller).
    bool Close();

private:
    void CloseStartTag();
    void NewLine(int depth);
    void PutEscaped(const NarrowString& utf8, bool attribute);
    bool BeginAttribute(const char* name);
    void Refuse(const char* what);

    GameFileStream m_stream;
    bool m_textWritten = false;
    bool m_startTagOpen = false;
    bool m_closed = false;
    bool m_reportsFailure = true;
    bool m_saved = false;
    // Levels of refused elements still to be ended.
    int m_refused = 0;
    int m_depth = 0;
    NarrowString m_open[MaxDepth];
};

// Opens an element for its scope.
class XMLElement
{
public:
    XMLElement(const char* name, XMLWriter& writer) : m_writer(&writer) { writer.StartElement(name); }
    ~XMLElement() { m_writer->EndElement(); }

    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

private:
    XMLWriter* m_writer;
};
