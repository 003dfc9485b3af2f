// How a list's columns share its width: each gets what its texts need, a widened column takes
// its pixels from columns with room beyond their needs, and a list too narrow for every need
// cuts the columns with most room above their headers first.

#include "platform/gui/ListHeader.h"

#include <gtest/gtest.h>

namespace {

TEST(ListColumnWidthsTest, ColumnsShareTheRoomAsTheirTextsNeed)
{
    const struct
    {
        const char* what;
        std::vector<int> planned, needs, floors;
        int room;
        std::vector<int> expected;
    } cases[] = {
        {"every need met as planned", {160, 60, 80}, {100, 40, 50}, {60, 40, 50}, 0, {160, 60, 80}},
        {"a widened column takes from the roomiest", {160, 60, 80}, {250, 40, 50}, {60, 40, 50}, 0, {250, 40, 50}},
        {"the room beyond the needs is shared out evenly", {100, 100, 100}, {140, 60, 60}, {40, 40, 40}, 0,
         {140, 80, 80}},
        {"the list grows where nothing gives way", {160, 60, 80}, {270, 76, 141}, {70, 76, 141}, 0, {270, 76, 141}},
        {"within a room, the columns above their needs give way first", {100, 100, 100}, {50, 50, 50},
         {20, 20, 20}, 240, {80, 80, 80}},
        {"then the columns above their floors, whose texts are cut", {100, 100, 100}, {200, 60, 60}, {40, 40, 40},
         240, {120, 60, 60}},
        {"never below the floors", {100, 100}, {300, 300}, {80, 90}, 100, {80, 90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitColumnWidths(c.planned, c.needs, c.floors, c.room), c.expected) << c.what;
}

} // namespace
