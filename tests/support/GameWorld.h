/*
 * Builds a small game scene as a JSON document in memory and plays it frame by frame for a test.
 * The constructor readies component types, screen and system pointers; StartGame then loads the
 * document, rebuilds the nav mesh, looks up the main objects and runs the first frame. The
 * accessors and press helpers work through those pointers, so they are of use only after that. The
 * private builders share fixed ids: components refer to other objects by number, and a builder
 * that changes an id must change it wherever it is named.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "field/Field.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "game/UpgradeTable.h"
#include "guests/ExitGuestsController.h"
#include "guests/GuestQueue.h"
#include "support/TestWorld.h"
#include "wheel/FerrisWheelContainer.h"

// What a test may vary in the scene. All other tuning is fixed in ParametersObject and the
// builders below it, so expected numbers in tests stay put.
struct GameSpec {
    // Five entries at most: queue ids go up in tens from 300, and a sixth queue would take 350,
    // the id of the exit.
    std::vector<int> slots{4, 4, 4};  // one field per entry, each with one queue
    int64_t initialMoney = 300;
    int guestQueueLength = 10;  // 0 keeps every queue closed, so nobody boards by chance
    float boardingRangeDegrees = 30.0f;
    // Length of the frame that StartGame runs; later frames take their own length from RunFrames.
    float firstFrameSeconds = 1.0f / 60.0f;
};

// A tiny game: the tuning table, effects, a camera, a HUD with the three views, fields whose wheels
// are "Prefabs/Ferris Wheel" instances turning at 36 degrees per second, one queue per field on a
// walkable ground, the exit and the controller. The engine systems are the program's, in its order.
class GameWorld : public TestWorld {
protected:
    // The component types are registered before a document that names them is built.
    GameWorld() : TestWorld(WithEngineSystems{}) {
        RegisterGameComponents();
        // Half the HUD's 1080 by 1920 reference in both directions, so one screen point is two
        // canvas units whichever side the canvas matches. PointOn's grid is laid out for this size
        // too.
        screen().SetSize(540, 960);
        screen().SetSafeAreaInsets(0, 0, 0, 0);
        BindSystems();
    }

    // Loads the scene, builds the nav mesh and runs the first frame, in which the controller starts.
    Game& StartGame(const GameSpec& spec = {}) {
        // The order matters: the nav mesh is built from the ground in the scene, so the scene
        // comes first, and both must stand before the frame in which the controller starts.
        engine::SceneLoader::Build(*scene, Document(spec), "game");
        // An EXPECT only records the failure; the start goes on after it.
        EXPECT_EQ(nav->Rebuild().Error(), "");
        game = scene->FindObjectOfType<Game>();
        parameters = Parameters::I(*scene);
        exitGuests = scene->FindObjectOfType<ExitGuestsController>();
        RunFrames(1, spec.firstFrameSeconds);
        return *game;
    }

    // From now on a reload builds the same game again, as the program's reload reads its scene file.
    void ReloadBuildsTheSameGame(const GameSpec& spec = {}) {
        // The lambda keeps its own copy of spec, so a reload may come after the caller's spec is
        // gone. It sets neither game, parameters nor exitGuests and does not rebuild the nav mesh;
        // a test that reloads has to look the objects up again.
        scene->SetLoader(
            [spec](engine::Scene& target) { engine::SceneLoader::Build(target, Document(spec), "game"); });
    }

    // The index follows the order of GameSpec::slots and is not checked, nor are the pointers on
    // the way. The same holds for the accessors below.
    FerrisWheelContainer& WheelOf(int field) const { return *game->Fields()[field]->FerrisWheel(); }
    FerrisWheelContainer& ActiveWheel() const { return *game->ActiveField()->FerrisWheel(); }
    GuestQueue& QueueOf(int index) const { return *game->GuestQueues()[index]; }
    ControlButtonsView& Buttons() const { return *game->ButtonsView(); }
    // The slot must hold a gondola, as the entry is dereferenced unchecked.
    Gondola& GondolaAt(int slot) const { return *ActiveWheel().GetAllGondolas()[slot]; }
    int64_t Money() const { return game->Model().Money().Value(); }

    // Compares addresses, so it asks about this very gondola and not one like it.
    bool IsArriving(const Gondola& gondola) const {
        for (Gondola* g : game->ArrivingGondolas())
            if (g == &gondola) return true;
        return false;
    }

    // A press of the primary pointer at a screen point in the next frame; the release follows in the
    // frame after.
    void Press(glm::vec2 screenPoint, float deltaTime = FrameSeconds) {
        input().PointerDown(screenPoint);
        RunFrames(1, deltaTime);
        // No frame runs here after the release, so a caller that needs the finished click must run
        // one more.
        input().PointerUp(screenPoint);
    }
    // The middle of the screen points whose press goes to the button, as a finger would find it.
    std::optional<glm::vec2> PointOn(engine::Button& button) {
        // Tries the centres of 54 by 96 cells, 10 points wide, from (5, 5) to (535, 955), and
        // averages those that hit. A purchase button 300 canvas units wide covers 150 points,
        // about 15 cells across. Where something covers part of the button, the average moves
        // towards the part still open.
        glm::vec2 sum(0.0f);
        int hits = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 54; ++x) {
                const glm::vec2 point((x + 0.5f) * 10.0f, (y + 0.5f) * 10.0f);
                if (ui->ButtonAt(point) == &button) {
                    sum += point;
                    ++hits;
                }
            }
        // A button that is hidden, fully covered or off the screen gets no hit; leaving here also
        // keeps the division below from dividing by zero.
        if (hits == 0) return std::nullopt;
        return sum / static_cast<float>(hits);
    }

    // Runs frames until `done` holds; false when `seconds` of game time ran out first.
    template <class Done>
    bool RunUntil(Done done, float seconds, float deltaTime = FrameSeconds) {
        // The frame count is rounded down: 2 seconds at 0.25 make at most 8 frames. The condition
        // is tested before each frame, so none runs when it already holds.
        for (int frame = 0; frame < static_cast<int>(seconds / deltaTime); ++frame) {
            if (done()) return true;
            RunFrames(1, deltaTime);
        }
        // The last frame may have been the one that fulfilled it, so it is asked once more.
        return done();
    }

    // The world's systems; NewWorld needs BindSystems after it.
    void BindSystems() {
        // The world owns the systems and these pointers only borrow them, which is why a new world
        // needs them bound again.
        tweens = &System<engine::TweenSystem>();
        nav = &System<engine::NavSystem>();
        tasks = &System<engine::TaskScheduler>();
        physics = &System<engine::PhysicsSystem>();
        ui = &System<engine::UiSystem>();
    }
    engine::TweenSystem* tweens = nullptr;
    engine::NavSystem* nav = nullptr;
    engine::TaskScheduler* tasks = nullptr;
    engine::PhysicsSystem* physics = nullptr;
    engine::UiSystem* ui = nullptr;
    // Null until a scene has been started.
    Game* game = nullptr;
    // StartGame fills this and exitGuests; MainSceneWorld's LoadMainScene sets game alone and
    // leaves both as they were.
    Parameters* parameters = nullptr;
    ExitGuestsController* exitGuests = nullptr;

private:
    using json = nlohmann::json;

    // An object with a place but no components, for others to name by id. The parents used here
    // set no position of their own, so the numbers can be read as places in the world.
    static json Point(int id, int parent, const char* name, std::vector<float> position) {
        return {{"id", id}, {"name", name}, {"parent", parent}, {"position", position}};
    }
    // Both anchors are the same point, so sizeDelta is the full size, and the central pivot makes
    // anchoredPosition the place of the middle.
    static json Rect(std::vector<float> anchor, std::vector<float> size, std::vector<float> position) {
        return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor},
                {"pivot", {0.5, 0.5}},     {"sizeDelta", size},   {"anchoredPosition", position}};
    }
    static json Label(int id, int parent, const char* text) {
        return {{"id", id},
                {"parent", parent},
                {"components", {Rect({0.5, 0.5}, {200, 60}, {0, 0}), {{"type", "Text"}, {"text", text}}}}};
    }
    // A button at the bottom of the screen, `x` canvas units from the middle, with its price label.
    static json PurchaseButton(int id, int parent, float x) {
        // The middle is 200 units above the bottom edge and the height 230, so the button spans 85
        // to 315 canvas units.
        return {{"id", id},
                {"parent", parent},
                {"components",
                 {Rect({0.5, 0}, {300, 230}, {x, 200}), {{"type", "UiImage"}}, {{"type", "Button"}}}}};
    }

    static json ParametersObject(const GameSpec& spec) {
        // The JSON library reads a brace list made up only of pairs that start with a string as an
        // object, and other lists as arrays. The extra braces around the component keep
        // "components" an array with one object in it.
        return {{"id", 1},
                {"name", "Parameters"},
                {"components",
                 {{{"type", "Parameters"},
                   {"_profitPerGuest", 10},
                   {"_profitEffectDelay", 0.5},
                   {"_profitEffectEmitY", 3.2},
                   {"_initialGondolaColor", "#FF6F91"},
                   {"_gondolaGradationCycle", 12},
                   {"_mergePhysicsForce", 0.3},
                   {"_boostDuration", 1.5},
                   {"_boostMultiplier", 3},
                   {"_gondolaBoardingRangeDegrees", spec.boardingRangeDegrees},
                   {"_gondolaCapacity", 4},
                   {"_guestSpeed", 4.5},
                   {"_guestAcceleration", 12},
                   {"_guestQueueInterval", 1.5},
                   {"_guestQueueXNoise", 0.3},
                   {"_guestQueueLength", spec.guestQueueLength},
                   {"_guestGenerationInterval", 0.35},
                   {"_guestGeneratePositionNoiseX", 2},
                   {"_guestGeneratePositionNoiseZ", 1},
                   {"_guestExitDuration", 0.6},
                   {"_guestDestroyPositionNoiseZ", 5},
                   {"_mergeDuration1", 0.5},
                   {"_mergeEase1", "OutCubic"},
                   {"_mergeInterval1", 0.15},
                   {"_mergeDuration2", 0.45},
                   {"_mergeEase2", "InQuad"},
                   {"_mergeDuration3", 0.4},
                   {"_mergeSize3", 0.35},
                   {"_mergeDelay3", 0.6},
                   {"_mergeEffectDelay", 0.6}}}}};
    }

    // Ids here: 500 the canvas, 510 the object with the views, 520 and 521 its labels, from 540
    // the buttons in tens, 590 and 591 the merge hint.
    static void AddHud(json& objects) {
        objects.push_back({{"id", 500},
                           {"name", "HUD"},
                           {"components",
                            {Rect({0, 0}, {0, 0}, {0, 0}),
                             {{"type", "Canvas"},
                              {"renderMode", "ScreenSpaceOverlay"},
                              {"referenceResolution", {1080, 1920}},
                              {"matchWidthOrHeight", 0.5}},
                             // Not kept across loads, as in the main scene: a kept copy would keep
                             // the whole HUD and the reloaded game's views would go with the new copy.
                             {{"type", "ProfitEffectContainer"}, {"IsDontDestroy", false}}}}});
        // Anchored to all four corners with no size of its own, it fills the canvas, so the
        // buttons below it measure from the bottom of the screen.
        json stretch = {
            {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        // All three views sit on this one object, which is why the Game component names 510 three
        // times.
        objects.push_back({{"id", 510},
                           {"name", "Views"},
                           {"parent", 500},
                           {"components",
                            {stretch,
                             {{"type", "MoneyCountView"}, {"_countText", 520}},
                             {{"type", "ProfitSpeedView"}, {"_speedText", 521}},
                             ControlButtonsViewComponent()}}});
        // The starting texts tell a test that the view has not written to its label yet.
        objects.push_back(Label(520, 510, "no money shown yet"));
        objects.push_back(Label(521, 510, "no speed shown yet"));
        // A button per kind of the upgrade table, 340 canvas units apart around the middle, each at
        // 540 + 10 i with its price label, its badge and its refused-press hint at the next ids.
        const std::span<const Upgrade> kinds = UpgradeTable::Kinds();
        // Five kinds fit, with ids up to 583; a sixth button would take 590, the merge hint's id.
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Three kinds stand at -340, 0 and 340, two at -170 and 170; with a width of 300 a gap
            // of 40 remains. An empty table never enters the loop, so size() - 1 cannot wrap.
            const float x = 340.0f * (static_cast<float>(i) - static_cast<float>(kinds.size() - 1) / 2.0f);
            objects.push_back(PurchaseButton(540 + 10 * static_cast<int>(i), 510, x));
        }
        for (size_t i = 0; i < kinds.size(); ++i) {
            // For the second kind the button is 550, so its labels get 551, 552 and 553, all with
            // 550 as parent. ControlButtonsViewComponent repeats this numbering.
            const int id = 541 + 10 * static_cast<int>(i);
            objects.push_back(Label(id, id - 1, "no price shown yet"));
            objects.push_back(Label(id + 1, id - 1, "no badge shown yet"));
            objects.push_back(Label(id + 2, id - 1, "no hint shown yet"));
        }
        // The label is 60 high around a point 450 above the bottom, so it spans 420 to 480 and
        // stays clear of the buttons, which end at 315.
        objects.push_back(
            {{"id", 590},
             {"name", "Merge Hint"},
             {"parent", 510},
             {"components",
              {Rect({0.5, 0}, {0, 0}, {0, 450}), {{"type", "MergeHint"}, {"_game", 400}, {"_hint", 591}}}}});
        objects.push_back(Label(591, 590, "Merge makes room when the wheel is full"));
    }
    // Takes the names of the view's fields from the upgrade table, so a new kind is wired up
    // without a change here. The ids must match those AddHud gives out.
    static json ControlButtonsViewComponent() {
        json view = {{"type", "ControlButtonsView"}};
        const std::span<const Upgrade> kinds = UpgradeTable::Kinds();
        for (size_t i = 0; i < kinds.size(); ++i) {
            view[std::string(kinds[i].buttonField)] = 540 + 10 * static_cast<int>(i);
            view[std::string(kinds[i].priceTextField)] = 541 + 10 * static_cast<int>(i);
            view[std::string(kinds[i].effectTextField)] = 542 + 10 * static_cast<int>(i);
            view[std::string(kinds[i].refusedHintField)] = 543 + 10 * static_cast<int>(i);
        }
        return view;
    }

    // Field i at base 1000 + 100 i; all stand at the origin, as only one is ever active.
    static void AddField(json& objects, int index, int slots) {
        // Field 2 has base 1200: wheel 1201, route 1202, effect point 1203, corners 1210 to 1213.
        const int base = 1000 + 100 * index;
        json field = {{"id", base},
                      {"name", "Field " + std::to_string(index)},
                      {"components",
                       {{{"type", "Field"},
                         {"_ferrisWheel", base + 1},
                         {"_earnerRoute", base + 2},
                         {"_activationEffectEmissionPoint", base + 3}}}}};
        // Only the first field starts active, so ActiveWheel begins with the slot count of the
        // first entry.
        if (index > 0) field["active"] = false;
        objects.push_back(field);
        // The template supplies the wheel and only these two values are replaced. At 36 degrees
        // per second a full turn takes 10 seconds.
        objects.push_back(
            {{"id", base + 1},
             {"name", "Ferris Wheel"},
             {"parent", base},
             {"template", "Prefabs/Ferris Wheel"},
             {"overrides",
              {{"FerrisWheelContainer", {{"_maxGondolaCount", slots}, {"_rotationSpeed", 36}}}}}});
        objects.push_back(
            {{"id", base + 2},
             {"name", "Route"},
             {"parent", base},
             {"components",
              {{{"type", "EarnerRoute"}, {"_vertices", {base + 10, base + 11, base + 12, base + 13}}}}}});
        objects.push_back(Point(base + 3, base, "Activation Effect Point", {0, 1, -6}));
        // The corners go round a rectangle 30 wide and 32 deep, each next to the one before; in
        // another order the sides would cross.
        objects.push_back(Point(base + 10, base + 2, "Corner", {-15, 0, -22}));
        objects.push_back(Point(base + 11, base + 2, "Corner", {15, 0, -22}));
        objects.push_back(Point(base + 12, base + 2, "Corner", {15, 0, 10}));
        objects.push_back(Point(base + 13, base + 2, "Corner", {-15, 0, 10}));
    }

    // Queue q at base 300 + 10 q: a short walk from its entry to the head of its line.
    static void AddQueue(json& objects, int index) {
        // Queue 1 has base 310 and its points 311 to 313.
        const int base = 300 + 10 * index;
        // The queues stand side by side, 3 units apart, at x = 0, -3, -6 and so on, away from the
        // exit on the positive side.
        const float x = -3.0f * static_cast<float>(index);
        objects.push_back({{"id", base},
                           {"name", "Queue " + std::to_string(index)},
                           {"components",
                            {{{"type", "GuestQueue"},
                              {"_instantiatePosition", base + 1},
                              {"_queueTopPosition", base + 2},
                              {"_enterPosition", base + 3}}}}});
        objects.push_back(Point(base + 1, base, "Entry", {x, 0, -12}));
        objects.push_back(Point(base + 2, base, "Queue Top", {x, 0, -5}));
        // The same place for every queue, as all wheels share the origin.
        objects.push_back(Point(base + 3, base, "Entrance", {0, 0, -2.4f}));
    }

    // Puts the whole scene together. Parents are pushed before their children, but ids in
    // component fields may point ahead: the merge hint names the game, 400, which comes last.
    static json Document(const GameSpec& spec) {
        json objects = json::array();
        objects.push_back(ParametersObject(spec));
        objects.push_back({{"id", 2},
                           {"name", "Camera"},
                           {"position", {0, 16, -52}},
                           {"rotation", {9, 0, 0}},
                           {"components", {{{"type", "Camera"}}}}});
        objects.push_back({{"id", 3}, {"name", "Effects"}, {"components", {{{"type", "EffectManager"}}}}});
        // Centred on the origin and 90 units along x and z, it leaves ample room around the points
        // placed here, the farthest being x = 24 and z = -22.
        objects.push_back(
            {{"id", 4},
             {"name", "Ground"},
             {"components", {{{"type", "NavMeshSurface"}, {"shape", "Plane"}, {"size", {90, 1, 90}}}}}});
        AddHud(objects);
        // Made as arrays from the start, so that empty slots give empty lists and not null.
        json fields = json::array(), queues = json::array();
        for (size_t i = 0; i < spec.slots.size(); ++i) {
            AddField(objects, static_cast<int>(i), spec.slots[i]);
            AddQueue(objects, static_cast<int>(i));
            // Must repeat the bases AddField and AddQueue work out. Entry i of both lists belongs
            // to slots[i].
            fields.push_back(1000 + 100 * static_cast<int>(i));
            queues.push_back(300 + 10 * static_cast<int>(i));
        }
        objects.push_back(
            {{"id", 350},
             {"name", "Exit"},
             {"components",
              {{{"type", "ExitGuestsController"}, {"_exitPosition", 351}, {"_destroyPosition", 352}}}}});
        objects.push_back(Point(351, 350, "Exit Point", {4.5f, 0, -2.8f}));
        objects.push_back(Point(352, 350, "Leave Point", {24, 0, -8}));
        objects.push_back({{"id", 400},
                           {"name", "Game"},
                           {"components",
                            {{{"type", "Game"},
                              {"_moneyCountView", 510},
                              {"_profitSpeedView", 510},
                              {"_controlButtonsView", 510},
                              {"_fieldsByLevel", fields},
                              {"_guestQueues", queues},
                              {"_exitGuestsController", 350},
                              {"_initialMoney", spec.initialMoney}}}}});
        return {{"objects", objects}};
    }
};
