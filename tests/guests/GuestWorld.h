/*
 * A base fixture for guest tests: its constructor registers the game components, fills a
 * Parameters component with fixed tuning values and puts a task scheduler on the inherited loop.
 * It builds no mesh, so a test calls BuildGround before its guests need somewhere to walk.
 */
#pragma once

#include <memory>

#include "engine/tasks/TaskScheduler.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "guests/Guest.h"
#include "nav/NavWorld.h"

// Guests on 40 x 40 units of open ground, with the tuning table, a nav mesh and frame tasks.
class GuestWorld : public NavWorld {
protected:
    GuestWorld() {
        RegisterGameComponents();
        parameters = &Make("Parameters").AddComponent<Parameters>();
        parameters->_guestSpeed = 3.5f;
        parameters->_guestAcceleration = 8.0f;
        parameters->_guestQueueXNoise = 0.3f;
        parameters->_guestQueueInterval = 1.5f;
        parameters->_guestGeneratePositionNoiseX = 3.0f;
        parameters->_guestGeneratePositionNoiseZ = 1.0f;
        parameters->_profitPerGuest = 10;
        parameters->_profitEffectDelay = 0.6f;
        parameters->_profitEffectEmitY = 3.0f;
        loop->AddSystem(*tasks);
    }
    // The loop belongs to a base class and outlives `tasks`, so the scheduler leaves it before
    // being destroyed.
    ~GuestWorld() override { loop->RemoveSystem(*tasks); }

    void BuildGround(glm::vec3 position = glm::vec3(0.0f)) {
        AddGround(position);
        ASSERT_EQ(nav->Rebuild().Error(), "");
    }
    // Uses only x and z, and lengths cancel out: (1, 0, 0) and (0, 0, 1) give 90.
    static float YawBetween(glm::vec3 a, glm::vec3 b) {
        const float angle = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
        return std::abs(glm::degrees(angle));
    }

    std::unique_ptr<engine::TaskScheduler> tasks = std::make_unique<engine::TaskScheduler>();
    Parameters* parameters = nullptr;
};
