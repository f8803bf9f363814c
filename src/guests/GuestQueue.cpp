/*
 * Two subscriptions to the frame update drive the line: one, gated by the capacity and throttled,
 * appends new guests at the back; the other drops dead entries and sends each remaining guest to
 * the slot matching its index. A guest's place is nothing but its index in _waitingGuests, so once
 * heads are taken off the front, the next pass moves the others up. Boarding is asked for from
 * outside and moves guests out of that list into coroutines, which walk them to the entrance.
 */
#include "guests/GuestQueue.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/HookStreams.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/rx/ThrottleFirst.h"
#include "engine/rx/Where.h"
#include "engine/tasks/Waits.h"
#include "game/Parameters.h"

namespace {
// A guest this close to its slot or the entrance (world units, along its route) counts as there.
constexpr float ArrivalRadius = 2.0f;
}  // namespace

void GuestQueue::Start() {
    Bind();
}

void GuestQueue::Bind() {
    // Read once: a change of the interval while the game runs does not reach an opened queue.
    const float interval = Parameters::I(*this)->_guestGenerationInterval;
    // The room test comes before the throttle, so frames with a full line use up no interval: when
    // a place frees up long after the last guest was made, the next one comes at once.
    auto hasRoom = engine::Where(engine::OnUpdateAsObservable(*this), [this](const engine::Unit&) {
        return static_cast<int>(_waitingGuests.size()) < _capacity;
    });
    auto gameClock = [clock = &GetWorld().GetTime()] { return clock->Now(); };
    _subscriptions.Add(
        engine::ThrottleFirst(hasRoom, interval, gameClock).Subscribe([this](const engine::Unit&) {
            GenerateGuest();
        }));
    _subscriptions.Add(
        engine::OnUpdateAsObservable(*this).Subscribe([this](const engine::Unit&) { SendGuestsToSlots(); }));
}

void GuestQueue::GenerateGuest() {
    const Parameters& parameters = *Parameters::I(*this);
    Guest* guest = Guest::Instantiate(&GetTransform());
    if (!guest) return;
    const glm::vec2 spread = GetWorld().GetRandom().InsideUnitCircle();
    engine::Transform& transform = guest->GetTransform();
    // The circle's y goes to world z, so with noise 2 and 1 guests appear within an ellipse
    // reaching 2 units along X and 1 along Z.
    transform.SetPosition(_instantiatePosition->Position() +
                          glm::vec3(spread.x * parameters._guestGeneratePositionNoiseX, 0.0f,
                                    spread.y * parameters._guestGeneratePositionNoiseZ));
    transform.SetLocalScale(glm::vec3(1.0f) * parameters._guestScale);
    _waitingGuests.emplace_back(guest);
}

// The offset ignores the head transform's rotation. With an interval of 1.5, slot 2 lies 3 units
// along -Z from the head.
glm::vec3 GuestQueue::SlotPosition(int index) const {
    return _queueTopPosition->Position() +
           glm::vec3(0.0f, 0.0f, -1.0f) *
               (Parameters::I(*this)->_guestQueueInterval * static_cast<float>(index));
}

void GuestQueue::SendGuestsToSlots() {
    // Only the queue destroys its waiting guests, but a scene teardown may take one first.
    std::erase_if(_waitingGuests, [](const engine::Ref<Guest>& guest) { return !guest; });
    for (size_t i = 0; i < _waitingGuests.size(); ++i)
        _waitingGuests[i]->SetDestination(SlotPosition(static_cast<int>(i)), true);
}

int GuestQueue::PutGuestsOnGondolaIfExist(int count) {
    int taken = 0;
    // The bounds and liveness tests must precede the arrival test, which dereferences the guest. A
    // destroyed guest not yet swept out ends the prefix too, and a count of 0 or less takes
    // nobody.
    while (taken < count && taken < static_cast<int>(_waitingGuests.size()) && _waitingGuests[taken] &&
           _waitingGuests[taken]->HasReachedDestination(ArrivalRadius))
        ++taken;
    if (taken == 0) return 0;
    std::vector<engine::Ref<Guest>> released(_waitingGuests.begin(), _waitingGuests.begin() + taken);
    // Released guests leave the list before they get their new target; otherwise SendGuestsToSlots
    // would call them back to their slots.
    _waitingGuests.erase(_waitingGuests.begin(), _waitingGuests.begin() + taken);
    const glm::vec3 entrance = _enterPosition->Position();
    for (engine::Ref<Guest>& guest : released) WalkIntoTheRide(guest, entrance);
    return taken;
}

// Both parameters are taken by value because the coroutine outlives the caller's `released` vector
// and `entrance`. The guest must be alive on entry, as it is dereferenced before the first wait.
engine::Task GuestQueue::WalkIntoTheRide(engine::Ref<Guest> guest, glm::vec3 entrance) {
    engine::World& world = guest->GetWorld();
    guest->SetDestination(entrance, false);
    // A guest destroyed on the way also ends the wait, which is why it is looked up again before
    // being destroyed here.
    auto arrived = [guest] { return !guest || guest->HasReachedDestination(ArrivalRadius); };
    co_await engine::WaitUntil(world, arrived);
    if (Guest* walker = guest.Get()) walker->Object().GetScene().Destroy(walker->Object());
}

void GuestQueue::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_instantiatePosition", _instantiatePosition, {.required = true});
    visitor.Reference("_queueTopPosition", _queueTopPosition, {.required = true});
    visitor.Reference("_enterPosition", _enterPosition, {.required = true});
    Parameters::RequireIn(visitor, *this);
    Guest::RequireTemplatesIn(visitor, *this);
}
