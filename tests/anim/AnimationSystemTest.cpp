/*
 * Checks when an AnimationSystem poses the bones of a figure. The world's loop plays one figure
 * while an identical one in a world of its own is advanced by hand, and the two left legs are then
 * compared. The cases vary whether the system exists, whether its world is ever drawn and whether
 * the loop is drawing now.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/EngineComponents.h"
#include "engine/assets/SceneLoader.h"
#include "support/TestWorld.h"

using engine::Animator;
using nlohmann::json;

namespace {
// A figure that stands idle and walks while "Is Walking" is set, blending between the two.
json Figure() {
    // Going to Walk blends for 0.2 s, which gives the test a transition to stop in; the way back
    // names no duration.
    json animator = {
        {"type", "Animator"},
        {"parameters", {{{"name", "Is Walking"}, {"type", "Bool"}}}},
        {"states", {{{"name", "Idle"}, {"motion", "Idle"}}, {{"name", "Walk"}, {"motion", "Walk"}}}},
        {"transitions",
         {{{"from", "Idle"},
           {"to", "Walk"},
           {"conditions", {{{"parameter", "Is Walking"}, {"mode", "If"}}}},
           {"duration", 0.2}},
          {{"from", "Walk"},
           {"to", "Idle"},
           {"conditions", {{{"parameter", "Is Walking"}, {"mode", "IfNot"}}}}}}}};
    return {{"objects",
             {{{"id", 1}, {"name", "Body"}, {"components", {animator}}},
              {{"id", 2}, {"name", "Torso"}, {"parent", 1}, {"position", {0, 0.4, 0}}},
              {{"id", 3}, {"name", "Left Leg"}, {"parent", 2}, {"position", {-0.1, 0, 0}}},
              {{"id", 4}, {"name", "Right Leg"}, {"parent", 2}, {"position", {0.1, 0, 0}}}}}};
}

class AnimationSystemTest : public TestWorld {
protected:
    // The component types are registered before a test builds its figure, whose JSON names the
    // Animator by type.
    AnimationSystemTest() { engine::RegisterEngineComponents(); }

    static Animator& Load(engine::Scene& into) {
        // The first object built is Body, the root that carries the Animator.
        return *engine::SceneLoader::Build(into, Figure(), "figure.prefab.json")[0]->GetComponent<Animator>();
    }
    static engine::Transform& LeftLeg(Animator& animator) {
        // Body's first child is the torso, and the torso's first child is the left leg.
        return *animator.GetTransform().Child(0)->Child(0);
    }
    static bool SamePlacement(const engine::Transform& a, const engine::Transform& b) {
        // Compared component by component, so a quaternion and its negative count as different
        // although they turn alike.
        return glm::all(glm::epsilonEqual(a.LocalPosition(), b.LocalPosition(), 1e-6f)) &&
               glm::all(glm::epsilonEqual(a.LocalRotation(), b.LocalRotation(), 1e-6f));
    }
};

TEST_F(AnimationSystemTest, FiguresArePosedOnlyForDrawnFramesAndThenAsIfTheyHadBeenPosedAllAlong) {
    struct Case {
        const char* name;
        bool withSystem;
        bool everDrawn;
        bool drawing;
        bool posedLikeTheReference;
    };
    const Case cases[] = {
        {"no system: posed in every update", false, true, false, true},
        {"a system, frames not drawn: bones at rest", true, true, false, false},
        {"a system, drawn frames: posed before drawing", true, true, true, true},
        {"a system of a world never drawn: the machine steps, bones at rest", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        engine::World asideWorld;  // not run by any loop: its figure is posed by hand as the reference
        engine::Scene& aside = asideWorld.GetScene();
        if (c.withSystem) world->AddSystem(std::make_unique<engine::AnimationSystem>(*world, c.everDrawn));
        loop->SetRenderingEnabled(c.drawing);
        Animator& played = Load(*scene);
        Animator& reference = Load(aside);
        const engine::Transform& rest = LeftLeg(played);
        // A copy, taken before the first frame can pose the leg.
        const glm::quat restRotation = rest.LocalRotation();
        for (int frame = 0; frame < 40; ++frame) {
            // Walking from the thirtieth frame on: the last frame is still blending out of the idle pose.
            for (Animator* animator : {&played, &reference}) animator->SetBool("Is Walking", frame >= 30);
            RunFrames(1);
            // The loop's first frame passes no time, so the reference gets 0 there as well; one
            // step more would put the two poses out of phase.
            reference.Advance(frame == 0 ? 0.0f : FrameSeconds);
        }
        // Shows that the machine stepped even where nothing was drawn; otherwise a stuck one would
        // pass as bones at rest. The change comes at frame 30, so nine more frames must fit in the
        // 0.2 s blend: at 1/60 s each they take 0.15 s.
        ASSERT_TRUE(played.IsInState("Walk") && played.IsInTransition());
        // Checked against the flag, so a case that expects no pose fails if the leg matches the
        // reference.
        EXPECT_EQ(SamePlacement(LeftLeg(played), LeftLeg(reference)), c.posedLikeTheReference);
        if (!c.posedLikeTheReference) {
            // Differing from the reference is not enough: the leg must not have turned at all.
            EXPECT_EQ(LeftLeg(played).LocalRotation(), restRotation);
        }
    }
}
}  // namespace
