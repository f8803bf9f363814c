#include "ParkKeeper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/DurableFile.h"
#include "engine/core/MessageText.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ParkCheck.h"
#include "game/ParkState.h"
#include "game/ParkToRestore.h"
#include "util/SaturatingMath.h"

namespace {
double SystemClockNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

ParkKeeper::ParkKeeper(engine::Application& app, Settings settings)
    : _app(app), _settings(std::move(settings)), _file(_settings.path) {
    if (!_settings.systemClock) _settings.systemClock = SystemClockNow;
    const double real = _settings.systemClock();
    if (_settings.now) _realOffset = *_settings.now - real;
    _clockBase = _settings.now.value_or(real);
    _pauseBag.Add(app.OnPauseAsObservable().Subscribe([this](bool paused) { OnPause(paused); }));
}

double ParkKeeper::WallNow() const {
    if (!_settings.headless) return _settings.systemClock() + _realOffset;
    const double played = _clockBase + _app.GetWorld().GetTime().FrameTime();
    // Game time runs far faster than the wall clock headless; unless --now set the clock, a save
    // is never dated later than the real time, so a window that opens it next finds it in the past.
    return _settings.now ? played : std::min(played, _settings.systemClock());
}

void ParkKeeper::Say(const std::string& line) {
    if (_said.insert(line).second)
        std::fprintf(stderr, "ferris-park: %s\n", engine::EscapeForMessage(line).c_str());
}

void ParkKeeper::Prepare(Game& game) {
    if (_settings.path.empty()) return Say("the park is not kept: " + _settings.notKept);
    // A writer killed between naming its file and renaming it into place left the file behind.
    engine::RemoveTemporariesOfDeadWriters(_file.Path());
    if (_settings.newGame) return;
    const ParkSaveFile::Found found = _file.Read();
    if (!found.unreadable.empty()) {
        // Not damaged, perhaps only not ours to read: neither moved nor replaced.
        _writable = false;
        return Say(_file.Path() + ": the saved park " + found.unreadable +
                   "; a new park starts and the save is left as it is");
    }
    if (!found.damage.empty()) return SetAside(found.damage);
    if (!found.saved) return;  // no save yet
    if (const engine::Status fits = CheckParkFits(found.saved->park, game); !fits)
        return SetAside(fits.Error());
    _restoring = found.saved;
    // Without --now a headless run from a save starts at the save's own time: no time away, so
    // two runs from one save repeat exactly.
    if (_settings.headless && !_settings.now) _clockBase = found.saved->savedAt;
    game.GetWorld().Registry<ParkToRestore>().park = found.saved->park;
}

void ParkKeeper::SetAside(const std::string& damage) {
    const engine::Result<std::string> aside = _file.SetAside();
    if (aside)
        return Say(_file.Path() + ": the saved park is damaged (" + damage + "); kept as " + *aside +
                   ", a new park starts");
    _writable = false;
    Say(_file.Path() + ": the saved park is damaged (" + damage + ") and cannot be set aside (" +
        aside.Error() + "); a new park starts and the save is left as it is");
}

void ParkKeeper::Attach(Game& game) {
    _bag.Clear();
    _game = &game;
    _welcome = game.Object().GetScene().FindObjectOfType<WelcomeBackView>();
    _savedThisGame = false;
    GameEvents& events = game.Events();
    // Saved at once: a kill loses no purchase, and collected earnings cannot be paid twice.
    _bag.Add(events.purchased.AsObservable().Subscribe([this](const Purchase&) { Save(*_game); }));
    _bag.Add(events.cleared.AsObservable().Subscribe([this](double) { Save(*_game); }));
    _bag.Add(events.awayCredit.AsObservable().Subscribe([this](const AwayCredit&) { Save(*_game); }));
    _bag.Add(events.restored.AsObservable().Subscribe([this](const ParkState&) {
        if (_restoring) Offer(_restoring->savedAt, _restoring->steadyIncome, _restoring->uncollected);
        _restoring.reset();
        Save(*_game);
    }));
}

void ParkKeeper::Restart(Game& next) {
    _restoring.reset();
    Attach(next);
}

void ParkKeeper::AfterFrame(Game* game) {
    if (!game || game != _game.Get() || !game->ActiveField()) return;
    if (!_savedThisGame || game->GetWorld().GetTime().FrameTime() - _lastSaveAt >= SaveIntervalSeconds)
        Save(*game);
}

void ParkKeeper::Finish(Game* game) {
    if (game && game == _game.Get() && game->ActiveField()) Save(*game);
}

void ParkKeeper::Save(Game& game) {
    _savedThisGame = true;
    _lastSaveAt = game.GetWorld().GetTime().FrameTime();
    if (!_writable || _settings.path.empty()) return;
    SavedPark saved{CaptureParkState(game), WallNow(), game.SteadyIncome(),
                    _welcome ? _welcome->Uncollected() : 0};
    if (const engine::Status written = _file.Write(saved, _settings.playersOwn); !written)
        Say(written.Error() + "; the park is saved again at its next change");
}

void ParkKeeper::Offer(double savedAt, double steadyIncome, int64_t uncollected) {
    WelcomeBackView* welcome = _welcome.Get();
    if (!welcome) return;
    const AwayEarnings earned = AwayEarnings::Reckon(savedAt, WallNow(), steadyIncome, welcome->Tuning());
    if (earned.clockBehindSeconds > 0.0)
        Say(_file.Path() + ": the clock is " + std::to_string(std::lround(earned.clockBehindSeconds)) +
            " s behind the save's; nothing is earned while away");
    welcome->Offer(SaturatingMath::Add(earned.amount, uncollected), earned.awaySeconds);
}

void ParkKeeper::OnPause(bool paused) {
    Game* game = _game.Get();
    if (!game || !game->ActiveField()) return;
    if (paused) {
        Save(*game);
        _pausedAt = WallNow();
        return;
    }
    if (!_pausedAt) return;
    // Back from the background (a hidden tab): the game clock stood, the park earned as if away.
    const int64_t before = _welcome ? _welcome->Uncollected() : 0;
    Offer(*_pausedAt, game->SteadyIncome(), 0);
    _pausedAt.reset();
    if (_welcome && _welcome->Uncollected() != before) Save(*game);
}
