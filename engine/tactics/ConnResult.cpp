// The connection verdict words: combination, translation and text.
#include "engine/tactics/ConnResult.h"

#include <utility>

#include "engine/tactics/BlockStatus.h"

namespace {

bool IsConnLeaning(int s) { return s >= CONN_CAN_CONN_KO && s <= CONN_IS_CONN; }
bool IsCutLeaning(int s) { return s >= CONN_IS_CUT && s <= CONN_CAN_CUT_KO; }

// The state of a connecting-side state sa and a cutting-side state sb; the first rule that
// applies decides.
int CombinedState(int sa, int sb)
{
    if (sa == sb)
        return sa;
    if (sa == CONN_IS_CUT)
        return IsConnLeaning(sb) ? CONN_UNKNOWN : CONN_IS_CUT;
    if (sb == CONN_IS_CONN)
        return sa >= CONN_IS_CUT_KO && sa <= CONN_CAN_CUT_KO ? CONN_UNKNOWN : CONN_IS_CONN;
    if (sa == CONN_UNKNOWN)
        return sb;
    if (sb == CONN_UNKNOWN)
        return sa;
    if (sa == CONN_CAN_CONN_KO && IsCutLeaning(sb))
        return CONN_IS_CUT_KO;
    if (sb == CONN_CAN_CUT_KO && IsConnLeaning(sa))
        return CONN_IS_CONN_KO;
    if (sb == CONN_CAN_CUT && sa == CONN_IS_CONN)
        return CONN_CAN_CUT;
    if (sa == CONN_CAN_CONN && sb == CONN_IS_CUT)
        return CONN_CAN_CONN;
    return CONN_IS_UNSETTLED;
}

const char* const STATE_NAMES[] = {"CONN_UNKNOWN",      "CONN_IS_CUT",      "CONN_IS_CUT_KO", "CONN_CAN_CUT",
                                   "CONN_CAN_CUT_KO",   "CONN_IS_UNSETTLED", "CONN_CAN_CONN_KO", "CONN_CAN_CONN",
                                   "CONN_IS_CONN_KO",   "CONN_IS_CONN"};

} // namespace

ConnResult CombineConnResults(ConnSideResult a, ConnSideResult b)
{
    const int state = CombinedState(SideState(a), SideState(b));
    if (state == CONN_UNKNOWN || state == CONN_IS_CUT || state == CONN_IS_CONN)
        return MakeConnResult(state);
    return MakeConnResult(state, SideMove(a), SideMove(b));
}

int ToCanState(ConnSideResult r)
{
    switch (SideState(r))
    {
    case CONN_IS_CUT:
        return CONN_CAN_CUT;
    case CONN_IS_CUT_KO:
        return CONN_CAN_CUT_KO;
    case CONN_IS_CONN_KO:
        return CONN_CAN_CONN_KO;
    case CONN_IS_CONN:
        return CONN_CAN_CONN;
    default:
        return SideState(r);
    }
}

bool IsCutState(ConnSideResult r) { return IsCutLeaning(SideState(r)); }
bool IsConnState(ConnSideResult r) { return IsConnLeaning(SideState(r)); }
bool IsCutNow(ConnSideResult r) { return SideState(r) == CONN_IS_CUT || SideState(r) == CONN_IS_CUT_KO; }
bool IsConnectedNow(ConnSideResult r) { return SideState(r) == CONN_IS_CONN; }
bool IsUnknownState(ConnSideResult r) { return SideState(r) == CONN_UNKNOWN; }
bool IsBetterForConnector(uint32_t a, uint32_t b) { return SideState(a) > SideState(b); }

int ConnResultToBlockStatus(ConnResult r)
{
    static const int STATUS[] = {STATUS_UNKNOWN,       STATUS_CAPTURED,  STATUS_KO_OR_CAPTURED,
                                 STATUS_CAN_BE_CAPTURED, STATUS_CAPTURED_KO, STATUS_UNSETTLED,
                                 STATUS_ESCAPED_KO,    STATUS_CAN_ESCAPE, STATUS_KO_OR_ESCAPED,
                                 STATUS_ESCAPED};
    const int state = ResultState(r);
    if (state < 0 || state > CONN_IS_CONN)
        return STATUS_UNKNOWN;
    return STATUS[state];
}

void ConnResultToText(ConnResult r, NarrowString& text)
{
    const int state = ResultState(r);
    text += state >= 0 && state <= CONN_IS_CONN ? STATE_NAMES[state] : "CONN_ERROR";
    for (const auto& [label, move] : {std::pair<const char*, int>{" conn=", ConnectMove(r)}, {" cut=", CutMove(r)}})
    {
        if (move == NO_MOVE)
            continue;
        NarrowString point;
        PointToText(move, point);
        text += label;
        text += point;
    }
}
