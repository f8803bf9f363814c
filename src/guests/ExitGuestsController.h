#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/tasks/Task.h"
#include "guests/Guest.h"

// Lets the riders of an arriving gondola leave: one fresh walker per rider appears at the exit,
// walks off and vanishes, and its fare floats up above it. Each walker belongs to the task that
// made it; the controller keeps no list.
class ExitGuestsController : public engine::Component {
public:
    engine::Ref<engine::Transform> _exitPosition;
    // Leaving guests walk to a point scattered around it and vanish there.
    engine::Ref<engine::Transform> _destroyPosition;
    // Starts one exit per rider and returns at once; 0 or less starts none.
    void ExitGondola(int count);

    // The fare of each rider (Parameters::_profitPerGuest, read then), once, when its text is due:
    // also when the walker was already gone and no text shows, so no income is lost.
    engine::Observable<int64_t> OnFareDueAsObservable() const { return _fareDue.AsObservable(); }
    // The rider count of each ExitGondola call that lets anybody leave.
    engine::Observable<int> OnGuestsExitedAsObservable() const { return _guestsExited.AsObservable(); }
    // The world position of each fare text shown.
    engine::Observable<glm::vec3> OnFareTextAsObservable() const { return _fareText.AsObservable(); }

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    static engine::Task LetOneRiderLeave(engine::Ref<ExitGuestsController> self);
    static engine::Task ShowFare(engine::Ref<ExitGuestsController> self, engine::Ref<Guest> walker);
    Guest* MakeWalker() const;
    glm::vec3 DrawGoal() const;

    engine::EventStream<int64_t> _fareDue;
    engine::EventStream<int> _guestsExited;
    engine::EventStream<glm::vec3> _fareText;
};
