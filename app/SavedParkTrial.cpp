#include "SavedParkTrial.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Bot.h"
#include "ParkKeeper.h"
#include "ParkSaveFile.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AppServices.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/ParkCheck.h"
#include "game/ParkSaveDocument.h"
#include "game/ParkToRestore.h"

namespace {
// The wall clock at the start is an hour past the save's, so the park earned while away.
constexpr double AwaySeconds = 3600.0;

engine::ApplicationSettings Headless() {
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    settings.headlessFrameSeconds = SavedParkTrial::FrameSeconds;
    return settings;
}

// Every byte of the file; empty when there is none.
std::string Contents(const std::string& path) {
    const engine::Result<std::string> text = engine::ReadRegularFile(path);
    return text ? *text : std::string();
}

// What differs between a park read back from a game and the one it was rebuilt from; empty when
// nothing. The clock has run since, and a clear time is read back as a difference of two times,
// good to the last bits of the played time.
std::string Difference(ParkState rebuilt, const ParkState& saved) {
    rebuilt.playedSeconds = saved.playedSeconds;
    const double clearTolerance = 1e-6 + 1e-14 * saved.playedSeconds;
    if (rebuilt.clearedAt && saved.clearedAt &&
        std::abs(*rebuilt.clearedAt - *saved.clearedAt) < clearTolerance)
        rebuilt.clearedAt = saved.clearedAt;
    if (rebuilt.money != saved.money) return "money " + std::to_string(rebuilt.money);
    if (rebuilt.levels != saved.levels) return "other levels";
    if (rebuilt.gondolas != saved.gondolas)
        return std::to_string(rebuilt.gondolas.size()) + " other gondolas";
    if (rebuilt.activeField != saved.activeField) return "field " + std::to_string(rebuilt.activeField);
    return rebuilt == saved ? "" : "another clear time";
}
}  // namespace

SavedParkTrial::SavedParkTrial(const std::string& scenePath, std::string folder)
    : _folder(std::move(folder)), _path(_folder + "/park.json"), _app(Headless()) {
    _app.GetWorld().GetRandom().Seed(1);
    _app.GetWorld().GetAppServices().GetLog().SetEnabled(false);  // a refused save is expected here
    if (const engine::Status systems = engine::AddEngineSystems(_app); !systems)
        throw engine::LoadError("engine systems: " + systems.Error());
    // Read once: every restore reloads the scene from the same document, as a restart does.
    const nlohmann::json document = engine::SceneLoader::ReadJsonFile(scenePath);
    engine::SceneLoader::Build(_app.GetScene(), document, scenePath);
    _app.GetScene().SetLoader([document, scenePath](engine::Scene& scene) {
        engine::SceneLoader::Build(scene, document, scenePath);
    });
    engine::NavSystem& nav = *_app.FindSystem<engine::NavSystem>();
    nav.SetBakeFile(engine::NavMeshBakeFile::PathFor(scenePath));
    if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt)
        throw engine::LoadError(scenePath + ": navigation mesh: " + rebuilt.Error());
    _current = std::make_unique<CurrentGame>(_app.GetScene());
    if (!_current->Get()) throw engine::LoadError(scenePath + ": the scene has no Game");
}

SavedParkTrial::~SavedParkTrial() = default;

SavedParkTrial::Outcome SavedParkTrial::Run(const std::string& text, int frames) {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
    std::filesystem::create_directories(_folder, ignored);
    std::ofstream(_path, std::ios::binary) << text;
    Outcome outcome;
    const engine::Result<SavedPark> read = ParkSaveDocument::Read(text);
    if (read) {
        if (ParkSaveDocument::Read(ParkSaveDocument::Write(*read)).Value() != *read) {
            outcome.fault = "the save written again does not read back the same";
            return outcome;
        }
        if (const engine::Status fits = CheckParkFits(read->park, *_current->Get()); !fits)
            outcome.refusal = fits.Error();
    } else {
        outcome.refusal = read.Error();
    }
    outcome.fault = outcome.refusal.empty() ? Restore(text, frames, outcome) : Refuse(text, outcome.refusal);
    return outcome;
}

// What the park keeper does with a save that cannot be the scene's park.
std::string SavedParkTrial::Refuse(const std::string& text, const std::string& refusal) const {
    const ParkSaveFile file(_path);
    const ParkSaveFile::Found found = file.Read();
    if (found.saved && CheckParkFits(found.saved->park, *_current->Get()))
        return "the save file reads a park the document does not (" + refusal + ")";
    const engine::Result<std::string> aside = file.SetAside();
    if (!aside) return "a refused save could not be set aside: " + aside.Error();
    if (Contents(*aside) != text) return "the refused save was not kept aside as it was";
    return "";
}

// The program's start from a save: the scene loaded (here: reloaded), the keeper prepares the
// park for its game, which rebuilds it at its start; then play.
std::string SavedParkTrial::Restore(const std::string& text, int frames, Outcome& outcome) {
    const SavedPark saved = ParkSaveDocument::Read(text).Value();
    _app.GetScene().RequestReload(false);
    int played = 0;
    _app.Run({[&played] { return played++ < 1; }, nullptr, nullptr});
    if (!_current->Follow()) return "the reloaded scene brought no new game";
    Game& game = *_current->Get();
    const double now = saved.savedAt + AwaySeconds;
    ParkKeeper keeper(
        _app, {.path = _path, .playersOwn = false, .headless = true, .now = now, .systemClock = [now] {
                   return now;
               }});
    keeper.Prepare(game);
    if (game.GetWorld().Registry<ParkToRestore>().park != saved.park)
        return "the keeper did not hand over the park";
    keeper.Attach(game);
    if (const std::string fault = Play(game, keeper, saved.park, frames, outcome.frames); !fault.empty())
        return fault;
    if (_current->Get() != &game) return "";  // a restart popup started a new park
    keeper.Finish(&game);
    const ParkSaveFile::Found again = ParkSaveFile(_path).Read();
    if (!again.saved) return "the keeper's save does not read: " + again.damage + again.unreadable;
    if (const engine::Status fits = CheckParkFits(again.saved->park, game); !fits)
        return "the keeper's save does not fit: " + fits.Error();
    return "";
}

// The greedy bot plays the restored game until `frames` were played or a restart ended it; the
// park at the first frame, the game's start, must be the saved one.
std::string SavedParkTrial::Play(Game& game, ParkKeeper& keeper, const ParkState& saved, int frames,
                                 int& played) {
    Bot bot(BotKind::Greedy, game, *_app.FindSystem<engine::UiSystem>());
    std::string fault;
    _app.Run({[&] { return fault.empty() && played < frames && _current->Get() == &game; },
              [&] { bot.BeforeFrame(); },
              [&] {
                  if (played++ == 0)
                      if (const std::string differs = Difference(CaptureParkState(game), saved);
                          !differs.empty())
                          fault = "the rebuilt park is not the saved one: " + differs;
                  _current->Follow();
                  keeper.AfterFrame(_current->Get());
              }});
    return fault;
}
