// PNG files of pictures: 8-bit RGBA, written unfiltered through zlib. The reader takes what
// the writer writes and any other 8-bit RGB or RGBA image without interlacing.
#pragma once

#include <string>

#include "display/PixelImage.h"

// Writes the picture (alpha as stored) to path, through a temporary file renamed over the
// target; false when that failed.
bool WritePng(const std::string& path, const PixelImage& image);
// Reads path into image; false, with a reason in error, for a file it cannot read.
bool ReadPng(const std::string& path, PixelImage& image, std::string& error);
