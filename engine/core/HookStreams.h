#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/Unit.h"

namespace engine {

// A component's frame and physics-step hooks as streams. They fire right after its Update /
// FixedUpdate, to subscribers in the order they subscribed, and end with the component. A component
// whose Update or FixedUpdate is the empty base one is called again once its stream is asked for.
Observable<Unit> OnUpdateAsObservable(Component& component);
Observable<Unit> OnFixedUpdateAsObservable(Component& component);

// The streams a component has been asked for, kept with it.
struct HookStreams {
    std::unique_ptr<EventStream<Unit>> update;
    std::unique_ptr<EventStream<Unit>> fixedUpdate;
};

}  // namespace engine
