#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "field/FieldCameraRig.h"
#include "game/MoneyCountView.h"
#include "game/ParkCheck.h"
#include "game/ParkSaveDocument.h"
#include "game/ParkToRestore.h"
#include "game/UpgradeTable.h"
#include "support/ShippedSceneWorld.h"
#include "util/NumberUtil.h"

namespace {
// A park as the player sees it and as the next purchase finds it.
struct Seen {
    ParkState park;
    std::vector<std::string> prices;
    std::vector<bool> canPurchase;
    bool operator==(const Seen&) const = default;
};

Seen SeenOf(const Game& game) {
    Seen seen{CaptureParkState(game), {}, {}};
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        seen.prices.push_back(game.ButtonsView()->PriceTextOf(upgrade.kind)->GetText());
        seen.canPurchase.push_back(game.CanPurchase(upgrade.kind));
    }
    return seen;
}

// A second world of the shipped scene, whose scene is loaded again for every park it rebuilds.
class RestoringWorld {
public:
    RestoringWorld() {
        engine::AddEngineSystems(_world);
        _world.GetScreen().SetSize(540, 960);
        _world.GetScreen().SetSafeAreaInsets(0, 0, 0, 0);
        engine::NavSystem& nav = *_world.FindSystem<engine::NavSystem>();
        engine::SceneLoader::LoadSceneFile(_world.GetScene(), ShippedScene);
        nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(ShippedScene));
        EXPECT_EQ(nav.Rebuild().Error(), "");
        _world.Loop().RunFrame(1.0 / 60.0);
    }
    // The scene loaded again and its game started from `park`, with one frame run.
    Game& Restore(const ParkState& park) {
        _world.Registry<ParkToRestore>().park = park;
        _world.GetScene().RequestReload(false);
        _world.Loop().RunFrame(1.0 / 60.0);  // the scene is reloaded at the end of this frame
        _world.Loop().RunFrame(1.0 / 60.0);  // its game starts from the park and shows its buttons
        return *_world.GetScene().FindObjectOfType<Game>();
    }
    std::string MoneyLabel() const {
        return _world.GetScene().FindObjectOfType<MoneyCountView>()->CountText()->GetText();
    }
    bool CameraGlides() const { return _world.GetScene().FindObjectOfType<FieldCameraRig>()->IsGliding(); }

private:
    static inline const std::string ShippedScene = FERRIS_ASSET_DIR "/scenes/Main.scene.json";
    engine::World _world;
};

class ShippedSaveRoundTrip : public ShippedSceneWorld {
protected:
    Seen SeenNow() const { return SeenOf(*game); }
    // One frame of the greedy player: a tap a second for the boost, then the first upgrade it can buy.
    void GreedyFrame() {
        RunFrames(1);
        if (clock().FrameCount() % 60 == 0) game->Boost();
        for (PurchaseKind kind : UpgradeTable::GreedyOrder())
            if (engine::Button* button = game->ButtonsView()->ButtonOf(kind); button->Interactable()) {
                button->Click();
                return;
            }
    }
};
}  // namespace

// The whole greedy game, saved at a hundred random moments: each time the save is written and read
// back and the park rebuilt in a second world, which must show what the first one does.
TEST_F(ShippedSaveRoundTrip, AParkSavedAtAHundredRandomMomentsOfAGreedyRunComesBackTheSameOnEveryField) {
    // A first play finds where each field's stretch of the game begins and where the park is complete.
    StartShippedGame();
    std::array<double, 4> stretches{clock().FrameTime(), 0.0, 0.0, 0.0};
    for (int reached = 0; !game->IsCleared() && clock().FrameTime() < 3600.0;) {
        GreedyFrame();
        if (game->ActiveFieldIndex() > reached) stretches[++reached] = clock().FrameTime();
    }
    ASSERT_TRUE(game->IsCleared());
    stretches[3] = clock().FrameTime();
    // The same game again, seeded alike, saved at moments drawn on each field's stretch. (Only the
    // navigation system of the fixture's is used from here on.)
    NewWorld();
    nav = &System<engine::NavSystem>();
    StartShippedGame();
    std::mt19937 random(2022);
    std::vector<double> moments;
    const int perField[3] = {20, 50, 30};
    for (int field = 0; field < 3; ++field) {
        std::uniform_real_distribution<double> at(stretches[field], stretches[field + 1]);
        for (int i = 0; i < perField[field]; ++i) moments.push_back(at(random));
    }
    std::sort(moments.begin(), moments.end());
    RestoringWorld restoring;
    std::array<int, 3> momentsOnField{};
    for (size_t m = 0; m < moments.size(); ++m) {
        while (clock().FrameTime() < moments[m]) GreedyFrame();
        const Seen before = SeenNow();
        SCOPED_TRACE("moment " + std::to_string(m) + " at " + std::to_string(before.park.playedSeconds) +
                     " s");
        const engine::Result<SavedPark> read =
            ParkSaveDocument::Read(ParkSaveDocument::Write({before.park, 1e9, 1.0, 0}));
        ASSERT_TRUE(read) << read.Error();
        ASSERT_EQ(read->park, before.park) << "the document keeps every bit of the park";
        ASSERT_EQ(CheckParkFits(read->park, *game).Error(), "");
        Game& restored = restoring.Restore(read->park);
        Seen after = SeenOf(restored);
        after.park.playedSeconds = before.park.playedSeconds;  // the other world's clock, checked below
        ASSERT_EQ(after, before);
        ASSERT_NEAR(CaptureParkState(restored).playedSeconds, before.park.playedSeconds, 1e-9);
        for (const Upgrade& upgrade : UpgradeTable::Kinds())
            ASSERT_EQ(restored.ButtonsView()->ButtonOf(upgrade.kind)->Interactable(),
                      before.canPurchase[static_cast<size_t>(upgrade.kind)])
                << upgrade.label;
        // A fare that lands in a frame shows on the label in the next; a restored park shows its money at
        // once.
        ASSERT_EQ(restoring.MoneyLabel(), "$" + NumberUtil::Shorten(static_cast<double>(before.park.money)));
        ASSERT_FALSE(restoring.CameraGlides()) << "the camera is on the field at once";
        ++momentsOnField[before.park.activeField];
    }
    for (int field = 0; field < 3; ++field) EXPECT_GE(momentsOnField[field], 10) << "field " << field;
}
