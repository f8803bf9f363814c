/*
 * Fixes the order in which draw items are turned into instanced groups, because that order decides
 * both overdraw and correct blending. Items go in with a camera position; out come groups that
 * each name a mesh, a blend mode and a range of one shared instance array. Opaque items come
 * first, then floors, then blended items, and particle batches are appended after them. The tests
 * tell instances apart by their z position alone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/InstanceBatcher.h"

namespace engine {
namespace {

// Plain handles that only need to differ: the batcher is given no device, so no mesh stands behind
// them.
const MeshId Crate{1, 0};
const MeshId Post{1, 1};
const MeshId Glass{1, 2};
const MeshId Path{1, 3};

// An alpha below 1 is what makes the batcher treat the item as blended.
DrawItem At(MeshId mesh, float z, float alpha = 1.0f) {
    return {mesh, glm::translate(glm::mat4(1.0f), {0, 0, z}), {1, 1, 1, alpha}, glm::vec3(0.0f)};
}

// The fourth column of the model matrix holds the translation, so this recovers the z given to At.
float ZOf(const MeshInstance& instance) {
    return instance.model[3].z;
}

DrawItem Floor(MeshId mesh, float z) {
    DrawItem item = At(mesh, z);
    item.floor = true;
    return item;
}

// Reads the group's instances in drawing order: count entries of the shared array, starting at
// first.
std::vector<float> ZsOf(const InstanceBatcher& batcher, const InstanceGroup& group) {
    std::vector<float> zs;
    for (int i = 0; i < group.count; ++i) zs.push_back(ZOf(batcher.Instances()[group.first + i]));
    return zs;
}

TEST(InstanceBatcher, OpaqueItemsOfOneMeshFormOneGroupNearestFirstAndTheGroupWithTheNearestComesFirst) {
    InstanceBatcher batcher;
    // The camera stands at z = 10: the crate at 9 is the nearest item, the posts' nearest is at 7.
    std::vector<DrawItem> items{At(Post, 1), At(Crate, 2), At(Post, 7), At(Crate, 9), At(Crate, 5)};
    batcher.AddItems(items, {0, 0, 10});
    const auto& groups = batcher.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(batcher.Instances().size(), 5u);
    EXPECT_EQ(groups[0].mesh, Crate);
    // The crates lie 1, 5 and 8 units from the camera and the posts 3 and 9, so the crate group
    // leads with 1 against 3.
    EXPECT_EQ(ZsOf(batcher, groups[0]), (std::vector<float>{9, 5, 2}));
    EXPECT_EQ(groups[1].mesh, Post);
    EXPECT_EQ(ZsOf(batcher, groups[1]), (std::vector<float>{7, 1}));
    for (const InstanceGroup& group : groups) EXPECT_EQ(group.blend, BlendMode::Opaque);
}

TEST(InstanceBatcher, FloorsComeAfterTheOtherOpaqueItemsInTheOrderTheyCame) {
    InstanceBatcher batcher;
    // Overlapping floor layers keep their order whatever their distance, so depth ties between them
    // resolve as they always did.
    std::vector<DrawItem> items{Floor(Path, 9),      At(Post, -20),  Floor(Path, 1),
                                At(Glass, -3, 0.5f), Floor(Path, 5), At(Crate, -30)};
    batcher.AddItems(items, {0, 0, 10});
    const auto& groups = batcher.Groups();
    ASSERT_EQ(groups.size(), 4u);
    // The post is 30 units away and the crate 40, yet both precede floors only 1, 9 and 5 units
    // away: being a floor outweighs distance.
    EXPECT_EQ(groups[0].mesh, Post);
    EXPECT_EQ(groups[1].mesh, Crate);
    EXPECT_EQ(ZsOf(batcher, groups[1]), (std::vector<float>{-30}));
    EXPECT_EQ(groups[2].mesh, Path);
    EXPECT_EQ(groups[2].blend, BlendMode::Opaque);
    EXPECT_EQ(ZsOf(batcher, groups[2]), (std::vector<float>{9, 1, 5}));
    // The glass follows even the floors, since it has to blend over everything opaque behind it.
    EXPECT_EQ(groups[3].blend, BlendMode::AlphaBlend);
}

TEST(InstanceBatcher, BlendedItemsComeAfterOpaqueOnesFarthestFirst) {
    InstanceBatcher batcher;
    std::vector<DrawItem> items{At(Glass, -2, 0.5f), At(Crate, -1), At(Glass, -9, 0.5f), At(Post, -30, 0.2f),
                                At(Glass, -5, 0.5f)};
    // With the camera at the origin the distance is simply the size of z.
    batcher.AddItems(items, glm::vec3(0.0f));
    const auto& groups = batcher.Groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].mesh, Crate);
    EXPECT_EQ(groups[0].blend, BlendMode::Opaque);
    EXPECT_EQ(groups[1].mesh, Post);  // its only instance lies beyond every glass pane
    EXPECT_EQ(groups[2].mesh, Glass);
    EXPECT_EQ(groups[2].blend, BlendMode::AlphaBlend);
    // Asserted because the loop below indexes three instances from the group's start.
    ASSERT_EQ(groups[2].count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ZOf(batcher.Instances()[groups[2].first + i]), (std::vector<float>{-9, -5, -2})[i]);
    }
}

TEST(InstanceBatcher, ParticleCubesFollowAsOneGroupPerBatchAtTheirPositionAndSize) {
    InstanceBatcher batcher;
    std::vector<DrawItem> items{At(Crate, 0)};
    std::vector<Particle> confetti{{{1, 2, 3}, 0.5f, {1, 0, 0, 1}}, {{4, 5, 6}, 0.25f, {0, 1, 0, 1}, 1.0f}};
    batcher.AddItems(items, glm::vec3(0.0f));
    batcher.AddParticleCubes(Post, confetti, BlendMode::Additive);
    // An empty batch must not leave a group without instances; the count stays at two, the crate
    // and the confetti.
    batcher.AddParticleCubes(Post, {}, BlendMode::Additive);
    ASSERT_EQ(batcher.Groups().size(), 2u);
    const InstanceGroup& cubes = batcher.Groups()[1];
    EXPECT_EQ(cubes.blend, BlendMode::Additive);
    ASSERT_EQ(cubes.count, 2);
    const MeshInstance& turned = batcher.Instances()[cubes.first + 1];
    EXPECT_EQ(glm::vec3(turned.model[3]), glm::vec3(4, 5, 6));
    // A rotation changes the direction of a matrix column but not its length, so the length gives
    // the cube's size even when the cube is turned.
    EXPECT_NEAR(glm::length(glm::vec3(turned.model[0])), 0.25f, 1e-6f);
    EXPECT_EQ(turned.color, glm::vec4(0, 1, 0, 1));
}

TEST(InstanceBatcher, ClearStartsAnEmptyFrame) {
    InstanceBatcher batcher;
    // One opaque and one blended item, so that Clear has both kinds to drop.
    std::vector<DrawItem> items{At(Crate, 0), At(Glass, 1, 0.5f)};
    batcher.AddItems(items, glm::vec3(0.0f));
    batcher.Clear();
    EXPECT_TRUE(batcher.Groups().empty());
    EXPECT_TRUE(batcher.Instances().empty());
}

}  // namespace
}  // namespace engine
