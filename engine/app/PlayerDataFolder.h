#pragma once

#include <string>

#include "engine/core/Status.h"

namespace engine {

// The folder of the player's own files (the stage store, the saved park): $FERRIS_PARK_DATA, else
// $XDG_DATA_HOME/ferris-park, else ~/.local/share/ferris-park, where ~ is $HOME or, with HOME unset
// (a service, `env -i`), the home folder the system's user database gives the user. Never the
// folder the program happened to start in. Fails with one line when none of these names a folder.
Result<std::string> PlayerDataFolder();

}  // namespace engine
