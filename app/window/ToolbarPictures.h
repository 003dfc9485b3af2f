// The program's own toolbar pictures: each command's button picture drawn in code, 32-bit
// with alpha, at the band's picture size. Stones for the colour buttons, arrows for the
// navigation buttons, and for the others a tile in the colour of the command's family with
// the initials of its label.
#pragma once

#include <cstdint>
#include <vector>

// size x size RGBA pixels, rows from the top.
std::vector<uint8_t> DrawToolPicture(int commandId, int size);
