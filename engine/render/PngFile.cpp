/*
 * Writes RGBA PNG files around stb's zlib compressor and reads them through stb's loader. Saving
 * works inside the caller's vector: SavePng flips the rows, spreads them to make room for a filter
 * byte each, has FilterRow pick and apply a filter per row, then compresses the result and wraps
 * it in chunks. The order matters, as each step overwrites its input. Loading checks the declared
 * size, then copies stb's top-first rows into bottom-first order.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

// stb's zlib stream writer: defined by its implementation, not declared by its header.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength,
                                             int quality);

namespace engine {
namespace {

// Bytes per pixel, and so the distance back to the same channel of the left neighbour.
constexpr int kChannels = 4;
constexpr int kZlibQuality = 8;  // stb's default PNG compression level

// Start with 0; passing a result back in as `crc` continues the checksum over a second buffer,
// because the two complements cancel between calls.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight shifts, low bit first, so the loop below can take a whole byte per lookup.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG stores integers high byte first: 300 becomes 00 00 01 2C.
void PutBigEndian(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

// `length` counts the data alone, but the checksum covers type and data, hence the two chained
// calls. `type` must have four characters.
void WriteChunk(std::ofstream& out, const char* type, const uint8_t* data, uint32_t length) {
    uint8_t head[8];
    PutBigEndian(head, length);
    std::memcpy(head + 4, type, 4);
    uint8_t crc[4];
    PutBigEndian(crc, Crc32(Crc32(0, head + 4, 4), data, length));
    out.write(reinterpret_cast<const char*>(head), 8);
    out.write(reinterpret_cast<const char*>(data), length);
    out.write(reinterpret_cast<const char*>(crc), 4);
}

// Picks the neighbour closest to left + up - upLeft. For 10, 20 and 12 that is 18, at distances 8,
// 2 and 6, so `up` wins. Ties go to left, then up, as decoders expect.
int Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return left;
    return pb <= pc ? up : upLeft;
}

// The PNG filter `type` predicts byte i of `row` from its left neighbour, the byte above and the one
// above-left (zero outside the image).
uint8_t Predict(int type, const uint8_t* row, const uint8_t* above, size_t i) {
    const int left = i >= kChannels ? row[i - kChannels] : 0;
    const int up = above ? above[i] : 0;
    const int upLeft = above && i >= kChannels ? above[i - kChannels] : 0;
    switch (type) {
        case 1:
            return static_cast<uint8_t>(left);
        case 2:
            return static_cast<uint8_t>(up);
        // Summed as int, so 200 and 100 average to 150 instead of wrapping.
        case 3:
            return static_cast<uint8_t>((left + up) / 2);
        case 4:
            return static_cast<uint8_t>(Paeth(left, up, upLeft));
        default:
            return 0;
    }
}

// Filters one row in place with the filter whose output has the smallest sum of magnitudes (the
// usual estimate of what compresses best). `above` is the unfiltered row above, or null.
void FilterRow(uint8_t* row, const uint8_t* above, size_t stride) {
    int best = 0;
    long bestCost = -1;
    for (int type = 0; type < 5; ++type) {
        long cost = 0;
        // The difference wraps to a byte and is read as signed: 9 predicted as 10 gives 255, which
        // costs 1.
        for (size_t i = 0; i < stride; ++i)
            cost +=
                std::abs(static_cast<int8_t>(static_cast<uint8_t>(row[i] - Predict(type, row, above, i))));
        // A tie keeps the lower filter type.
        if (bestCost < 0 || cost < bestCost) {
            best = type;
            bestCost = cost;
        }
    }
    // From the right, so each byte is predicted from its neighbour's unfiltered value.
    for (size_t i = stride; i-- > 0;)
        row[i] = static_cast<uint8_t>(row[i] - Predict(best, row, above, i));
    // The type goes into the byte before the row, which the caller must have reserved.
    row[-1] = static_cast<uint8_t>(best);
}

}  // namespace

// For 2 x 3 pixels this is (2 * 4 + 1) * 3 = 27; a negative side counts as 0.
size_t PngEncodingBytes(int width, int height) {
    return (static_cast<size_t>(std::max(width, 0)) * kChannels + 1) *
           static_cast<size_t>(std::max(height, 0));
}

void SavePng(const std::string& path, int width, int height, std::vector<uint8_t>&& rgbaBottomUp) {
    const size_t stride = static_cast<size_t>(width) * kChannels;
    const auto rows = static_cast<size_t>(height);
    if (width < 1 || height < 1 || rgbaBottomUp.size() != stride * rows) {
        throw std::runtime_error("Cannot write PNG '" + path + "': pixel data does not match " +
                                 std::to_string(width) + "x" + std::to_string(height));
    }
    // Into PNG order where the pixels lie: top row first, each row after its filter-type byte.
    std::vector<uint8_t>& data = rgbaBottomUp;
    // With an odd number of rows the middle one is already in place.
    for (size_t row = 0; row < rows / 2; ++row) {
        std::swap_ranges(data.begin() + static_cast<ptrdiff_t>(row * stride),
                         data.begin() + static_cast<ptrdiff_t>((row + 1) * stride),
                         data.begin() + static_cast<ptrdiff_t>((rows - 1 - row) * stride));
    }
    data.resize(PngEncodingBytes(width, height));
    // Last row first: with a stride of 8, row 1 moves from 8 to 10 before row 0 moves from 0 to 1.
    // The other way round, row 0 would overwrite the first byte of row 1. Source and target
    // overlap, hence memmove.
    for (size_t row = rows; row-- > 0;)
        std::memmove(data.data() + row * (stride + 1) + 1, data.data() + row * stride, stride);
    // From the bottom up, so the row above each one is still unfiltered.
    for (size_t row = rows; row-- > 0;) {
        uint8_t* line = data.data() + row * (stride + 1) + 1;
        FilterRow(line, row > 0 ? line - (stride + 1) : nullptr, stride);
    }
    int compressedLength = 0;
    unsigned char* compressed =
        stbi_zlib_compress(data.data(), static_cast<int>(data.size()), &compressedLength, kZlibQuality);
    std::vector<uint8_t>().swap(data);  // the pixels are consumed; free them before writing
    if (!compressed)
        throw std::runtime_error("Cannot write PNG '" + path + "': out of memory");
    uint8_t header[13];
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header + 4, static_cast<uint32_t>(height));
    const uint8_t format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::memcpy(header + 8, format, 5);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file did not open, the writes are skipped but the buffer is still freed before the
    // throw.
    if (out) {
        out.write("\x89PNG\r\n\x1a\n", 8);
        WriteChunk(out, "IHDR", header, 13);
        WriteChunk(out, "IDAT", compressed, static_cast<uint32_t>(compressedLength));
        WriteChunk(out, "IEND", nullptr, 0);
    }
    std::free(compressed);
    // A failed open or write leaves its error in the stream, so this one test covers both, along
    // with the bytes still buffered.
    if (!out.flush())
        throw std::runtime_error("Cannot write PNG '" + path + "'");
}

void SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
    std::vector<uint8_t> copy;
    // Reserves the filter bytes too, so the resize in the other overload need not reallocate.
    copy.reserve(PngEncodingBytes(width, height));
    copy.assign(rgbaBottomUp.begin(), rgbaBottomUp.end());
    // The move selects the consuming overload; passing `copy` plainly would call this function
    // again without end.
    SavePng(path, width, height, std::move(copy));
}

PngImage LoadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // A header that cannot be read is left for stbi_load to report.
    if (stbi_info(path.c_str(), &width, &height, &channels) && (width > MaxPngSide || height > MaxPngSide)) {
        throw std::runtime_error("Cannot read PNG '" + path + "': " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels is more than " +
                                 std::to_string(MaxPngSide) + " x " + std::to_string(MaxPngSide));
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        throw std::runtime_error("Cannot read PNG '" + path + "': " + stbi_failure_reason());
    }
    PngImage image;
    image.Width = width;
    image.Height = height;
    const size_t stride = static_cast<size_t>(width) * 4;
    image.Rgba.resize(stride * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::memcpy(image.Rgba.data() + stride * static_cast<size_t>(height - 1 - row),
                    data + stride * static_cast<size_t>(row), stride);
    }
    stbi_image_free(data);
    return image;
}

}  // namespace engine
