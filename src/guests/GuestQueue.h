#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/tasks/Task.h"
#include "guests/Guest.h"

// One line of guests in front of the wheel. While the line is shorter than its capacity it makes a
// guest at the entry point at most once per generation interval, keeps everyone walking to evenly
// spaced slots, and hands the heads of the line to the ride when asked. Capacity 0 closes it.
class GuestQueue : public engine::Component {
public:
    engine::Ref<engine::Transform> _instantiatePosition;
    // The head slot; the line runs from it along world -Z.
    engine::Ref<engine::Transform> _queueTopPosition;
    // The ride's entrance, where released guests walk to and vanish.
    engine::Ref<engine::Transform> _enterPosition;

    int Capacity() const { return _capacity; }
    // Takes effect from the next frame; a capacity below the line's length removes nobody.
    void SetQueueCapacity(int capacity) { _capacity = capacity; }

    void GenerateGuest();
    // Releases up to `count` guests from the head of the line and returns how many. Only a prefix
    // is taken: the first guest not yet within 2 units of its slot stops the count, also for those
    // behind it who already stand in theirs.
    int PutGuestsOnGondolaIfExist(int count);

    // Head first. The queue owns these until it releases them.
    const std::vector<engine::Ref<Guest>>& WaitingGuests() const { return _waitingGuests; }
    // World position of slot `index` (0 is the head).
    glm::vec3 SlotPosition(int index) const;

    void Start() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void Bind();
    void SendGuestsToSlots();
    // Walks a released guest to the entrance and destroys it there; the task owns it from now on.
    static engine::Task WalkIntoTheRide(engine::Ref<Guest> guest, glm::vec3 entrance);

    std::vector<engine::Ref<Guest>> _waitingGuests;
    int _capacity = 0;
    engine::SubscriptionBag _subscriptions;
};
