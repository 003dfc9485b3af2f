// The two-sided statuses of the tactics manager's life and escape questions.
#include "engine/players/TacticsAnswers.h"

#include "board/Point.h"
#include "engine/tactics/BlockStatus.h"

namespace {

// Folds two one-sided answers, one for each side moving first, into a single two-sided status.
// Both functions pass agreeing answers through, except that agreeing ko answers become
// STATUS_UNSETTLED_KO, and both then sort out the pairs with a side still unknown. The life
// version grades mixed ko pairs more finely than the escape version does.
bool IsKo(int answer)
{
    return answer == STATUS_CAPTURED_KO || answer == STATUS_ESCAPED_KO;
}

} // namespace

int CombineLifeAnswers(int attackFirst, int defendFirst)
{
    if (attackFirst == defendFirst)
        return IsKo(attackFirst) ? static_cast<int>(STATUS_UNSETTLED_KO) : attackFirst;
    if (IsKo(attackFirst) && IsKo(defendFirst))
        return STATUS_UNSETTLED_KO;
    if (defendFirst == STATUS_UNKNOWN)
    {
        switch (attackFirst)
        {
        case STATUS_ESCAPED:
            return STATUS_ESCAPED;
        case STATUS_ESCAPED_KO:
            return STATUS_KO_OR_ESCAPED;
        case STATUS_CAPTURED:
            return STATUS_CAN_BE_CAPTURED;
        case STATUS_CAPTURED_KO:
            return STATUS_UNSETTLED_KO;
        }
    }
    if (attackFirst == STATUS_UNKNOWN)
    {
        switch (defendFirst)
        {
        case STATUS_CAPTURED:
            return STATUS_CAPTURED;
        case STATUS_CAPTURED_KO:
            return STATUS_KO_OR_CAPTURED;
        case STATUS_ESCAPED:
            return STATUS_CAN_ESCAPE;
        case STATUS_ESCAPED_KO:
            return STATUS_UNSETTLED_KO;
        default:
            return STATUS_UNKNOWN;
        }
    }
    if (defendFirst == STATUS_ESCAPED && IsKo(attackFirst))
        return STATUS_KO_OR_ESCAPED;
    if (attackFirst == STATUS_CAPTURED && IsKo(defendFirst))
        return STATUS_KO_OR_CAPTURED;
    if (defendFirst == STATUS_CAPTURED || attackFirst == STATUS_ESCAPED)
        return STATUS_CAPTURED;
    // Of the pairs of decided answers only one gets this far: attacker first kills (1) and
    // defender first lives (13), so whoever moves first settles it.
    return STATUS_UNSETTLED;
}

int CombineEscapeAnswers(int blackFirst, int whiteFirst, int defender)
{
    if (blackFirst == whiteFirst)
        return IsKo(blackFirst) ? static_cast<int>(STATUS_UNSETTLED_KO) : blackFirst;
    if (blackFirst != STATUS_UNKNOWN && whiteFirst != STATUS_UNKNOWN)
        return IsKo(blackFirst) || IsKo(whiteFirst) ? STATUS_UNSETTLED_KO : STATUS_UNSETTLED;
    // Exactly one answer is unknown from here on: two unknowns were equal, and two known ones have
    // returned. With a White defender, whiteFirst is the defender's answer, and only that one can
    // yield STATUS_CAN_ESCAPE.
    const int defenderFirst = defender == BLACK ? blackFirst : whiteFirst;
    const int attackerFirst = defender == BLACK ? whiteFirst : blackFirst;
    if (defenderFirst == STATUS_ESCAPED || defenderFirst == STATUS_ESCAPED_KO)
        return STATUS_CAN_ESCAPE;
    if (attackerFirst == STATUS_CAPTURED || attackerFirst == STATUS_CAPTURED_KO)
        return STATUS_CAN_BE_CAPTURED;
    return STATUS_UNKNOWN;
}
