/*
 * Walks a font file's table directory, proving each table's offset and length in bounds before its
 * bytes are read, then compares checksums. It stops at the first failure, so the message names the
 * first fault met. Big32 and TagOf do no bounds checks of their own and rely on that order.
 */
#include "engine/ui/TrueTypeCheck.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
namespace {
constexpr size_t HeaderSize = 12, EntrySize = 16;
constexpr uint32_t WholeFileSum = 0xB1B0AFBA;  // what the file sums to with head's adjustment in it
constexpr size_t HeadAdjustmentAt = 8;  // head.checkSumAdjustment, left out of head's own checksum

uint32_t Big32(std::span<const unsigned char> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

// The sum of big-endian 32-bit words, the last one padded with zeros.
uint32_t Sum(std::span<const unsigned char> bytes) {
    // Overflow wraps modulo 2^32, as the format's checksums do. Bytes 01 02 03 04 05 give
    // 0x01020304 + 0x05000000 = 0x06020304.
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) word = word << 8 | (at + i < bytes.size() ? bytes[at + i] : 0u);
        sum += word;
    }
    return sum;
}

std::string TagOf(std::span<const unsigned char> bytes, size_t at) {
    std::string tag;
    for (size_t i = 0; i < 4; ++i)
        tag += bytes[at + i] >= 0x20 && bytes[at + i] < 0x7f ? char(bytes[at + i]) : '?';
    return tag;
}

Status CheckTable(std::span<const unsigned char> bytes, size_t entry, const std::string& tag) {
    const uint32_t expected = Big32(bytes, entry + 4), offset = Big32(bytes, entry + 8),
                   length = Big32(bytes, entry + 12);
    // Subtracting instead of adding avoids a wrap: in a file of 1000 bytes, offset 900 plus length
    // 0xFFFFFFFF would come to 899 in 32 bits and pass. The first test keeps the subtraction from
    // going below zero.
    if (offset > bytes.size() || length > bytes.size() - offset)
        return Status::Fail("table '" + tag + "' runs past the end of the file");
    std::span<const unsigned char> table = bytes.subspan(offset, length);
    uint32_t sum = Sum(table);
    if (tag == "head") {
        if (length < HeadAdjustmentAt + 4) return Status::Fail("table 'head' is too short");
        // The word starts on a multiple of four, so it went into the sum whole and can be taken
        // out whole.
        sum -= Big32(table, HeadAdjustmentAt);
    }
    if (sum != expected) return Status::Fail("table '" + tag + "' fails its checksum");
    return Status::Ok();
}
}  // namespace

Status CheckTrueTypeFont(std::span<const unsigned char> bytes) {
    if (bytes.size() < HeaderSize) return Status::Fail("too short for a font");
    if (Big32(bytes, 0) != 0x00010000u && Big32(bytes, 0) != 0x74727565u)  // 1.0 or 'true'
        return Status::Fail("not a TrueType font");
    const size_t tables = size_t{bytes[4]} << 8 | bytes[5];
    if (tables == 0 || HeaderSize + tables * EntrySize > bytes.size())
        return Status::Fail("its table directory runs past the end of the file");
    std::array<std::string, 7> needed = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"};
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = HeaderSize + i * EntrySize;
        const std::string tag = TagOf(bytes, entry);
        if (Status table = CheckTable(bytes, entry, tag); !table) return table;
        // A found name is emptied. A tag has four characters, so it never matches an emptied name,
        // and a repeated tag changes nothing.
        for (std::string& name : needed)
            if (name == tag) name.clear();
    }
    for (const std::string& name : needed)
        if (!name.empty()) return Status::Fail("it has no '" + name + "' table");
    // Catches damage in bytes that no table covers, such as the header or padding.
    if (Sum(bytes) != WholeFileSum) return Status::Fail("the file fails its checksum");
    return Status::Ok();
}

}  // namespace engine
