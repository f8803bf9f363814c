#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/tasks/FrameAwaiter.h"

namespace engine {

// Waits for a task, each used as `co_await WaitSeconds(world, 0.5f);`: the task resumes on that
// world's frame loop, by its clock.

// Game time of the world (its Time::Now()) from the moment of the call; resumes on the first frame at or
// after the deadline. Zero or less goes on at once.
FrameAwaiter WaitSeconds(World& world, float seconds);

// Resumes in the next frame's LateFrame.
FrameAwaiter NextFrame(World& world);

// g++ 12 destroys a temporary function object written inside a co_await expression twice, so a
// condition that owns something (a lambda capturing a Ref by value) must be named first:
//     auto arrived = [guest] { return !guest || guest->HasReachedDestination(2); };
//     co_await WaitUntil(world, arrived);
// Conditions owning nothing ([&] captures, no captures) may be written in place.
template <class Condition>
concept SafeInsideCoAwait =
    std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>;

// Tested at the call and then once per frame; resumes in the frame in which it holds.
template <class Condition>
requires SafeInsideCoAwait<Condition> && std::predicate < std::remove_cvref_t<Condition>
& > FrameAwaiter WaitUntil(World& world, Condition&& condition) {
    return FrameAwaiter(world, std::function<bool()>(std::forward<Condition>(condition)), true);
}

}  // namespace engine
