#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/nav/Fnv1a.h"
#include "nav/NavTestWorld.h"

using engine::Fnv1a;

namespace {
std::uint64_t HashOfBytes(std::initializer_list<unsigned char> bytes) {
    Fnv1a hash;
    for (unsigned char byte : bytes) hash.Add(std::as_bytes(std::span(&byte, 1)));
    return hash.Value();
}

std::uint64_t HashOfText(std::string_view text) {
    Fnv1a hash;
    hash.Add(std::as_bytes(std::span(text.data(), text.size())));
    return hash.Value();
}
}  // namespace

TEST(Fnv1a, GivesThePublishedValuesForText) {
    EXPECT_EQ(HashOfText(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(HashOfText("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(HashOfText("foobar"), 0x85944171f73967e8ull);
}

// The hash is compared across machines, so a value's bytes go in least significant first whatever
// the byte order or word size of the machine doing the hashing.
TEST(Fnv1a, ValuesGoInAsLittleEndianFixedWidthBytes) {
    Fnv1a u32;
    u32.AddU32(std::uint32_t{0x04030201u});
    EXPECT_EQ(u32.Value(), HashOfBytes({1, 2, 3, 4}));

    Fnv1a u64;
    u64.AddU64(std::uint64_t{0x0807060504030201ull});
    EXPECT_EQ(u64.Value(), HashOfBytes({1, 2, 3, 4, 5, 6, 7, 8}));

    Fnv1a negative;
    negative.AddI32(std::int32_t{-2});
    EXPECT_EQ(negative.Value(), HashOfBytes({0xfe, 0xff, 0xff, 0xff}));

    Fnv1a one;
    one.AddFloat(1.0f);
    EXPECT_EQ(one.Value(), HashOfBytes({0x00, 0x00, 0x80, 0x3f}));
}

// A size_t is 4 bytes in a 32-bit build and 8 here: the adders take only their own width, so a
// count has to be widened on purpose.
template <typename T>
concept AddsAsU32 = requires(Fnv1a hash, T value) {
    hash.AddU32(value);
};
template <typename T>
concept AddsAsU64 = requires(Fnv1a hash, T value) {
    hash.AddU64(value);
};
template <typename T>
concept AddsAsFloat = requires(Fnv1a hash, T value) {
    hash.AddFloat(value);
};
static_assert(AddsAsU32<std::uint32_t> && !AddsAsU32<unsigned short> && !AddsAsU32<std::uint64_t>);
static_assert(AddsAsU64<std::uint64_t> && !AddsAsU64<std::uint32_t> && !AddsAsU64<int>);
static_assert(AddsAsFloat<float> && !AddsAsFloat<double>);

// The fingerprint a shipped bake carries: this exact value must come out on every target the game
// is built for, or bakes made on one are stale on another.
TEST(Fnv1a, NavInputHashIsTheSameOnEveryTarget) {
    EXPECT_EQ(navtest::GroundWithObstacle().InputHash(), 0x48fe4faec7c4e23eull);
}
