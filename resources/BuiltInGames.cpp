#include "resources/BuiltInGames.h"

extern const unsigned char kBuiltInGames9x9[];
extern const unsigned long kBuiltInGames9x9Size;

std::string_view BuiltInGames9x9Text()
{
    return std::string_view(reinterpret_cast<const char*>(kBuiltInGames9x9), kBuiltInGames9x9Size);
}
