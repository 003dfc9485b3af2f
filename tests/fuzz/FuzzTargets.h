// The fuzz targets' functions. Each libFuzzer build defines LLVMFuzzerTestOneInput around one
// of them; the corpus tests call them all from one ordinary test program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The games of a record file as read, as written back in SGF, and as that text reads again.
struct SgfRoundTrip
{
    std::string read;
    std::string written;
    std::string readAgain;
};
SgfRoundTrip ReadWriteRead(const uint8_t* data, size_t size);

int FuzzSgfReader(const uint8_t* data, size_t size);
int FuzzSettingsFormat(const uint8_t* data, size_t size);
int FuzzXmlReader(const uint8_t* data, size_t size);
int FuzzLifeSolver(const uint8_t* data, size_t size);
