#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace engine {

// 64-bit FNV-1a over raw bytes: the fingerprint of nav geometry and of baked mesh data. Values are
// hashed as their in-memory bytes, so a hash is only comparable on machines of the same endianness.
class Fnv1a {
public:
    void Add(std::span<const std::byte> bytes) {
        for (std::byte byte : bytes) {
            _value ^= static_cast<std::uint64_t>(byte);
            _value *= Prime;
        }
    }

    template <typename T>
    requires std::is_trivially_copyable_v<T>
    void AddValue(const T& value) { Add(std::as_bytes(std::span(&value, 1))); }

    std::uint64_t Value() const { return _value; }

private:
    static constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t _value = 0xcbf29ce484222325ull;
};

}  // namespace engine
