/*
 * Turns game events into calls on the audio system. Reflect takes the sound names and timings and
 * checks the names against the recipes, Awake hands the recipes to the audio system, and Start
 * subscribes to the events. Purchases, fares and refused presses are handled as they are reported,
 * while boosts and the later sounds of purchases are noted down and settled in Update. A boost has
 * to wait because the same tap may also be a press on an upgrade button; _boostFrame and
 * _pressRefused carry that question into the next frame.
 */
#include "game/GameSounds.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/Parameters.h"
#include "game/UpgradeTable.h"

void GameSounds::Awake() {
    // Rebuilt before any early return, so the pacer has the settings Reflect read even without an
    // audio system.
    _coinPacer = CoinSoundPacer(_coin);
    engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene());
    if (!audio) return;
    // Fields replayed from a recording skip Reflect's side effects: the file is read here then.
    if (_parsedPath != _recipesPath && !ReadRecipes()) return;
    // A reload brings this component back with the same recipes; they are rendered once.
    const bool rendered =
        std::all_of(_recipes.begin(), _recipes.end(),
                    [audio](const engine::SoundRecipe& r) { return audio->HasSound(r.name); });
    // One missing name is enough to hand over the whole list again.
    if (!rendered) audio->AddSounds(_recipes);
}

// The bag holds these subscriptions until OnDestroy, which matters because the callbacks capture a
// bare `this`. The purchase stream fires at the payment, before the level is raised, so OnPurchase
// must not count on the new level.
void GameSounds::Start() {
    Game& game = *_game;
    GameEvents& events = game.Events();
    _bag.Add(events.boost.AsObservable().Subscribe([this](engine::Unit) { OnBoost(); }));
    _bag.Add(events.payout.AsObservable().Subscribe([this](const Payout&) { OnFare(); }));
    _bag.Add(events.purchase.AsObservable().Subscribe(
        [this](const Purchase& purchase) { OnPurchase(purchase.kind); }));
    BindRefusedPresses();
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene()); audio && !_music.empty())
        audio->PlayLoop(_music, _musicGain);
}

// Gives _purchaseSounds its starting names, which Reflect may then replace. Slots are picked by
// the kind's value, so the table's order does not matter here.
std::array<GameSounds::PurchaseSounds, PurchaseKindCount> GameSounds::DefaultPurchaseSounds() {
    std::array<PurchaseSounds, PurchaseKindCount> sounds;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        sounds[static_cast<size_t>(upgrade.kind)] = {std::string(upgrade.sound),
                                                     std::string(upgrade.laterSound)};
    return sounds;
}

void GameSounds::OnPurchase(PurchaseKind kind) {
    const Upgrade& upgrade = UpgradeTable::Of(kind);
    Play(_purchaseSounds[static_cast<size_t>(kind)].sound);
    // The delay function is optional. With a delay of 0.5 s, a purchase at 10.0 is due at 10.5 and
    // sounds in the first Update at or after that time.
    if (upgrade.laterSoundDelay)
        _laterSoundsDue.push_back(
            {GetWorld().GetTime().FrameTime() + upgrade.laterSoundDelay(*Parameters::I(*this)), kind});
}

void GameSounds::BindRefusedPresses() {
    ControlButtonsView* view = _game->ButtonsView();
    if (!view) return;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        if (engine::Button* button = view->ButtonOf(upgrade.kind))
            _bag.Add(button->OnRefusedPressAsObservable().Subscribe([this](engine::Unit) {
                // Counts only if raised after OnBoost has lowered it: PlayDueBoost then drops the
                // whoosh, leaving just the refused sound.
                _pressRefused = true;
                Play(_refusedSound);
            }));
}

void GameSounds::Update() {
    PlayDueBoost();
    const double now = GetWorld().GetTime().FrameTime();
    // One sound of a kind a frame, however many of its purchases fell due in it.
    std::array<bool, PurchaseKindCount> heard{};
    for (const LaterSound& due : _laterSoundsDue) {
        const size_t i = static_cast<size_t>(due.kind);
        if (due.at > now || heard[i]) continue;
        heard[i] = true;
        Play(_purchaseSounds[i].laterSound);
    }
    // Uses the same time test as the loop, so entries skipped as duplicates go too: two of a kind
    // due at 5.20 and 5.21 give one sound at 5.22, and both are removed.
    std::erase_if(_laterSoundsDue, [now](const LaterSound& due) { return due.at <= now; });
}

void GameSounds::OnBoost() {
    _boostFrame = GetWorld().GetTime().FrameCount();
    _pressRefused = false;
}

void GameSounds::PlayDueBoost() {
    if (_boostFrame < 0 || GetWorld().GetTime().FrameCount() <= _boostFrame) return;
    // Cleared before the checks, so a boost that is turned down is dropped, not tried again next
    // frame.
    _boostFrame = -1;
    if (_pressRefused || AControlButtonIsHeld()) return;
    const double now = GetWorld().GetTime().FrameTime();
    // Measured from the last whoosh played, not the last boost: at 0.25 s, of boosts settled at
    // 1.0, 1.2 and 1.3 the second is silent.
    if (now - _lastBoostSound < _boostMinInterval) return;
    _lastBoostSound = now;
    Play(_boostSound);
}

// Covers presses on enabled buttons, which raise no refusal.
bool GameSounds::AControlButtonIsHeld() const {
    const ControlButtonsView* view = _game->ButtonsView();
    if (!view) return false;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        if (const engine::Button* button = view->ButtonOf(upgrade.kind);
            button && button->State() == engine::ButtonState::Pressed)
            return true;
    return false;
}

void GameSounds::OnFare() {
    if (std::optional<CoinSoundPacer::Coin> coin =
            _coinPacer.NextCoin(GetWorld().GetTime().FrameTime(), GetWorld().GetRandom()))
        Play(_coinSound, coin->pitch, coin->gain);
}

void GameSounds::OnApplicationPause(bool paused) {
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene())) audio->SetPaused(paused);
}

engine::Status GameSounds::ReadRecipes() {
    // Set first and cleared on a load error, so a failed path no longer matches _recipesPath and
    // the next Reflect or Awake reads it again.
    _parsedPath = _recipesPath;
    _recipes.clear();
    const std::string file = engine::Resources::FilePath(_recipesPath, ".sounds.json");
    try {
        if (file.empty()) throw engine::LoadError("\"" + _recipesPath + "\" leaves the resource folder");
        _recipes = engine::SoundRecipeReader::ReadFile(file);
        return engine::Status::Ok();
    } catch (const engine::LoadError& e) {
        _parsedPath.clear();
        return engine::Status::Fail(e.what());
    }
}

void GameSounds::Play(const std::string& sound, float pitch, float gain) const {
    if (sound.empty()) return;
    // The audio system takes gain before pitch, the reverse of this method's order.
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(Object().GetScene()))
        audio->Play(sound, gain, pitch);
}

void GameSounds::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Field("_recipes", _recipesPath);
    v.Field("_boostSound", _boostSound);
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        PurchaseSounds& sounds = _purchaseSounds[static_cast<size_t>(upgrade.kind)];
        v.Field(upgrade.soundField, sounds.sound);
        if (!upgrade.laterSoundField.empty()) v.Field(upgrade.laterSoundField, sounds.laterSound);
    }
    v.Field("_coinSound", _coinSound);
    v.Field("_refusedSound", _refusedSound);
    v.Field("_music", _music);
    v.Field("_musicGain", _musicGain, {.min = 0, .max = 4});
    v.Field("_boostMinInterval", _boostMinInterval, {.min = 0, .unit = "s"});
    v.Field("_coinMinInterval", _coin.minInterval, {.min = 0, .unit = "s"});
    v.Field("_coinRunGap", _coin.runGap, {.min = 0, .unit = "s"});
    v.Field("_coinStepSemitones", _coin.stepSemitones, {.min = 0, .max = 12});
    v.Field("_coinMaxSteps", _coin.maxSteps, {.min = 0, .max = 24});
    v.Field("_coinJitterSemitones", _coin.jitterSemitones, {.min = 0, .max = 12});
    v.Field("_coinCrowdSeconds", _coin.crowdSeconds, {.min = 0, .max = 10, .unit = "s"});
    // Read here, where a bad file or a misspelt sound name becomes a load error naming this field,
    // not a sound that silently never plays.
    if (_recipesPath != _parsedPath)
        if (const engine::Status read = ReadRecipes(); !read) {
            // Stops here, since against an empty recipe list every sound name would be reported as
            // well.
            v.Invalid("_recipes", read.Error());
            return;
        }
    std::vector<std::pair<std::string_view, const std::string*>> names = {{"_boostSound", &_boostSound}};
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        const PurchaseSounds& sounds = _purchaseSounds[static_cast<size_t>(upgrade.kind)];
        names.emplace_back(upgrade.soundField, &sounds.sound);
        if (!upgrade.laterSoundField.empty()) names.emplace_back(upgrade.laterSoundField, &sounds.laterSound);
    }
    names.insert(names.end(),
                 {{"_coinSound", &_coinSound}, {"_refusedSound", &_refusedSound}, {"_music", &_music}});
    for (const auto& [field, name] : names) {
        // An empty name is a valid choice: Play stays silent for it.
        if (name->empty()) continue;
        const std::string& wanted = *name;  // a structured binding cannot be captured before C++20's fix
        const bool known = std::any_of(_recipes.begin(), _recipes.end(),
                                       [&wanted](const engine::SoundRecipe& r) { return r.name == wanted; });
        if (!known) v.Invalid(field, "no sound \"" + wanted + "\" in " + _recipesPath + ".sounds.json");
    }
}
