// The range of every integer option: what its option page or dialog lets the user enter, else
// what the code that reads it can use. A value outside it in the settings file reads as the
// option's default (SetOptionRange), so a damaged or hand-edited file cannot reach the board,
// the window or the engine with a value they were never meant to see.
#include "foundation/OptionRanges.h"

#include <climits>

#include "foundation/Options.h"

namespace {

struct Range
{
    int option;
    int min;
    int max;
};

constexpr int kOff = 0, kOn = 1;
// Milliseconds of a wait or a thinking time: up to a day.
constexpr int kDayMs = 24 * 3600 * 1000;
// Screen coordinates and sizes of a window: what the window system can place (16-bit).
constexpr int kScreen = 32767;

constexpr Range kRanges[] = {
    // Board display and fonts (the Board Graphics and Fonts dialogs)
    {0, kOff, kOn}, {1, 0, 255}, {2, 0, 2}, {3, 22, 62}, {4, 0, 255}, {5, 0, 100}, {6, 0, 100},
    {7, 175, 255}, {8, 60, 100}, {9, 0, 4}, {10, kOff, kOn}, {12, 8, 28}, {13, 0, 1000}, {14, 0, 255},
    {15, 0, 48}, {16, 0, 48}, {17, 0, 48}, {18, kOff, kOn}, {19, kOff, kOn},
    {20, kOff, kOn}, {21, kOff, kOn}, {22, kOff, kOn}, {23, kOff, kOn}, {24, kOff, kOn}, {25, kOff, kOn},
    {26, kOff, kOn}, {27, kOff, kOn}, {28, kOff, kOn}, {29, kOff, kOn}, {30, 0, 255}, {31, kOff, kOn},
    {32, kOff, kOn}, {33, kOff, kOn}, {34, kOff, kOn}, {35, kOff, kOn}, {36, kOff, kOn}, {37, kOff, kOn},
    {38, kOff, kOn}, {39, 0, 361}, {40, 0, 361}, {41, 1, 1000},
    // Thinking times (seconds 0.001 to 10000 on the Computer page), the overhead (0 to 60 s)
    {42, 1, 10000000}, {43, 1, 10000000}, {44, 1, 10000000}, {45, 1, 10000000}, {46, 0, 60000},
    // Files
    {47, 0, 4}, {48, kOff, kOn}, {49, kOff, kOn}, {50, kOff, kOn}, {51, kOff, kOn}, {52, 0, 65535},
    {53, kOff, kOn}, {54, kOff, kOn}, {55, 0, 3}, {56, kOff, kOn}, {57, kOff, kOn}, {58, kOff, kOn},
    {59, kOff, kOn}, {60, kOff, kOn}, {61, kOff, kOn}, {62, 1, 9}, {63, kOff, kOn}, {64, kOff, kOn},
    {65, kOff, kOn}, {66, kOff, kOn}, {67, kOff, kOn}, {68, kOff, kOn},
    // Printing and diagrams (point sizes 10 to 10000 twips)
    {69, 0, 255}, {70, 0, 0xFFFF}, {71, kOff, kOn}, {72, kOff, kOn}, {73, 10, 10000}, {74, 10, 10000},
    {75, 10, 10000}, {76, 10, 10000}, {77, 10, 10000}, {78, 10, 10000},
    {83, 0, 1}, {84, 0, 2}, {85, kOff, kOn}, {86, 0, 10000}, {87, kOff, kOn}, {88, kOff, kOn}, {89, kOff, kOn},
    {90, kOff, kOn}, {91, kOff, kOn}, {92, kOff, kOn}, {93, kOff, kOn}, {94, kOff, kOn}, {95, kOff, kOn},
    {96, 0, 100}, {97, 0, 100}, {98, 0, 100}, {99, 0, 100}, {100, 0, 100},
    // Page geometry of exported diagrams, in points
    {101, 0, 10000}, {102, 0, 10000}, {103, 0, 10000}, {104, 0, 10000}, {105, 1, 100000}, {106, 1, 100000},
    {107, 1, 100000}, {108, 1, 100000}, {109, 1, 1000},
    {119, kOff, kOn}, {121, kOff, kOn}, {126, 0, 0xFFFF}, {127, kOff, kOn}, {128, kOff, kOn}, {130, 0, 255},
    {131, kOff, kOn},
    // Open Folder (limit 0 to 999999)
    {134, 0, 999999}, {135, kOff, kOn}, {136, kOff, kOn}, {137, kOff, kOn}, {138, kOff, kOn}, {140, kOff, kOn},
    {141, kOff, kOn}, {143, kOff, kOn},
    // New game and play (time levels 0 to 4, sizes 2 to 19)
    {152, 0, 4}, {169, 2, 19}, {170, 0, 361}, {173, kOff, kOn}, {174, kOff, kOn}, {175, kOff, kOn},
    {176, kOff, kOn}, {177, kOff, kOn}, {178, kOff, kOn},
    // Repeating keys and replays, in milliseconds
    {179, 0, 60000}, {180, 1, 60000}, {181, 0, 2}, {182, 1, kDayMs}, {183, 1, kDayMs}, {184, 1, kDayMs},
    {185, kOff, kOn}, {186, kOff, kOn}, {187, 0, kDayMs},
    // The moyo weight (0.0 to 1.0 on its page, kept times 1000)
    {188, 0, 1000},
    {189, 0, 255}, {190, 0, 255}, {191, 0, 0xFFFF},
    // Find (move numbers 0 to 9999)
    {192, 0, 0xFFFF}, {194, kOff, kOn}, {195, kOff, kOn}, {196, kOff, kOn}, {197, 0, 255}, {198, 0, 9999},
    {199, 0, 9999}, {200, kOff, kOn}, {201, kOff, kOn}, {202, kOff, kOn}, {203, kOff, kOn}, {204, kOff, kOn},
    {205, kOff, kOn}, {206, kOff, kOn}, {207, kOff, kOn}, {208, kOff, kOn}, {209, kOff, kOn}, {210, kOff, kOn},
    {211, 0, 1000},
    // The main window
    {214, kOff, kOn}, {215, kOff, kOn}, {216, -kScreen, kScreen}, {217, -kScreen, kScreen}, {218, 0, kScreen},
    {219, 0, kScreen}, {220, kOff, kOn}, {221, kOff, kOn}, {222, kOff, kOn}, {223, kOff, kOn}, {224, 0, 1000},
    {225, kOff, kOn}, {226, 0, 1000},
    // Remembered choices of dialogs: indexes of their lists
    {227, 0, 100}, {228, 0, 100}, {229, 0, 100}, {230, 0, 100}, {231, 0, 100}, {232, 1, 10000}, {233, 1, 1000},
    {234, kOff, kOn}, {235, kOff, kOn}, {236, kOff, kOn}, {237, kOff, kOn}, {238, kOff, kOn}, {239, kOff, kOn},
    {240, 0, INT_MAX}, {241, kOff, kOn}, {242, kOff, kOn}, {244, kOff, kOn}, {248, kOff, kOn}, {249, kOff, kOn}, {250, kOff, kOn},
    {254, kOff, kOn}, {257, 0, 100000}, {258, 0, 100000}, {259, kOff, kOn},
    // Tourney and problems
    {262, 1, 100000}, {266, kOff, kOn}, {267, kOff, kOn}, {268, kOff, kOn}, {269, kOff, kOn}, {270, kOff, kOn},
    {271, kOff, kOn}, {272, kOff, kOn}, {273, kOff, kOn}, {274, kOff, kOn}, {275, 0, kDayMs}, {276, 0, kDayMs},
    {277, 0, INT_MAX}, {278, 0, INT_MAX}, {279, 0, INT_MAX}, {280, 0, INT_MAX}, {281, kOff, kOn},
    {282, kOff, kOn}, {283, 1, 1000},
    // Computer and library (ranks -30 to 9)
    {284, kOff, kOn}, {285, kOff, kOn}, {286, kOff, kOn}, {287, kOff, kOn}, {288, kOff, kOn}, {289, kOff, kOn},
    {290, kOff, kOn}, {291, kOff, kOn}, {292, kOff, kOn}, {293, kOff, kOn}, {294, -30, 9}, {295, kOff, kOn},
    {296, kOff, kOn}, {297, kOff, kOn}, {298, kOff, kOn}, {299, kOff, kOn}, {300, kOff, kOn}, {301, kOff, kOn},
    {302, kOff, kOn}, {303, kOff, kOn},
    // Servers, the update check (every 1 to 30 days) and engines
    {305, 0, 86400}, {306, 0, 3600}, {307, 0, INT_MAX}, {308, 1, 30}, {309, kOff, kOn}, {314, kOff, kOn},
    {315, 1, 3600000}, {316, kOff, kOn}, {317, kOff, kOn}, {338, kOff, kOn}, {339, kOff, kOn},
    // The engine's display switches and search sizes (sliders of the Computer page)
    {340, kOff, kOn}, {341, kOff, kOn}, {342, kOff, kOn}, {343, kOff, kOn}, {344, kOff, kOn}, {345, kOff, kOn},
    {346, kOff, kOn}, {347, kOff, kOn}, {348, kOff, kOn}, {349, kOff, kOn}, {350, 200, 2200}, {351, 4, 44},
    {352, 2, 22}, {353, 1, 11}, {354, 0, 44}, {355, 0, 22}, {356, 1, 100}, {357, 1, 100000},
    {358, kOff, kOn}, {359, kOff, kOn}, {360, kOff, kOn}, {361, kOff, kOn}, {362, kOff, kOn}, {363, kOff, kOn},
    {364, kOff, kOn}, {365, kOff, kOn}, {366, kOff, kOn}, {367, kOff, kOn}, {368, kOff, kOn},
    {369, 0, 1000}, {370, 0, 1000}, {371, 0, 1000}, {372, 0, 361}, {373, kOff, kOn}, {374, 0, 64},
    // Analysis runs
    {382, 0, INT_MAX}, {383, 1, 86400}, {384, 0, 1000}, {385, 0, 1000}, {386, kOff, kOn}, {387, kOff, kOn},
    {389, kOff, kOn}, {390, kOff, kOn}, {391, 1, 10000000}, {392, 0, INT_MAX},
    // The life question's wait
    {393, kOff, kOn},
};

} // namespace

void SetOptionRanges(int first, int last)
{
    for (const Range& range : kRanges)
        if (range.option >= first && range.option <= last)
            SetOptionRange(range.option, range.min, range.max);
}
