#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "guests/GuestQueue.h"
#include "guests/GuestWorld.h"

namespace {
class GuestsSceneTest : public GuestWorld {
protected:
    GuestsSceneTest() {
        // The scene brings its own tuning table.
        scene->Destroy(parameters->Object());
        RunFrames(1);
        engine::SceneLoader::LoadSceneFile(*scene,
                                           std::string(FERRIS_ASSET_DIR) + "/scenes/Guests.scene.json");
        EXPECT_EQ(nav->Rebuild().Error(), "");
        queue = scene->FindObjectOfType<GuestQueue>();
    }
    GuestQueue* queue = nullptr;
};
}  // namespace

TEST_F(GuestsSceneTest, QueueFillsUpAndItsHeadsBoardNowAndThen) {
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Capacity(), 0) << "opened by the scene's stand-in controller on start";
    RunSeconds(4.8f);
    EXPECT_EQ(queue->Capacity(), 10);
    EXPECT_EQ(queue->WaitingGuests().size(), 10u);
    const engine::Ref<Guest> head = queue->WaitingGuests().front();
    // Whether the head has walked up by the first boarding at 5 s depends on where the seed put
    // the guests; by the second, at 10 s, it has.
    RunSeconds(6.0f);
    EXPECT_NE(queue->WaitingGuests().front(), head) << "a boarding at 5 s or 10 s took the head";
    EXPECT_TRUE(nav->Mesh()->IsWalkable(queue->_enterPosition->Position()));
    EXPECT_FALSE(nav->Mesh()->IsWalkable({1.8f, 0.0f, 9.0f})) << "the gate posts are cut out";
}
