#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Status.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/CoinSoundPacer.h"
#include "game/PurchaseKind.h"

class Game;

// The game's sound: listens to the controller's events and the upgrade buttons and plays the
// effects the recipes file names, with a gentle music loop under them. The sounds are synthesised
// from the recipes once, when the first copy of this component wakes with an audio system running;
// without one (headless, tests) it only checks the recipes and stays silent.
class GameSounds : public engine::Component {
public:
    const std::vector<engine::SoundRecipe>& Recipes() const { return _recipes; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { _bag.Dispose(); }
    // A game in the background goes quiet, music and all.
    void OnApplicationPause(bool paused) override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // By kind: the sound of a purchase and the one that may follow it, as the upgrade table names them.
    struct PurchaseSounds {
        std::string sound;
        std::string laterSound;
    };

    static std::array<PurchaseSounds, PurchaseKindCount> DefaultPurchaseSounds();
    void OnPurchase(PurchaseKind kind);
    void Play(const std::string& sound, float pitch = 1.0f, float gain = 1.0f) const;
    void OnBoost();
    void PlayDueBoost();
    bool AControlButtonIsHeld() const;
    void OnFare();
    void BindRefusedPresses();
    engine::Status ReadRecipes();

    engine::Ref<Game> _game;
    std::string _recipesPath = "Audio/Sounds";  // resource path of a .sounds.json file
    std::string _boostSound = "boost";
    std::array<PurchaseSounds, PurchaseKindCount> _purchaseSounds = DefaultPurchaseSounds();  // by kind
    std::string _coinSound = "coin";
    std::string _refusedSound = "refused";
    std::string _music = "music";
    float _musicGain = 1.0f;
    float _boostMinInterval = 0.25f;  // seconds: quick tapping does not stack whooshes
    CoinSoundPacer::Settings _coin;

    std::vector<engine::SoundRecipe> _recipes;
    std::string _parsedPath;
    CoinSoundPacer _coinPacer;
    double _lastBoostSound = -1e9;
    // A tap on a button boosts too, but should sound like the button: the whoosh waits a frame
    // for the UI to say whether the press went to one.
    long _boostFrame = -1;  // frame of a boost whose sound is still undecided, or -1
    bool _pressRefused = false;
    struct LaterSound {
        double at;  // game time
        PurchaseKind kind;
    };
    std::vector<LaterSound> _laterSoundsDue;  // in the order they were bought
    engine::SubscriptionBag _bag;
};
