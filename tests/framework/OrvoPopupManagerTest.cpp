/*
 * Shows each popup through its manager, clicks its button and follows the scene reload that
 * results. The reload builds the same JSON again, so for a moment there is a second manager with
 * its own popups, and the kept one has to win. Both cases run in one world, so the second also
 * proves that the manager and its popups still work after a reload.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "framework/ClearPopup.h"
#include "framework/GameOverPopup.h"
#include "framework/OrvoPopupManager.h"
#include "game/GameComponents.h"
#include "support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;

namespace {
// The popups hang under their manager, a kept singleton, so they survive reloads with it; "Level"
// stands for everything the reload starts again.
const nlohmann::json PopupScene = {
    {"objects",
     {{{"id", 1},
       {"name", "Popups"},
       {"components", {{{"type", "OrvoPopupManager"}, {"_clearPopup", 2}, {"_gameOverPopup", 4}}}}},
      {{"id", 2},
       {"name", "Clear Popup"},
       {"parent", 1},
       {"active", false},
       {"components", {{{"type", "ClearPopup"}, {"_nextBtn", 3}}}}},
      {{"id", 3}, {"name", "Next"}, {"parent", 2}, {"components", {{{"type", "Button"}}}}},
      {{"id", 4},
       {"name", "Game Over Popup"},
       {"parent", 1},
       {"active", false},
       {"components", {{{"type", "GameOverPopup"}, {"_retryBtn", 5}}}}},
      {{"id", 5}, {"name", "Retry"}, {"parent", 4}, {"components", {{{"type", "Button"}}}}},
      {{"id", 6}, {"name", "Level"}}}}};

enum class Popup { Clear, GameOver };

class OrvoPopupManagerTest : public TestWorld {
protected:
    OrvoPopupManagerTest() {
        RegisterGameComponents();
        // Counts reloads only, since the first build below does not pass through it.
        scene->SetLoader([this](engine::Scene& target) {
            ++loads;
            engine::SceneLoader::Build(target, PopupScene, "popups");
        });
        manager =
            engine::SceneLoader::Build(*scene, PopupScene, "popups")[0]->GetComponent<OrvoPopupManager>();
        RunFrames(1);
    }

    // Searches depth first from the roots and also finds inactive objects, which the hidden popups
    // need. Returns null when nothing matches.
    SceneObject* Find(const std::string& name) const {
        std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& object) -> SceneObject* {
            // A duplicate on its way out can carry the same name as the kept object, so one marked
            // for destruction is not returned; its children are still searched.
            if (object.Name() == name && !object.IsDestroyRequested()) return &object;
            for (engine::Transform* child : object.GetTransform().Children())
                if (SceneObject* found = search(child->Object())) return found;
            return nullptr;
        };
        for (SceneObject* root : scene->RootObjects())
            if (SceneObject* found = search(*root)) return found;
        return nullptr;
    }

    int loads = 0;
    OrvoPopupManager* manager = nullptr;
};
}  // namespace

TEST_F(OrvoPopupManagerTest, PopupButtonReloadsTheSceneAtOnceAndHidesThePopup) {
    struct Case {
        Popup popup;
        const char* object;
        const char* button;
    };
    const Case cases[] = {{Popup::Clear, "Clear Popup", "Next"},
                          {Popup::GameOver, "Game Over Popup", "Retry"}};
    for (const Case& c : cases) {
        // Taken anew in each round, as the count runs on: the first round goes from 0 to 1, the
        // second from 1 to 2.
        int loadsBefore = loads;
        // A Ref turns false once its object is destroyed, which a plain pointer could not show.
        // The level is looked up again in each round because the reload has replaced it.
        Ref<SceneObject> level(Find("Level"));
        Ref<SceneObject> popup(Find(c.object));
        ASSERT_TRUE(popup);
        EXPECT_FALSE(popup->IsActiveSelf());
        if (c.popup == Popup::Clear)
            manager->ShowClearPopup();
        else
            manager->ShowGameOverPopup();
        EXPECT_TRUE(popup->IsActiveSelf()) << c.object;
        RunFrames(1);

        Find(c.button)->GetComponent<engine::Button>()->Click();
        // Checked before the next frame runs, so the click itself must hide the popup, not the
        // reload.
        EXPECT_FALSE(popup->IsActiveSelf()) << "hidden by its own click";
        EXPECT_EQ(loads, loadsBefore) << "the reload waits for the end of the frame";
        RunFrames(1);
        EXPECT_EQ(loads, loadsBefore + 1) << "not in the background: this very frame";
        EXPECT_FALSE(level) << "the level starts again";
        ASSERT_TRUE(popup) << "kept with its manager";
        EXPECT_FALSE(popup->IsActiveSelf()) << "and still hidden after the reload";
        // Compares addresses: a fresh manager in the old one's place would leave the pointer held
        // by this fixture dangling.
        EXPECT_EQ(OrvoPopupManager::I(*scene), manager) << "the reloaded copy gave way";
    }
}
