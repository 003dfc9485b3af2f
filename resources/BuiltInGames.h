// The program's own collection of 9x9 games, compiled in from resources/Games9x9.sgf (GNU Go
// playing itself; scripts/make-9x9-collection makes the file again).
#pragma once

#include <string_view>

// SGF text, one record per game: GM[1], FF[4], SZ[9], the rank of Black (BR) and the whole
// move sequence in one S property. A zero follows the last character.
std::string_view BuiltInGames9x9Text();
