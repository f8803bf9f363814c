/*
 * Checks the floating fare texts from the moment they are emitted at a world point until their
 * objects are destroyed. The container turns the world point into a place on the HUD and adds a
 * new text object for it; the tween system then drives its scale, position and fade as frames run.
 * Most tests write their own prefab to a temporary folder, which fixes the duration and the drift,
 * and compare the text with a timeline counted in frames of 1/60 s. Others cover camera choice by
 * canvas mode, restarting, early finishing and the wording of the amount.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "field/EffectManager.h"
#include "field/ProfitEffect.h"
#include "field/ProfitEffectContainer.h"
#include "game/GameComponents.h"
#include "support/TestTempDir.h"
#include "ui/UiTestWorld.h"
#include "util/NumberUtil.h"

using engine::Ref;
using engine::RenderMode;
using engine::SceneObject;

namespace {
// A camera looking at the origin, an overlay HUD with the text container filling it, and the
// effect manager: the world a fare text is shown in.
class ProfitEffectTest : public UiTestWorld {
protected:
    ProfitEffectTest() {
        // Comes first because the prefabs name their components by type, and the game's own types
        // have to be known before one is loaded.
        RegisterGameComponents();
        loop->AddSystem(tweens);
        auto& eye = Make("Main Camera");
        eye.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        hud = &MakeCanvas();
        auto& rect = MakeElement(
            hud->Object(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, "Profit Texts");
        container = &rect.Object().AddComponent<ProfitEffectContainer>();
        Make("Effects").AddComponent<EffectManager>();
    }

    // Profit texts from a template of our own, so the timeline is fixed by the test.
    void UseTemplateWithDuration(float seconds) {
        std::string root = TestTempDir() + "/profit-effect-test";
        std::filesystem::create_directories(root + "/Prefabs/Effects");
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before the asset root points to it. The text reference of 1 is the id of the
        // object itself, which carries the Text component.
        std::ofstream(root + "/Prefabs/Effects/Profit Effect.prefab.json")
            << nlohmann::json{{"objects",
                               {{{"id", 1},
                                 {"name", "Profit Effect"},
                                 {"components",
                                  {{{"type", "RectTransform"}, {"sizeDelta", {400, 100}}},
                                   {{"type", "Text"}},
                                   {{"type", "ProfitEffect"},
                                    {"effectDuration", seconds},
                                    {"effectMoveVector", {30, 120}},
                                    {"_text", 1}}}}}}}};
        world->GetAppServices().SetAssetRoot(root);
    }

    // Where a world point shows on the 1080x1920-unit HUD, origin at its centre, y up.
    glm::vec2 CanvasPointOf(glm::vec3 world) const {
        // Moves the origin to the centre, flips y and doubles the pixels to canvas units. On a
        // 540x960 screen, pixel (405, 240) becomes (270, 480).
        glm::vec2 screen = camera->WorldToScreenPoint(world).position;
        return {(screen.x - ScreenSize.x / 2) * 2, (ScreenSize.y / 2 - screen.y) * 2};
    }

    // Returns the container's direct children in sibling order, hidden ones included, as activity
    // is not checked. The tests take the last entry as the newest text.
    std::vector<ProfitEffect*> Texts() const {
        std::vector<ProfitEffect*> texts;
        for (engine::Transform* child : container->GetTransform().Children())
            if (auto* effect = child->Object().GetComponent<ProfitEffect>()) texts.push_back(effect);
        return texts;
    }

    // Loads one object straight under the given canvas, without the container or a prefab file. An
    // error thrown while the text is being enabled passes through to the caller.
    ProfitEffect& BuildEffectUnder(engine::Canvas& canvas) {
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "text"},
                                      {"components",
                                       {{{"type", "RectTransform"}},
                                        {{"type", "Text"}},
                                        {{"type", "ProfitEffect"}, {"_text", 1}}}}}}}};
        return *engine::SceneLoader::Build(*scene, document, "test", &canvas.GetTransform())[0]
                    ->GetComponent<ProfitEffect>();
    }

    // A member of the derived fixture, so it is destroyed before the base class's parts, the frame
    // loop among them.
    engine::TweenSystem tweens;
    engine::Camera* camera = nullptr;
    engine::Canvas* hud = nullptr;
    ProfitEffectContainer* container = nullptr;
};

struct TimelineSample {
    int frame;  // frames of 1/60 s since the text was emitted
    float scale;
    float alpha;
    float moved;  // share of the move vector travelled
    bool active;
};
}  // namespace

TEST_F(ProfitEffectTest, CanvasRenderCameraFollowsTheCanvasRenderMode) {
    auto& other = Make("Canvas Camera").AddComponent<engine::Camera>();
    struct Case {
        RenderMode mode;
        engine::Camera* expected;
    };
    const Case cases[] = {{RenderMode::ScreenSpaceOverlay, nullptr},
                          {RenderMode::ScreenSpaceCamera, &other},
                          {RenderMode::WorldSpace, camera}};
    for (const Case& c : cases) {
        engine::Canvas& canvas = MakeCanvas(c.mode);
        // Set in every mode, so the overlay and world-space cases also show that this camera is
        // not picked there.
        canvas.SetWorldCamera(&other);
        ProfitEffect& effect = BuildEffectUnder(canvas);
        EXPECT_EQ(effect.GetCanvas(), &canvas);
        EXPECT_EQ(effect.CanvasRenderCamera(), c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(ProfitEffectTest, UnknownRenderModeIsAnOutOfRangeErrorWhenTheTextIsEnabled) {
    engine::Canvas& canvas = MakeCanvas();
    // The canvas takes the value without complaint; the error comes later, when the text below it
    // is enabled.
    canvas.SetRenderMode(static_cast<RenderMode>(3));
    // Caught by hand and not with a throw macro, so that the message can be compared as well.
    try {
        BuildEffectUnder(canvas);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "argument out of range");
    }
}

TEST_F(ProfitEffectTest, TextPopsUpDriftsFadesAndIsDestroyedFiveSecondsLater) {
    UseTemplateWithDuration(0.9f);
    const glm::vec3 world{2, 1, 0};
    container->EmitAt(world, "+$25");
    ASSERT_EQ(Texts().size(), 1u);
    ProfitEffect& effect = *Texts()[0];
    // Turns false once the object is destroyed. The plain references to the effect and its
    // transform must not be used after that.
    Ref<SceneObject> object(&effect.Object());
    engine::Transform& transform = effect.GetTransform();
    const glm::vec2 start = CanvasPointOf(world);
    EXPECT_EQ(effect.Label()->GetText(), "+$25");

    // The 0.9 s are 54 frames. The pop takes the first 18; at frame 9 it is half done, and
    // out-quad gives 1 - 0.5 * 0.5 = 0.75. The drift is linear over the full time, so frame 9 is
    // 9/54 = 1/6. The fade fills the last 18 frames: frame 45 is half way, and frame 53 has 1/18
    // left.
    const TimelineSample samples[] = {
        {0, 0.0f, 1.0f, 0.0f, true},      {9, 0.75f, 1.0f, 1 / 6.0f, true},  // out-quad at half way
        {18, 1.0f, 1.0f, 1 / 3.0f, true}, {36, 1.0f, 1.0f, 2 / 3.0f, true},  // the fade starts
        {45, 1.0f, 0.5f, 5 / 6.0f, true}, {53, 1.0f, 1 / 18.0f, 53 / 54.0f, true},
        {54, 1.0f, 0.0f, 1.0f, false},    {60, 1.0f, 0.0f, 1.0f, false},
    };
    int frame = 0;
    for (const TimelineSample& s : samples) {
        // Runs only the frames since the last sample. For the first one that is none, so the
        // starting values must be set by the emit itself.
        RunFrames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(transform.LocalScale().x, s.scale, 1e-3) << "frame " << frame;
        EXPECT_EQ(transform.LocalScale(), glm::vec3(transform.LocalScale().x)) << "frame " << frame;
        EXPECT_NEAR(effect.Label()->Alpha(), s.alpha, 1e-3) << "frame " << frame;
        EXPECT_TRUE(Near(glm::vec2(transform.LocalPosition()), start + s.moved * glm::vec2(30, 120), 0.05f))
            << "frame " << frame;
        EXPECT_EQ(effect.Object().IsActiveSelf(), s.active) << "frame " << frame;
    }
    // Five seconds are 300 frames. The text is still there at 299, and the two frames after that
    // step past the limit.
    RunFrames(299 - frame);
    EXPECT_TRUE(object) << "kept, hidden, until five seconds are up";
    RunFrames(2);
    EXPECT_FALSE(object);
}

TEST_F(ProfitEffectTest, TwoTextsOfOneFrameAnimateAndVanishSeparately) {
    UseTemplateWithDuration(0.9f);
    container->EmitAt({-2, 0, 0}, "+$1");
    container->EmitAt({3, 2, 0}, "+$2");
    std::vector<ProfitEffect*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    Ref<SceneObject> first(&texts[0]->Object()), second(&texts[1]->Object());
    // Half of the 54 frames, so each text has travelled half of the move vector, (15, 60), from
    // its own start.
    RunFrames(27);
    for (auto [text, world] :
         {std::pair{texts[0], glm::vec3(-2, 0, 0)}, std::pair{texts[1], glm::vec3(3, 2, 0)}})
        EXPECT_TRUE(Near(glm::vec2(text->GetTransform().LocalPosition()),
                         CanvasPointOf(world) + 0.5f * glm::vec2(30, 120), 0.05f));
    // Destroyed in mid-animation. Its pointer in the list is dead from here on, and only the
    // second text is used below.
    scene->Destroy(*first);
    RunFrames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(texts[1]->IsAnimating()) << "the other text's animation goes on";
    // 27 + 1 + 26 makes 54, the frame on which the second text ends.
    RunFrames(26);
    EXPECT_FALSE(second->IsActiveSelf());
    EXPECT_EQ(texts[1]->Label()->GetText(), "+$2");
}

// Fares of neighbouring riders land side by side: every text starts at the screen point of its own
// world position, however close the others are, and the ones showing when the view moves on finish.
TEST_F(ProfitEffectTest, EveryTextStartsAtTheScreenPointOfItsWorldPositionAndFinishesWhenToldTo) {
    UseTemplateWithDuration(0.9f);
    const glm::vec3 exit(1, 0, 0);
    // Two identical points, one to the right and one just above, so moving texts apart to avoid
    // overlap would show up.
    const std::vector<glm::vec3> emitted{exit, exit, exit + glm::vec3(2, 0, 0), exit + glm::vec3(0, 0.1f, 0)};
    for (size_t i = 0; i < emitted.size(); ++i) {
        container->EmitAt(emitted[i], "+$" + std::to_string(i));
        // Gives the texts different ages. Their start points must stay those of the emit, however
        // far they have drifted.
        RunFrames(3);
    }
    std::vector<ProfitEffect*> texts = Texts();
    ASSERT_EQ(texts.size(), emitted.size());
    for (size_t i = 0; i < emitted.size(); ++i)
        EXPECT_EQ(texts[i]->StartPoint(), CanvasPointOf(emitted[i])) << "text " << i;
    EXPECT_GT(texts[2]->StartPoint().x, texts[0]->StartPoint().x) << "2 units to the right shows to the right";

    // The oldest text is now at frame 22 and the newest at 13 of 54, so all four are still showing
    // when they are told to finish.
    RunFrames(10);
    container->FinishShownTexts();
    for (ProfitEffect* text : texts) {
        EXPECT_FALSE(text->Object().IsActiveSelf());
        EXPECT_EQ(text->Label()->Alpha(), 0.0f);
        EXPECT_FALSE(text->IsAnimating());
    }
    container->EmitAt(exit, "+$9");
    EXPECT_TRUE(Texts().back()->Object().IsActiveSelf()) << "a text after that shows as usual";
}

TEST_F(ProfitEffectTest, EmittingAgainRestartsTheTextWithoutFinishingTheOldAnimation) {
    UseTemplateWithDuration(0.9f);
    container->EmitAt({0, 0, 0}, "+$1");
    ProfitEffect& effect = *Texts()[0];
    RunFrames(45);
    // At frame 45 the old animation is half faded. The restart must bring back full alpha, zero
    // scale and the new start point before another frame runs.
    effect.EmitAt({1, 1, 0}, "+$9");
    EXPECT_EQ(effect.GetTransform().LocalScale(), glm::vec3(0)) << "the new pop starts from nothing at once";
    EXPECT_EQ(effect.Label()->Alpha(), 1.0f);
    EXPECT_TRUE(Near(glm::vec2(effect.GetTransform().LocalPosition()), CanvasPointOf({1, 1, 0})));
    // The old animation would be at frame 75, past its end at 54, while the new one is only at 30.
    RunFrames(30);
    EXPECT_TRUE(effect.Object().IsActiveSelf()) << "the old animation's end would have hidden it by now";
    // Brings the new animation to its own frame 54, where the text is hidden.
    RunFrames(24);
    EXPECT_FALSE(effect.Object().IsActiveSelf());
}

TEST_F(ProfitEffectTest, FareTextIsPlusDollarAndTheShortAmount) {
    struct Case {
        int64_t profit;
        const char* shown;
    };
    for (const Case& c : {Case{1500, "+$1.50K"}, Case{0, "+$0"}, Case{2680000, "+$2.68M"}}) {
        EffectManager::I(*scene)->PlayProfitEffectAt({0, 1, 0}, c.profit);
        ProfitEffect* text = Texts().back();
        EXPECT_EQ(text->Label()->GetText(), c.shown);
        // Ties the text to the shared number format, so the amount here cannot drift from what
        // NumberUtil gives.
        EXPECT_EQ(text->Label()->GetText(), "+$" + NumberUtil::Shorten(static_cast<double>(c.profit)));
        EXPECT_TRUE(text->Object().IsActiveSelf());
    }
    // No frame runs between the calls, so none of the texts has ended yet and reuse would show as
    // a smaller count.
    EXPECT_EQ(Texts().size(), 3u) << "one new text per call, nothing pooled";
}
