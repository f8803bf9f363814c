/*
 * Checks that type registration closes once a world has been created. Known is registered during
 * static initialisation, before the tests run, and may be named again later, while new types or a
 * second type under a taken name stop the program.
 */
#include <gtest/gtest.h>

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/StartUp.h"
#include "engine/core/World.h"
#include "support/DeathTests.h"
#include "support/StartUpTypes.h"

namespace {
class Known : public engine::Component {};
class LateComer : public engine::Component {};
class LateBehaviour : public engine::StateMachineBehaviour {};

// The constant exists for its initialiser, which does the registering before main creates any
// world.
const bool KnownRegistered = RegisterAtStartUp<Known>("Known");
}  // namespace

TEST(StartUp, EndsWithTheFirstWorldAndAKnownTypeMayBeNamedAgainAfter) {
    engine::World world;
    EXPECT_TRUE(engine::StartUpIsOver());
    // Passes after start-up because the same type is registered under the same name.
    engine::ComponentRegistry::Instance().Register<Known>("Known");
    ASSERT_NE(engine::ComponentRegistry::Instance().Find("Known"), nullptr);
    EXPECT_EQ(engine::ComponentRegistry::Instance().Find("Known")->type, std::type_index(typeid(Known)));
}

TEST(StartUpDeathTest, ANewTypeRegisteredOnceAWorldExistsStopsAtTheRegistration) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    engine::World world;
    EXPECT_DEATH_IF_SUPPORTED(engine::ComponentRegistry::Instance().Register<LateComer>("LateComer"),
                              "component types are registered at start-up");
    EXPECT_DEATH_IF_SUPPORTED(
        engine::StateMachineBehaviourRegistry::Instance().Register<LateBehaviour>("Late"),
        "state behaviour types are registered at start-up");
    // Start-up is over here too, but the message must report the name clash with Known.
    EXPECT_DEATH_IF_SUPPORTED(engine::ComponentRegistry::Instance().Register<LateComer>("Known"),
                              "a component name is registered for two types");
}
