// The PNG writer and reader.
#include "display/PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Appends v most significant byte first, the order PNG uses for its integers: 258 becomes 0, 0, 1,
// 2.
void PutWord(std::vector<unsigned char>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// The inverse of PutWord; the caller must have four readable bytes at p. Widening each byte to
// uint32_t before the shift keeps a byte of 128 or more from being shifted into the sign bit of an
// int.
uint32_t GetWord(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    PutWord(out, static_cast<uint32_t>(data.size()));
    // A chunk's length word counts the data alone, while its checksum covers type and data, so the
    // start is taken after the length has been written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutWord(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks whichever of left a, above b and upper left c lies nearest to a + b - c. Ties go to a,
// then b; that order is part of the PNG filter and must not change. With a = 50, b = 60 and c = 55
// the target is 55, the distances are 5, 5 and 0, and c is returned.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const unsigned char Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

} // namespace

bool WritePng(const std::string& path, const PixelImage& image)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(image.Height()) * (image.Width() * 4 + 1));
    for (int y = 0; y < image.Height(); ++y)
    {
        // Each row begins with its filter byte; 0 means that the bytes after it are stored as they
        // are.
        raw.push_back(0);
        for (int x = 0; x < image.Width(); ++x)
        {
            const uint32_t p = image.At(x, y);
            raw.insert(raw.end(), {static_cast<unsigned char>(PixelRed(p)), static_cast<unsigned char>(PixelGreen(p)),
                                   static_cast<unsigned char>(PixelBlue(p)), static_cast<unsigned char>(PixelAlpha(p))});
        }
    }
    // compressBound gives the worst case for the buffer; compress2 then sets packedSize to the
    // bytes really used. Without the resize below, the IDAT chunk would carry unused bytes at its
    // end.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> file(Signature, Signature + 8);
    std::vector<unsigned char> header;
    PutWord(header, static_cast<uint32_t>(image.Width()));
    PutWord(header, static_cast<uint32_t>(image.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    // The target is replaced only after the whole file has been written. The inner scope closes
    // the stream before the rename, and testing the stream after the flush catches a failed open,
    // write or flush alike.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.flush();
        if (!out)
        {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ReadPng(const std::string& path, PixelImage& image, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty and is turned down here too.
    if (file.size() < 8 || !std::equal(Signature, Signature + 8, file.begin()))
    {
        error = "not a PNG file";
        return false;
    }
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<unsigned char> packed;
    // Twelve bytes are the smallest chunk: length, type and checksum around no data. The loop
    // condition also keeps the subtraction in the length test from wrapping below zero.
    for (size_t pos = 8; pos + 12 <= file.size();)
    {
        const uint32_t length = GetWord(&file[pos]);
        if (length > file.size() - pos - 12)
        {
            error = "truncated chunk";
            return false;
        }
        const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        const unsigned char* data = &file[pos + 8];
        if (type == "IHDR" && length >= 13)
        {
            width = GetWord(data);
            height = GetWord(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
            {
                error = "only 8-bit RGB or RGBA without interlacing is read";
                return false;
            }
            channels = data[9] == 6 ? 4 : 3;
        }
        else if (type == "IDAT")
            packed.insert(packed.end(), data, data + length);
        else if (type == "IEND")
            break;
        pos += 12 + length;
    }
    // channels is still 0 when no header chunk of at least 13 bytes was met. The size limits bound
    // the buffer allocated next.
    if (channels == 0 || width == 0 || height == 0 || width > 32768 || height > 32768)
    {
        error = "missing or unusable image header";
        return false;
    }
    // A row without its filter byte: 10 RGB pixels make a stride of 30, and 31 bytes in raw.
    const size_t stride = static_cast<size_t>(width) * channels;
    std::vector<unsigned char> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The IDAT chunks are pieces of one zlib stream, so they are joined before unpacking. The size
    // must match exactly, because the loops below index raw by rows without further checks.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
    {
        error = "damaged image data";
        return false;
    }
    // Failures up to here leave the caller's picture alone; an unknown row filter further down is
    // reported after it has been replaced.
    image = PixelImage(static_cast<int>(width), static_cast<int>(height));
    // PNG treats the row above the first one as zeros, hence the initial value of previous.
    std::vector<unsigned char> previous(stride, 0), current(stride);
    for (uint32_t y = 0; y < height; ++y)
    {
        const unsigned char* line = &raw[y * (stride + 1)];
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i)
        {
            // The left neighbour is the same channel one pixel back, so the distance is channels
            // bytes, and outside the row it counts as 0. The neighbours come from the restored
            // rows, not from raw, which still holds differences.
            const int a = i >= static_cast<size_t>(channels) ? current[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<size_t>(channels) ? previous[i - channels] : 0;
            int predictor = 0;
            switch (filter)
            {
            case 0: break;
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = Paeth(a, b, c); break;
            default: error = "unknown row filter"; return false;
            }
            // The sum wraps modulo 256, as the filter's subtraction did: 250 + 10 gives 4.
            current[i] = static_cast<unsigned char>(line[1 + i] + predictor);
        }
        for (uint32_t x = 0; x < width; ++x)
        {
            const unsigned char* px = &current[x * channels];
            image.At(static_cast<int>(x), static_cast<int>(y)) =
                MakePixel(px[0], px[1], px[2], channels == 4 ? px[3] : 255);
        }
        previous.swap(current);
    }
    return true;
}
