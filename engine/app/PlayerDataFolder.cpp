/*
 * Finds the folder for the player's files from environment variables, then the user database, and
 * returns the path without creating it. The overload taking a World prefers the folder set in its
 * services and searches only when that is empty.
 */
#include "engine/app/PlayerDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/AppServices.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// An unset variable and an empty one both come back as empty, so callers treat them alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    if (std::string home = Variable("HOME"); !home.empty()) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}
}  // namespace

Result<std::string> PlayerDataFolder() {
    if (std::string data = Variable("FERRIS_PARK_DATA"); !data.empty()) return data;
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (std::string xdg = Variable("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/')
        return xdg + "/ferris-park";
    const std::string home = HomeFolder();
    // A relative home is refused, since the result would depend on the working directory.
    if (home.empty() || home[0] != '/')
        return Status::Fail(
            "no folder for the player's files: HOME is not set and the user has no home "
            "folder (set FERRIS_PARK_DATA)");
    return home + "/.local/share/ferris-park";
}

Result<std::string> PlayerDataFolder(const World& world) {
    const std::string& folder = world.GetAppServices().PlayerFolder();
    if (!folder.empty()) return folder;
    return PlayerDataFolder();
}

}  // namespace engine
