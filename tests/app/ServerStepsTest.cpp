// What becomes of a match request: declined for an ignored player, asked of the user unless the
// server tab answers itself, and then accepted by the whole seconds each overtime stone gets.
#include <gtest/gtest.h>

#include "app/ServerSteps.h"

namespace {

TEST(ServerStepsTest, AMatchRequestIsAcceptedWhenEachOvertimeStoneGetsTwentySeconds)
{
    const struct
    {
        int overtimeMinutes, overtimeStones;
        bool ignored, automatic;
        MatchAnswer answer;
    } cases[] = {
        {10, 25, false, true, MatchAnswer::Accept},   // 24 s a stone
        {8, 25, false, true, MatchAnswer::Decline},   // 19.2 s, 19 counted
        {5, 15, false, true, MatchAnswer::Accept},    // exactly 20 s
        {1, 1, false, true, MatchAnswer::Accept},
        {10, 0, false, true, MatchAnswer::Decline},   // no stones: no division
        {10, -3, false, true, MatchAnswer::Decline},
        {-10, 25, false, true, MatchAnswer::Decline},
        {100000, 1, false, true, MatchAnswer::Accept}, // the largest overtime the server's lines give
        {10, 25, true, true, MatchAnswer::Decline},
        {10, 25, true, false, MatchAnswer::Decline},
        {10, 25, false, false, MatchAnswer::Ask},
        {8, 25, false, false, MatchAnswer::Ask},
    };
    for (const auto& test : cases) {
        IGSConnection::MatchRequest request;
        request.overtimeMinutes = test.overtimeMinutes;
        request.overtimeStones = test.overtimeStones;
        EXPECT_EQ(DecideMatchRequest(request, test.ignored, test.automatic), test.answer)
            << test.overtimeMinutes << " min / " << test.overtimeStones << " stones, ignored " << test.ignored
            << ", automatic " << test.automatic;
    }
}

} // namespace
