// Text rendering for the software drawer: one scalable font face (DejaVu Sans), measured and
// drawn at a pixel size with grey-scale anti-aliasing, so text looks the same on every
// machine. Other faces (the diagram writers measure with the fonts their files name) are
// opened by file. Process-wide and safe to use from any thread.
#pragma once

#include <string>

#include "display/Colors.h"
#include "display/PixelImage.h"
#include "display/PixelRect.h"
#include "foundation/WideString.h"


// The font file the program draws its texts with.
constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontMetrics
{
    int ascent = 0;  // pixels above the baseline
    int height = 0;  // ascent plus descent
};

class FontRaster
{
public:
    // The process-wide face; false from IsLoaded when the font file cannot be read (texts
    // then measure 0 and draw nothing; the failure is reported once).
    static FontRaster& Default();
    // The face of a font file, opened once per process; IsLoaded is false when the file
    // cannot be read (no failure is reported: callers fall back to another face).
    static FontRaster& ForFile(const std::string& path);

    bool IsLoaded() const;
    FontMetrics Metrics(int pixelSize);
    // Width of the text's advances and the line height at the pixel size (em height).
    void Measure(const std::u32string& text, int pixelSize, int& width, int& height);
    // Draws the text with its baseline at y, starting at x, blended into the image by the
    // glyphs' coverage, clipped to clip.
    void Draw(PixelImage& image, const PixelRect& clip, int x, int y, const std::u32string& text, int pixelSize,
              RGBValue color);

    ~FontRaster();

private:
    FontRaster(const char* path, bool reportMissing);
    struct Impl;
    Impl* m_impl;
};

// UTF-16 to code points; unpaired surrogates become U+FFFD.
std::u32string ToCodePoints(const WideString& text);
