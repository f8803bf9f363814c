#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace engine {

// 64-bit FNV-1a: the fingerprint of nav geometry and of baked mesh data. A bake made on one machine
// is read on others (a 32-bit browser build among them), so values go in as fixed-width integers,
// least significant byte first, never as whatever bytes a type happens to have in memory. The
// value adders take exactly their own type: a size_t or an int must be converted on purpose.
class Fnv1a {
public:
    void Add(std::span<const std::byte> bytes) {
        for (std::byte byte : bytes) AddByte(static_cast<std::uint8_t>(byte));
    }

    template <typename T>
    requires std::same_as<T, std::uint32_t>
    void AddU32(T value) {
        for (int shift = 0; shift < 32; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
    }

    template <typename T>
    requires std::same_as<T, std::uint64_t>
    void AddU64(T value) {
        for (int shift = 0; shift < 64; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
    }

    template <typename T>
    requires std::same_as<T, std::int32_t>
    void AddI32(T value) { AddU32(static_cast<std::uint32_t>(value)); }

    // By bit pattern: -0 and +0 differ, as they would in the bytes of a file.
    template <typename T>
    requires std::same_as<T, float>
    void AddFloat(T value) {
        // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        AddU32(bits);
    }

    std::uint64_t Value() const { return _value; }

private:
    void AddByte(std::uint8_t byte) {
        _value ^= byte;
        _value *= Prime;
    }

    static constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t _value = 0xcbf29ce484222325ull;
};

}  // namespace engine
