/*
 * Writes a built navmesh to bytes and reads it back, then checks that bytes which don't fit are
 * refused with a telling error. Both tests serialize the shared ground-with-obstacle mesh and hand
 * the bytes to Deserialize with the builder's input hash. The first compares the loaded mesh with
 * the built one; the second damages a fresh copy per case and looks for a fragment of the expected
 * message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/nav/NavMeshSerializer.h"
#include "nav/NavTestWorld.h"

using engine::NavMeshSerializer;

TEST(NavMeshSerializer, RoundTripAnswersQueriesLikeTheBuiltMesh) {
    const engine::NavMeshBuilder builder = navtest::GroundWithObstacle();
    const auto built = builder.Build().Value();
    ASSERT_NE(built, nullptr);
    const std::vector<std::uint8_t> bytes = NavMeshSerializer::Serialize(*built);

    const engine::NavMeshResult loaded = NavMeshSerializer::Deserialize(bytes, builder.InputHash());
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value()->SourceHash(), builder.InputHash());
    EXPECT_EQ(loaded.Value()->PolygonCount(), built->PolygonCount());
    EXPECT_EQ(loaded.Value()->AgentShape().radius, built->AgentShape().radius);
    // The first two probes lie inside the obstacle and the last on open ground. The comparison is
    // exact, since the same mesh data must give the same answer.
    for (glm::vec3 probe : {glm::vec3(0.0f), glm::vec3(3.0f, 0.0f, 0.5f), glm::vec3(15.0f, 0.0f, -7.0f)}) {
        EXPECT_EQ(loaded.Value()->NearestWalkablePoint(probe), built->NearestWalkablePoint(probe));
    }
    // Writing the loaded mesh again must give the same bytes, which also covers data the queries
    // above never touch.
    EXPECT_EQ(NavMeshSerializer::Serialize(*loaded.Value()), bytes);
}

TEST(NavMeshSerializer, RefusesDamagedForeignAndStaleBytes) {
    const engine::NavMeshBuilder builder = navtest::GroundWithObstacle();
    const std::vector<std::uint8_t> good = NavMeshSerializer::Serialize(*builder.Build().Value());
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::uint64_t expectedHash;
        const char* error;
    };
    const std::uint64_t hash = builder.InputHash();
    // The last case leaves the bytes whole and raises the expected hash by one instead, so only
    // the staleness check can refuse them.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, hash, "too short"},
        {"cut short", [](auto& b) { b.resize(b.size() - 10); }, hash, "truncated"},
        {"one flipped payload byte", [](auto& b) { b[b.size() / 2] ^= 0x40; }, hash, "checksum"},
        {"not ours", [](auto& b) { b[0] ^= 0xff; }, hash, "not a baked navmesh"},
        {"future format", [](auto& b) { b[4] += 1; }, hash, "format version"},
        {"other Detour version", [](auto& b) { b[8] += 1; }, hash, "Detour data version"},
        {"baked from other input", [](auto&) {}, hash + 1, "stale"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        const engine::NavMeshResult result = NavMeshSerializer::Deserialize(bytes, c.expectedHash);
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.Error().find(c.error), std::string::npos) << c.name << ": " << result.Error();
    }
    EXPECT_TRUE(NavMeshSerializer::Deserialize(good, hash));
    EXPECT_TRUE(NavMeshSerializer::Deserialize(good)) << "without an expected hash staleness is not checked";
}
