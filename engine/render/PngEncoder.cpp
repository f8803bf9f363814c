/*
 * Builds a PNG in memory: signature, IHDR, compressed IDAT chunks, IEND. Encode() runs each row
 * through FilterRow(), which stores differences from a Paeth prediction, then lets deflate consume
 * it and wraps the output with AppendChunk(). One zlib stream spans the whole image, so rows must
 * be fed from top to bottom and the stream finished once at the end.
 */
#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr int BytesPerPixel = 4;
constexpr std::uint8_t PaethFilter = 4;

// Most significant byte first, as PNG stores integers: 540 becomes 00 00 02 1c.
void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::string& png, const char (&type)[5], const unsigned char* data, size_t size) {
    AppendBigEndian(png, static_cast<std::uint32_t>(size));
    png.append(type, 4);
    png.append(reinterpret_cast<const char*>(data), size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    // The empty IEND chunk passes null data, for which crc32 returns its start value 0 and would
    // discard the CRC of the type.
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    AppendBigEndian(png, static_cast<std::uint32_t>(crc));
}

// Predicts with the neighbour nearest to left + up - upLeft: 100, 120 and 100 estimate 120 and
// pick up. Ties go to left, then up; decoders use the same order, so changing it would corrupt
// images.
std::uint8_t Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
              toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Paeth on every row suits rendered frames, flat areas and gradients alike, and costs one pass
// (trying every filter per row, as stb does, costs five).
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, size_t bytes, std::uint8_t* out) {
    out[0] = PaethFilter;
    for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= BytesPerPixel ? row[i - BytesPerPixel] : 0;
        const int up = above ? above[i] : 0;
        const int upLeft = above && i >= BytesPerPixel ? above[i - BytesPerPixel] : 0;
        // The difference wraps modulo 256: 5 minus a prediction of 10 is stored as 251, and the
        // decoder's addition wraps back to 5.
        out[1 + i] = static_cast<std::uint8_t>(row[i] - Paeth(left, up, upLeft));
    }
}

}  // namespace

std::string PngEncoder::Encode(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(image.width) * BytesPerPixel;
    if (image.pixels.size() < rowBytes * static_cast<size_t>(image.height)) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
    AppendChunk(png, "IHDR", reinterpret_cast<const unsigned char*>(header.data()), header.size());

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return {};
    std::vector<std::uint8_t> filtered(rowBytes + 1);
    std::array<unsigned char, 64 * 1024> out{};
    bool ok = true;
    // Every full output buffer becomes an IDAT chunk; the decoder joins them.
    auto drain = [&](int flush) {
        int status;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            // Space left in out after a call means deflate has taken the whole row, so filtered
            // can be reused for the next; finishing repeats until Z_STREAM_END.
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            const size_t produced = out.size() - stream.avail_out;
            if (produced > 0) AppendChunk(png, "IDAT", out.data(), produced);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    };
    for (int y = 0; y < image.height && ok; ++y) {
        const std::uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
        FilterRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, filtered.data());
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filtered.size());
        drain(Z_NO_FLUSH);
    }
    if (ok) drain(Z_FINISH);
    // Comes before the failure return, so the stream's memory is released either way.
    deflateEnd(&stream);
    if (!ok) return {};
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace engine
