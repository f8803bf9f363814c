/*
 * Puts several worlds in one process and checks that assets, preferences and save paths belong to
 * the world and not to the process. OwnWorld gives a world two folders of its own, while an
 * environment variable names a third for worlds that choose none. Values are read both through the
 * live stores and from the files on disk, so that a store shared in memory or written to the wrong
 * folder would show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ParkSaveFile.h"
#include "engine/app/PlayerDataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/assets/Resources.h"
#include "engine/core/AppServices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/TestPlayerStore.h"
#include "support/TestTempDir.h"

namespace {
// A world with an asset folder and a player folder of its own; its one prefab is named `thing`.
struct OwnWorld {
    // The old folders go first, so no preferences survive from an earlier run. The prefab has the
    // same path in all these worlds and differs just in the name inside, which tells whose assets
    // were read.
    OwnWorld(const std::string& name, const std::string& thing) {
        const std::string base = TestTempDir() + "/side-by-side-" + name;
        std::filesystem::remove_all(base);
        assets = base + "/assets";
        player = base + "/player";
        std::filesystem::create_directories(assets + "/Prefabs");
        std::ofstream(assets + "/Prefabs/Thing.prefab.json")
            << R"({"objects": [{"id": 1, "name": ")" << thing << R"("}]})";
        world.GetAppServices().SetAssetRoot(assets);
        world.GetAppServices().SetPlayerFolder(player);
    }
    // Places a new instance in the world's scene on each call; a template that fails to load gives
    // "none", which matches no expected name.
    std::string ThingName() {
        auto thing = engine::Resources::LoadTemplate(world, "Prefabs/Thing");
        return thing ? thing->Instantiate(world.GetScene()).Name() : "none";
    }

    std::string assets, player;
    engine::World world;
};
}  // namespace

TEST(WorldsSideBySide, EachReadsItsOwnAssetsAndKeepsItsOwnStoreAndSave) {
    // The program's folder is a third one, which neither world may touch.
    const std::string programs = TestTempDir() + "/side-by-side-program";
    std::filesystem::remove_all(programs);
    // Set before the worlds are created, so that a world wrongly falling back to the program's
    // folder would create files there and fail the check below.
    setenv("FERRIS_PARK_DATA", programs.c_str(), 1);
    OwnWorld first("first", "First Thing"), second("second", "Second Thing");

    // The two worlds set different keys, so a shared store would show up as a key that the other
    // world never set.
    ASSERT_TRUE(engine::PlayerPrefs::Of(first.world)->SetInt("Volume", 3));
    ASSERT_TRUE(engine::PlayerPrefs::Of(second.world)->SetInt("Stage", 2));

    EXPECT_EQ(first.ThingName(), "First Thing");
    EXPECT_EQ(second.ThingName(), "Second Thing");
    EXPECT_NE(engine::PlayerPrefs::Of(first.world), engine::PlayerPrefs::Of(second.world));
    EXPECT_EQ(engine::PlayerPrefs::Of(first.world)->GetInt("Volume"), 3);
    EXPECT_FALSE(engine::PlayerPrefs::Of(first.world)->HasKey("Stage"));
    EXPECT_EQ(engine::PlayerPrefs::Of(second.world)->GetInt("Stage"), 2);
    EXPECT_FALSE(engine::PlayerPrefs::Of(second.world)->HasKey("Volume"));
    // Each store is a file in its own world's folder, and the save goes beside it.
    EXPECT_EQ(engine::PlayerPrefs(first.player + "/prefs.txt").GetInt("Volume"), 3);
    EXPECT_FALSE(engine::PlayerPrefs(first.player + "/prefs.txt").HasKey("Stage"));
    EXPECT_EQ(engine::PlayerPrefs(second.player + "/prefs.txt").GetInt("Stage"), 2);
    EXPECT_EQ(ParkSaveFile::DefaultPath(first.world), first.player + "/park.json");
    EXPECT_EQ(ParkSaveFile::DefaultPath(second.world), second.player + "/park.json");
    EXPECT_FALSE(std::filesystem::exists(programs)) << "the program's store stays untouched";

    // A world that names no folder keeps the program's, and sees neither of the two.
    engine::World plain;
    // The plain world comes after the check that the program's folder does not exist, so its own
    // use of that folder cannot disturb it.
    EXPECT_EQ(engine::PlayerPrefs::Of(plain)->Path(), programs + "/prefs.txt");
    EXPECT_FALSE(engine::PlayerPrefs::Of(plain)->HasKey("Volume"));
    EXPECT_FALSE(engine::PlayerPrefs::Of(plain)->HasKey("Stage"));
    EXPECT_EQ(ParkSaveFile::DefaultPath(plain), programs + "/park.json");
    // The environment variable holds for the whole process, so the usual test store is put back
    // for the tests that follow.
    UseTestPlayerStore();
}

TEST(WorldsSideBySide, AWorldMovedToAnotherPlayerFolderOpensTheStoreThere) {
    OwnWorld world("moved", "Thing");
    ASSERT_TRUE(engine::PlayerPrefs::Of(world.world)->SetInt("Volume", 1));
    const std::string next = TestTempDir() + "/side-by-side-moved-next";
    std::filesystem::remove_all(next);
    // Changing the folder while a store is already open must lead to a different store, so Volume
    // is unknown until the first folder is set again.
    world.world.GetAppServices().SetPlayerFolder(next);
    EXPECT_EQ(engine::PlayerPrefs::Of(world.world)->Path(), next + "/prefs.txt");
    EXPECT_FALSE(engine::PlayerPrefs::Of(world.world)->HasKey("Volume"));
    world.world.GetAppServices().SetPlayerFolder(world.player);
    EXPECT_EQ(engine::PlayerPrefs::Of(world.world)->GetInt("Volume"), 1) << "read back from its file";
}
