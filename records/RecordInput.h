// The character source of the record readers: the game-file stream with a push-back stack of
// any depth (so a reader can look at a header and give it all back when it is not its own),
// the line and column of every character, and the list of problems met in the file.
// Only the record readers include this.
#pragma once

#include <vector>

#include "foundation/GameFileStream.h"
#include "foundation/NarrowString.h"
#include "records/Node.h"
#include "records/SgfReader.h"

class RecordInput
{
public:
    RecordInput(GameFileReader& reader, ReadReport* report) : m_reader(reader), m_report(report) {}

    GameFileReader& Reader() { return m_reader; }

    // The next byte as 0 to 255, or -1 at the end.
    int Get();
    // Gives back the byte just taken by Get (any number of them, last taken first).
    void Unget(int c);
    // Gives back the bytes of text, which were read in this order.
    void UngetText(const NarrowString& text);
    // Reads up to n bytes into out without consuming them.
    void Peek(int n, NarrowString& out);

    // The file is UTF-16 (it starts with a byte-order mark): Get gives its text as UTF-8.
    bool IsTranscoded() const { return m_utf16 == Utf16::LittleEndian || m_utf16 == Utf16::BigEndian; }

    int Line() const { return m_line; }
    int Column() const { return m_column; }

    // Notes a problem, by its string id, at the current place (or at line and column).
    void Problem(int textId) { Problem(m_line, m_column, textId); }
    void Problem(int line, int column, int textId);
    void Problem(int line, int column, const WideString& text);
    // A problem kept in the report however many came before it.
    void ProblemKept(int textId);
    // The problems noted so far, and forgetting those noted after a count.
    int ProblemCount() const { return m_report ? m_report->Count() : 0; }
    void DropProblemsFrom(int count)
    {
        if (m_report)
            m_report->DropFrom(count);
    }

    // Reads a line up to CR or LF (consumed, not stored); false at the end of the input
    // with nothing read. Bytes beyond maxLength are dropped.
    bool ReadLine(NarrowString& line, int maxLength);
    // Skips CR and LF bytes.
    void SkipLineEnds();

    // The code page a text of the current game is read in: the reader's, except that in a
    // game that names no charset and so reads as ISO 8859-1, a text whose bytes can only be
    // UTF-8 is read as UTF-8, as most programs today write it without saying so. Every record
    // format reads its texts by this one rule, so that a saved game reads back the same.
    int TextCodePage(const NarrowString& text);
    // Some text of the current game was read as UTF-8 (by the rule above, or because the file
    // is UTF-16): the game is then stamped UTF-8. Cleared at the start of each game.
    bool TextReadAsUtf8() const { return m_textReadAsUtf8; }
    void NoteTextReadAsUtf8() { m_textReadAsUtf8 = true; }
    void StartGameTexts() { m_textReadAsUtf8 = false; }
    // Gives a game that names no charset the one its texts were read in (CA), so that it is
    // saved in it again.
    void StampCharset(Node root);

private:
    // The next byte of the file, or of its text as UTF-8 when the file is UTF-16.
    int NextByte();
    int NextUtf16Unit();

    enum class Utf16
    {
        Unknown, // nothing read yet
        No,
        LittleEndian,
        BigEndian,
    };

    GameFileReader& m_reader;
    ReadReport* m_report;
    Utf16 m_utf16 = Utf16::Unknown;
    // Bytes read ahead (a first byte that was no byte-order mark) or decoded, in order.
    std::vector<int> m_ahead;
    size_t m_aheadAt = 0;
    // Bytes given back, the next one last.
    std::vector<int> m_pending;
    // The place of the next byte. Lines are counted at LF; a byte given back after a line
    // end puts the column at 1, which is close enough for messages.
    int m_line = 1;
    int m_column = 1;
    bool m_textReadAsUtf8 = false;
};

// Limits that keep hostile input from exhausting memory.
constexpr int MaxValueLength = 4 * 1024 * 1024;
constexpr int MaxTextBeforeLength = 1024 * 1024;
