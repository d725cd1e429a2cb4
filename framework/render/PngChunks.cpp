/*
 * Splits PNG streams into chunks, estimates whether the IDAT data could inflate to the pixels the
 * header declares, and rebuilds palette images with short palettes padded out. Both helpers walk
 * the chunks with CRC checks off and work on whatever whole chunks were found.
 */
#include "render/PngChunks.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "render/PixelOps.h"

namespace WUI {
namespace {

// Output bytes per input byte of a deflate stream, at most: a 258-byte match
// coded in two bits.
const uint64_t kMaxInflateRatio = 1032;

// Samples per pixel of each PNG colour type; 0 for an unknown type.
unsigned Channels(uint8_t colourType)
{
    switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
    }
}

}  // namespace

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool WalkPngChunks(const uint8_t* data, size_t size, bool checkCrc, std::vector<PngChunk>* chunks)
{
    if (size < 8 || memcmp(data, kPngSignature, 8) != 0) return false;
    size_t pos = 8;
    while (true) {
        // Each chunk needs at least 12 bytes: the length, the type and the CRC.
        if (size - pos < 12) return false;
        uint32_t length = Be32(data + pos);
        // Lengths above 2^31-1 are invalid in PNG. The comparison subtracts from the remaining
        // size, so it cannot overflow.
        if (length > 0x7FFFFFFFu || size - pos - 12 < length) return false;
        const uint8_t* typeAndData = data + pos + 4;
        // The CRC covers the type and the data, not the length field.
        if (checkCrc && uint32_t(crc32(0, typeAndData, length + 4)) != Be32(typeAndData + 4 + length)) return false;
        PngChunk c{Be32(typeAndData), typeAndData + 4, length};
        chunks->push_back(c);
        pos += 12 + size_t(length);
        // The walk stops at IEND. Any bytes after it are not examined.
        if (c.type == ChunkTag("IEND")) return true;
    }
}

bool PngDataCanFillImage(const uint8_t* data, size_t size)
{
    std::vector<PngChunk> chunks;
    try {
        // The result is ignored on purpose, so that a truncated stream is still judged by the
        // chunks before the fault.
        WalkPngChunks(data, size, false, &chunks);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // No IHDR of the right length means there is nothing to judge, so the stream is passed on.
    if (chunks.empty() || chunks[0].type != ChunkTag("IHDR") || chunks[0].length != 13) return true;
    const uint8_t* h = chunks[0].data;
    uint64_t width = Be32(h), height = Be32(h + 4), depth = h[8];
    unsigned channels = Channels(h[9]);
    // Sides past the image cap are the decoders' own to refuse.
    if (channels == 0 || width > ImageLimits::kMaxSide || height > ImageLimits::kMaxSide || depth > 16) return true;
    uint64_t compressed = 0;
    for (const PngChunk& c : chunks)
        if (c.type == ChunkTag("IDAT")) compressed += c.length;
    // Filter bytes and interlacing only add to what the data must inflate to.
    uint64_t pixelBytes = width * height * channels * depth / 8;
    return pixelBytes <= compressed * kMaxInflateRatio;
}

bool PadPngPalette(const uint8_t* data, size_t size, std::vector<uint8_t>* out)
{
    const uint32_t kFull = 256 * 3;
    std::vector<PngChunk> chunks;
    WalkPngChunks(data, size, false, &chunks);
    // Colour type 3 is a palette image.
    if (chunks.empty() || chunks[0].type != ChunkTag("IHDR") || chunks[0].length != 13 || chunks[0].data[9] != 3)
        return false;
    bool anyShort = false;
    uint32_t entries = 0;
    for (const PngChunk& c : chunks) {
        if (c.type == ChunkTag("PLTE")) {
            if (c.length % 3 != 0 || c.length > kFull) return false;
            // entries holds the size of the latest PLTE. A tRNS chunk is measured against the
            // palette seen before it.
            entries = c.length / 3;
            anyShort |= c.length < kFull;
        } else if (c.type == ChunkTag("tRNS") && c.length > entries) {
            return false;
        }
    }
    // A palette already full needs no copy.
    if (!anyShort) return false;
    std::vector<uint8_t> padded(data, data + 8);
    const uint8_t* end = data + 8;
    for (const PngChunk& c : chunks) {
        // The chunk's length field begins 8 bytes before its data, and its CRC ends 4 bytes after
        // it.
        const uint8_t* start = c.data - 8;
        end = c.data + c.length + 4;
        if (c.type != ChunkTag("PLTE") || c.length == kFull) {
            padded.insert(padded.end(), start, end);
            continue;
        }
        // The header is big-endian 768 (0x0300) followed by the chunk type.
        const uint8_t head[8] = {0, 0, kFull >> 8, kFull & 0xFF, 'P', 'L', 'T', 'E'};
        padded.insert(padded.end(), head, head + 8);
        padded.insert(padded.end(), c.data, c.data + c.length);
        padded.resize(padded.size() + kFull - c.length, 0);
        // The new CRC covers the type and all 768 palette bytes.
        const uint32_t crc = uint32_t(crc32(0, padded.data() + padded.size() - kFull - 4, kFull + 4));
        const uint8_t tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        padded.insert(padded.end(), tail, tail + 4);
    }
    // This copies everything after the last whole chunk unchanged, including any bytes after IEND.
    padded.insert(padded.end(), end, data + size);
    out->swap(padded);
    return true;
}

}  // namespace WUI
