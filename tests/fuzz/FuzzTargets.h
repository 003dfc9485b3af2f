// The fuzz targets' functions. Each libFuzzer build defines LLVMFuzzerTestOneInput around one
// of them; the corpus tests call them all from one ordinary test program.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzSgfReader(const uint8_t* data, size_t size);
int FuzzSettingsFormat(const uint8_t* data, size_t size);
int FuzzXmlReader(const uint8_t* data, size_t size);
