// The block status codes: their names and the table joining two one-sided answers.
#include "engine/tactics/BlockStatus.h"

namespace {

// A name's position in the table is its BlockStatus code, from Unknown at 0 to EscapedKo at 14, so
// a new code needs its name at the same index.
const char16_t* const STATUS_NAMES[] = {
    u"Unknown",     u"Captured",       u"KoOrCaptured", u"SekiOrCaptured", u"CapturedKo",
    u"CanBeCaptured", u"Unsettled",    u"UnsettledKo",  u"CanSeki",        u"CanEscape",
    u"KoOrEscaped", u"SekiOrEscaped:", u"Seki",         u"Escaped",        u"EscapedKo",
};
constexpr int STATUS_COUNT = sizeof(STATUS_NAMES) / sizeof(STATUS_NAMES[0]);

} // namespace

// Branches on the attacker-first answer and then refines it with the defender-first one. For
// example, CAPTURED (1) joined with ESCAPED (13) gives UNSETTLED (6): whoever moves first gets
// their way.
int CombineBlockStatus(int attackFirst, int defendFirst)
{
    switch (attackFirst)
    {
    case STATUS_CAPTURED:
        switch (defendFirst)
        {
        case STATUS_UNKNOWN:
            return STATUS_CAN_BE_CAPTURED;
        case STATUS_CAPTURED_KO:
            return STATUS_KO_OR_CAPTURED;
        case STATUS_SEKI:
            return STATUS_SEKI_OR_CAPTURED;
        case STATUS_ESCAPED:
            return STATUS_UNSETTLED;
        default:
            return STATUS_CAPTURED;
        }
    case STATUS_CAPTURED_KO:
        if (defendFirst == STATUS_SEKI || defendFirst == STATUS_ESCAPED)
            return STATUS_KO_OR_ESCAPED;
        return defendFirst == STATUS_CAPTURED_KO ? STATUS_UNSETTLED_KO : STATUS_KO_OR_CAPTURED;
    // These two codes stand whatever defendFirst holds, which is why NeedsDefenderAnswer lets the
    // caller skip that search.
    case STATUS_SEKI:
    case STATUS_ESCAPED:
        return attackFirst;
    // Takes STATUS_UNKNOWN and all codes without a case above; a defender-first CAPTURED_KO, for
    // instance, still ends as UNKNOWN here.
    default:
        if (defendFirst == STATUS_SEKI)
            return STATUS_CAN_SEKI;
        if (defendFirst == STATUS_ESCAPED)
            return STATUS_CAN_ESCAPE;
        return STATUS_UNKNOWN;
    }
}

void BlockStatusToText(int code, WideString& text)
{
    if (code < 0 || code >= STATUS_COUNT)
        return;
    text = STATUS_NAMES[code];
}

void AppendBlockStatusText(int code, WideString& text)
{
    if (code < 0 || code >= STATUS_COUNT)
        return;
    text += STATUS_NAMES[code];
}
