#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/AssetFolder.h"
#include "support/AssetsVariable.h"

TEST(AssetFolder, TheEnvironmentNamesTheFolderEvenWhenItDoesNotExist) {
    AssetsVariable variable("/somewhere/else/assets");
    // A missing folder is the player's to fix: the scene error names it, nothing is guessed instead.
    EXPECT_EQ(engine::DefaultAssetFolder(), "/somewhere/else/assets");
}

// The web build's assets are where its data put them; the desktop program looks beside itself.
#ifndef __EMSCRIPTEN__
TEST(AssetFolder, WithoutTheEnvironmentTheBuildFoldersAssetsAreFoundBesideTheProgram) {
    const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        AssetsVariable variable(value);
        const std::filesystem::path folder = engine::DefaultAssetFolder();
        EXPECT_EQ(folder, programFolder / "assets") << (value ? "empty variable" : "no variable");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "scenes/Main.scene.json")) << folder;
    }
}
#endif
