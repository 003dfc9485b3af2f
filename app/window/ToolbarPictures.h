// The program's own toolbar pictures: each command's button picture, 32-bit with alpha, at the
// band's picture size. The desktop's icon for the common actions, the SVG picture of
// resources/toolbar/ named after the command, stones for the colour buttons, arrows for the
// navigation buttons, the captured stones for the captures counters, and for a command with
// none of these a tile in the colour of the command's family with the initials of its label.
#pragma once

#include <cstdint>
#include <vector>

// size x size RGBA pixels, rows from the top.
std::vector<uint8_t> DrawToolPicture(int commandId, int size);

// The picture of a button in one of its states (image: the state's picture index, as
// GetButtonImage gives it): the button's own picture, or for the marking buttons the picture
// of the mode's own command, with a small badge naming the state.
std::vector<uint8_t> DrawToolStatePicture(int commandId, int image, int size);

// The tile in the colour of the command's family with the initials of its label, which a
// command without a picture of its own shows.
std::vector<uint8_t> DrawLetteredToolTile(int commandId, int size);
