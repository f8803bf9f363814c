/*
 * Checks which folder PlayerDataFolder() picks for different settings of the environment variables
 * it depends on. Each case puts its values in place with an Environment, asks for the folder while
 * that object lives, and compares the path or the error. The variables belong to the whole
 * process, so the destructor has to undo them before the next case or test.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/PlayerDataFolder.h"
#include "support/TestPlayerStore.h"

namespace {
// Sets or clears the variables the data folder depends on while it lives; the tests' own store again after.
class Environment {
public:
    Environment(std::optional<std::string> data, std::optional<std::string> xdg,
                std::optional<std::string> home)
        : _home(Get("HOME")), _xdg(Get("XDG_DATA_HOME")) {
        // HOME and XDG_DATA_HOME were saved in the initializer list, before these lines overwrite
        // them. FERRIS_PARK_DATA is not saved; the destructor leaves it to UseTestPlayerStore().
        Set("FERRIS_PARK_DATA", data);
        Set("XDG_DATA_HOME", xdg);
        Set("HOME", home);
    }
    ~Environment() {
        Set("HOME", _home);
        Set("XDG_DATA_HOME", _xdg);
        UseTestPlayerStore();
    }

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        // Copies the text, since a later setenv may invalidate getenv's pointer, and keeps an
        // unset variable apart from an empty one.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> _home, _xdg;
};
}  // namespace

TEST(PlayerDataFolder, ComesFromTheFirstVariableSetAndWithoutHomeFromTheUserDatabase) {
    // A system without a user database (the web build's) has no home to fall back on.
    const passwd* user = getpwuid(getuid());
    const std::string userFolder =
        user && user->pw_dir ? std::string(user->pw_dir) + "/.local/share/ferris-park" : "";
    struct Case {
        const char* what;
        std::optional<std::string> data, xdg, home;
        std::string expected;  // empty: no folder at all
    };
    // The HOME case sets the other two to empty strings, which must count as not set.
    const Case cases[] = {
        {"FERRIS_PARK_DATA first", "/d", "/x", "/h", "/d"},
        {"then XDG_DATA_HOME", std::nullopt, "/x", "/h", "/x/ferris-park"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, "x", "/h", "/h/.local/share/ferris-park"},
        {"then HOME", "", "", "/h", "/h/.local/share/ferris-park"},
        {"HOME unset: the user's home, never the current folder", std::nullopt, std::nullopt, std::nullopt,
         userFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment environment(c.data, c.xdg, c.home);
        const engine::Result<std::string> folder = engine::PlayerDataFolder();
        if (c.expected.empty()) {
            EXPECT_EQ(
                folder.Error(),
                "no folder for the player's files: HOME is not set and the user has no home folder (set "
                "FERRIS_PARK_DATA)");
        } else {
            ASSERT_TRUE(folder) << folder.Error();
            EXPECT_EQ(*folder, c.expected);
        }
    }
}
