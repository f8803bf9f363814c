/*
 * Turns a count of leaving riders into independent tasks, one per rider, that each wait a random
 * moment, create a walker, send it to a scattered goal and destroy it on arrival. A second task
 * per walker shows the fare text and announces the fare after its own delay. The tasks share no
 * state with one another; they reach the controller through a Ref that may become null during any
 * wait.
 */
#include "guests/ExitGuestsController.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tasks/Waits.h"
#include "field/EffectManager.h"
#include "game/Parameters.h"

namespace {
// A walker this close to its goal (world units, along its route) counts as there.
constexpr float ArrivalRadius = 2.0f;
}  // namespace

void ExitGuestsController::ExitGondola(int count) {
    if (count <= 0) return;
    // Published once for the whole group, before the first exit task is started.
    _guestsExited.Publish(count);
    for (int i = 0; i < count; ++i) LetOneRiderLeave(engine::Ref<ExitGuestsController>(this));
}

Guest* ExitGuestsController::MakeWalker() const {
    const Parameters& parameters = *Parameters::I(*this);
    Guest* walker = Guest::Instantiate(&GetTransform());
    if (!walker) return nullptr;
    // The circle's y is used as world z, so the scatter lies flat on the ground: a draw of (0.5,
    // -0.5) with noises 2 and 1 shifts the walker by (1, 0, -0.5).
    const glm::vec2 spread = GetWorld().GetRandom().InsideUnitCircle();
    engine::Transform& transform = walker->GetTransform();
    transform.SetPosition(_exitPosition->Position() +
                          glm::vec3(spread.x * parameters._guestExitPositionNoiseX, 0.0f,
                                    spread.y * parameters._guestExitPositionNoiseZ));
    transform.SetLocalScale(glm::vec3(1.0f) * parameters._guestScale);
    return walker;
}

glm::vec3 ExitGuestsController::DrawGoal() const {
    const Parameters& parameters = *Parameters::I(*this);
    const glm::vec2 spread = GetWorld().GetRandom().InsideUnitCircle();
    return _destroyPosition->Position() + glm::vec3(spread.x * parameters._guestDestroyPositionNoiseX, 0.0f,
                                                    spread.y * parameters._guestDestroyPositionNoiseZ);
}

// Static, with the Ref passed by value: the task can outlive the controller, so a member call
// after a wait needs a fresh check of `self`.
engine::Task ExitGuestsController::LetOneRiderLeave(engine::Ref<ExitGuestsController> self) {
    engine::World& world = self->GetWorld();
    // Spreads the group out: with a duration of 2 s, a draw of 0.25 waits 0.5 s.
    co_await engine::WaitSeconds(
        world, world.GetRandom().Value() * Parameters::I(world.GetScene())->_guestExitDuration);
    if (!self) co_return;
    Guest* created = self->MakeWalker();
    if (!created) co_return;  // its template was checked at load; no walker, no fare text
    const glm::vec3 goal = self->DrawGoal();
    created->GetTransform().LookAt(goal, glm::vec3(0, 1, 0));
    // Leaving guests keep no lateral offset: their scatter is the exit's and the goal's.
    created->SetDestination(goal, false);
    engine::Ref<Guest> walker(created);
    // Not awaited, so the fare's delay runs alongside the walk and either may end first.
    ShowFare(self, walker);
    // A walker destroyed by something else also counts as arrived; otherwise this wait would never
    // end. `self` is not used after it and needs no check.
    auto arrived = [walker] { return !walker || walker->HasReachedDestination(ArrivalRadius); };
    co_await engine::WaitUntil(world, arrived);
    if (Guest* gone = walker.Get()) gone->Object().GetScene().Destroy(gone->Object());
}

engine::Task ExitGuestsController::ShowFare(engine::Ref<ExitGuestsController> self, engine::Ref<Guest> walker) {
    engine::World& world = self->GetWorld();
    co_await engine::WaitSeconds(world, Parameters::I(world.GetScene())->_profitEffectDelay);
    if (!self) co_return;
    // Read after the delay, so a change of the fare during the wait applies to this rider.
    const int64_t fare = Parameters::I(world.GetScene())->_profitPerGuest;
    if (Guest* shown = walker.Get()) {
        // Straight above the walker's ground point at a fixed height, whatever the ground's height.
        const glm::vec3 p = shown->GetTransform().Position();
        const glm::vec3 textPosition =
            glm::vec3(p.x, 0.0f, p.z) +
            glm::vec3(0, 1, 0) * Parameters::I(world.GetScene())->_profitEffectEmitY;
        if (EffectManager* effects = EffectManager::I(world.GetScene()))
            effects->PlayProfitEffectAt(textPosition, fare);
        self->_fareText.Publish(textPosition);
    }
    // Outside the walker test because the fare is owed with or without a text; when a text is
    // shown, its event comes first.
    self->_fareDue.Publish(fare);
}

void ExitGuestsController::Reflect(engine::FieldVisitor& visitor) {
    // Both positions are followed unchecked when walkers and goals are made, hence required here.
    visitor.Reference("_exitPosition", _exitPosition, {.required = true});
    visitor.Reference("_destroyPosition", _destroyPosition, {.required = true});
    Parameters::RequireIn(visitor, *this);
    Guest::RequireTemplatesIn(visitor, *this);
}
