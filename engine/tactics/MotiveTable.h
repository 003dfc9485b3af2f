// The motive table: the display names of the motive ids, filled once at start-up by the
// engine modules in their fixed order and read without locks afterwards.
#pragma once

#include "engine/tactics/MoveReason.h"
#include "foundation/WideString.h"

class MotiveTable
{
public:
    static constexpr int CAPACITY = 265;

    // Appends an entry. Refused with a failure report (false, table unchanged) when the table
    // is full or the id is registered already, so that a module registering twice cannot
    // shift the entries of the modules after it.
    bool Register(int id, const WideString& name);
    // The name of the first entry with the id; false, name unchanged, when there is none.
    bool GetName(int id, WideString& name) const;

    int Count() const { return m_count; }
    // Requires: 0 <= i < Count().
    int IdAt(int i) const { return m_ids[i]; }
    const WideString& NameAt(int i) const { return m_names[i]; }

private:
    int Find(int id) const;

    int m_count = 0;
    int m_ids[CAPACITY] = {};
    WideString m_names[CAPACITY];
};

// The process-wide table.
MotiveTable& Motives();

// Start-up only (GUI thread, before any worker exists).
bool RegisterMotive(int id, const WideString& name);
// Any thread after start-up.
bool GetMotiveName(int id, WideString& name);

// The display text of a reason, built in text: the primary motive's name (text keeps what the
// caller put there when the motive has none), "+" and the second motive's name when there is
// a second motive, then the reason's points as " (A19, B18)" when it has any. With trimDigits
// the trailing digits of the names go ("Shape1" reads "Shape"). Points are written for the
// calling thread's board size.
void DescribeEvaluatedMove(const MoveReason& reason, WideString& text, bool trimDigits);

// Start-up hooks: the general motives 64 to 84, and the full-board generator's 768 to 771.
bool RegisterMotives64();
bool InitMivorelMotives();
