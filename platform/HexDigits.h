// Reading hexadecimal digits, for the escapes and hex texts of the stores and the strings.
#pragma once

// The value of a hexadecimal digit of either case; -1 for any other character.
inline int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
