// The program's pull reader for its own XML files (the settings file, translation memories):
// the caller asks for the next start tag inside an enclosing element, looks at its name and
// attributes, and descends by asking again with that element as the enclosing one. Text is
// handed out when an element's end tag has been read. No document tree is built.
//
// Files are UTF-8. Only the entities amp, lt and gt (and quot in attribute values) are
// decoded; other references are kept as they stand. Comments and a document type declaration
// are passed over; an empty-element tag (<x/>) reads as a start tag whose end follows at
// once; CDATA sections are not supported. Damaged files
// (unclosed or crossed elements, more than MaxDepth levels, an ampersand that starts no
// reference, bytes that are not UTF-8, an unterminated tag) end the reading: a failure report
// is queued (unless the caller tells the user itself, LeaveDamageToCaller), HasError is set
// and NextElement gives false from then on. What was read before stays with the caller.
#pragma once

#include "foundation/GameFileStream.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <cstdint>

class XMLReader
{
public:
    // The deepest nesting of elements that is read.
    static constexpr int MaxDepth = 10;

    // Opens the file for reading; a file that cannot be opened reads as empty.
    explicit XMLReader(const WideString& path);
    virtual ~XMLReader();

    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    // True at the next start tag inside the enclosing element ("" for the top level), whose
    // name and attributes are then current; false at the enclosing element's end tag, at the
    // end of the file, and after an error.
    bool NextElement(const char* enclosing);
    // The name of the tag read last equals name exactly.
    bool IsTag(const char* name) const;
    const NarrowString& GetTagName() const { return m_tagName; }
    // The text of the element closed last, entities decoded.
    const WideString& GetText() const { return m_decodedText; }

    // The value of an attribute of the current start tag; empty when absent.
    WideString GetAttribute(const char* name);
    // "0" gives false, "1" true, anything else the default.
    bool GetBoolAttribute(const char* name, bool defaultValue);
    // An empty value gives the default.
    int GetIntAttribute(const char* name, int defaultValue);
    double GetDoubleAttribute(const char* name, double defaultValue);
    // "#RRGGBB" gives the RGB word with red in the low byte; anything else the default.
    uint32_t GetColorAttribute(const char* name, uint32_t defaultValue);

    // Damage is the user's to hear of, from the caller, with FirstDamageLine: no failure
    // report is queued for it.
    void LeaveDamageToCaller() { m_reportsDamage = false; }
    // The file was found damaged (reported once, unless left to the caller).
    bool HasError() const { return m_error; }
    // The line of the first damage found, also when the reading went on past it; 0 for none.
    int FirstDamageLine() const { return m_firstDamageLine; }
    // How many elements are open; an element just started counts.
    int GetDepth() const { return m_depth; }
    // After damage inside the element that is open at depth level (GetDepth right after its
    // start tag; damage in the attributes of its own start tag counts as inside): the input is
    // passed over up to that element's end tag and the reading goes on after it, as if the
    // element had closed. False, with the error kept, when the damage lies outside such an
    // element, the file could not be read on or no such end tag follows.
    bool SkipDamagedElement(int level);
    // The line the reader is on, from 1.
    int GetLine() const { return m_line; }

private:
    int Next();
    void Back(int c);
    bool ReadName(NarrowString& name);
    bool ReadStartTag();
    bool ReadEndTag(const char* enclosing, bool& atEnclosingEnd);
    bool SkipDeclaration();
    bool SkipMarkup();
    bool Fail(const char* what);

    GameFileStream m_stream;
    NarrowString m_tagName;
    NarrowString m_rawAttributes;
    NarrowString m_text;
    WideString m_decodedText;
    bool m_collecting = true;
    // The last start tag was an empty-element tag: its end is read by the next NextElement.
    bool m_emptyElementOpen = false;
    bool m_error = false;
    bool m_reportsDamage = true;
    // The error was an ampersand in the text of the element that had just closed.
    bool m_damagedAtClose = false;
    int m_firstDamageLine = 0;
    int m_line = 1;
    // One byte given back by the name reader (-1: none).
    int m_back = -1;
    // Continuation bytes still due in the current UTF-8 character, and the range of the next.
    int m_utf8Pending = 0;
    int m_utf8Low = 0x80;
    int m_utf8High = 0xBF;
    // The names of the open elements, to check that they close in order.
    int m_depth = 0;
    NarrowString m_open[MaxDepth];
};
