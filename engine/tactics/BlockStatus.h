// BlockStatus: the one code in which every tactical question about a block ends, both the
// one-sided answer of a search (one colour moves first) and the two-sided status combined
// from an attacker-first and a defender-first answer.
#pragma once

#include <cstdint>

#include "foundation/WideString.h"

enum BlockStatus : uint32_t
{
    STATUS_UNKNOWN = 0,
    STATUS_CAPTURED = 1,
    STATUS_KO_OR_CAPTURED = 2,
    STATUS_SEKI_OR_CAPTURED = 3,
    STATUS_CAPTURED_KO = 4,
    STATUS_CAN_BE_CAPTURED = 5,
    STATUS_UNSETTLED = 6,
    STATUS_UNSETTLED_KO = 7,
    STATUS_CAN_SEKI = 8,
    STATUS_CAN_ESCAPE = 9,
    STATUS_KO_OR_ESCAPED = 10,
    STATUS_SEKI_OR_ESCAPED = 11,
    STATUS_SEKI = 12,
    STATUS_ESCAPED = 13,
    STATUS_ESCAPED_KO = 14,
};

// The two-sided status from the answer with the attacker moving first (attackFirst) and the
// one with the defender moving first (defendFirst, not asked when attackFirst is 12 or 13).
int CombineBlockStatus(int attackFirst, int defendFirst);

// Whether the two-sided combination still needs the defender-first answer.
inline bool NeedsDefenderAnswer(int attackFirst)
{
    return attackFirst != STATUS_SEKI && attackFirst != STATUS_ESCAPED;
}

// Sets text to the status name; leaves text alone for codes outside 0..14.
void BlockStatusToText(int code, WideString& text);
void AppendBlockStatusText(int code, WideString& text);
