#pragma once

#include <memory>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "support/TestWorld.h"

// A scene with a NavSystem in its frame loop: 40 x 40 units of ground at height 0 around the origin
// and, unless told otherwise, a 4 x 4 obstacle at (0, 0, 8). The mesh is built on demand.
class NavWorld : public TestWorld {
protected:
    NavWorld() { loop->AddSystem(*nav); }
    ~NavWorld() override {
        if (nav) loop->RemoveSystem(*nav);
    }

    engine::NavMeshSurface& AddGround(glm::vec3 position = glm::vec3(0.0f), glm::vec3 size = {40, 1, 40}) {
        auto& surface = Make("Ground").AddComponent<engine::NavMeshSurface>();
        surface.SetSize(size);
        surface.GetTransform().SetPosition(position);
        return surface;
    }
    engine::NavMeshObstacle& AddObstacle(glm::vec3 position = {0, 1, 8}, glm::vec3 size = {4, 2, 4}) {
        auto& obstacle = Make("Obstacle").AddComponent<engine::NavMeshObstacle>();
        obstacle.SetSize(size);
        obstacle.GetTransform().SetPosition(position);
        return obstacle;
    }
    void BuildGroundWithObstacle() {
        AddGround();
        AddObstacle();
        ASSERT_EQ(nav->Rebuild().Error(), "");
    }
    engine::NavAgent& MakeAgent(glm::vec3 position, const char* name = "Walker") {
        engine::SceneObject& object = Make(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<engine::NavAgent>();
    }
    // Runs frames until `done` holds; false when `seconds` of game time ran out first.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FrameSeconds); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    std::unique_ptr<engine::NavSystem> nav = std::make_unique<engine::NavSystem>(*scene);
};
