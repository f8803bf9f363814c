/*
 * Runs the game controller in a small test world and checks how presses, boosts, arrivals,
 * boardings, fares and field changes act on each other. StartGame builds the world from a few
 * settings; a test then subscribes to the events it needs, steps frames until the wheel reaches
 * the wanted state, and compares what was recorded with counts or angles worked out by hand. The
 * turning wheel drives most of it: at 36 degrees per second a turn takes 10 s, and the time limits
 * in the tests follow from that. Many tests set the queue length to 0 or close a queue, so that no
 * guest boards at the wrong moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/MoneyCountView.h"
#include "game/ProfitSpeedView.h"
#include "support/GameWorld.h"

namespace {
// A screen point above the HUD's buttons, where a press reaches no button.
constexpr glm::vec2 OpenScreen{270.0f, 300.0f};

// Records what the controller and the wheel report, in the order it comes. A watcher sees only
// what is published after it was called, so it has to be started before the moment under test.
class GameTest : public GameWorld {
protected:
    // The gondolas in the order the active wheel reported their arrivals, and each one's load and
    // membership seen right after the controller handled it.
    struct Arrival {
        Gondola* gondola;
        int passengers;
        bool arrived;
    };
    // Reads the gondola inside the callback, so the result depends on the controller having
    // subscribed to this wheel first. Call it after StartGame, or after ActivateField for a wheel
    // that has just become active.
    void WatchArrivals(FerrisWheelContainer& wheel) {
        bag.Add(wheel.OnArriveGondolaAsObservable().Subscribe([this](Gondola* g) {
            arrivals.push_back({g, g->Passengers, IsArriving(*g)});
        }));
    }
    // Gets one entry for each emptied gondola, not for each rider: three riders leaving together
    // give a single 3.
    void WatchExits() {
        bag.Add(exitGuests->OnGuestsExitedAsObservable().Subscribe(
            [this](int count) { exits.push_back(count); }));
    }
    // Gets one entry for each fare, so three riders give three payouts, stamped with the frame
    // clock.
    void WatchPayouts() {
        bag.Add(game->Events().payout.AsObservable().Subscribe(
            [this](const Payout& p) { payouts.emplace_back(clock().Now(), p.amount); }));
    }
    int Boarded() const {
        int total = 0;
        for (const Boarding& b : boardings) total += b.count;
        return total;
    }
    void WatchBoardings() {
        bag.Add(game->Events().board.AsObservable().Subscribe(
            [this](const Boarding& b) { boardings.push_back(b); }));
    }
    // Turns of the shared phase since it read `before`, which it keeps in [0, 1): less than a turn.
    double TurnedSince(double before) const {
        const double turned = game->CurrentCycleOffset() - before;
        // Taking the floor away handles the wrap: from 0.95 to 0.05 the difference is -0.9, its
        // floor is -1, and the result is 0.1.
        return turned - std::floor(turned);
    }
    // Also true for an empty line, so a caller that needs guests has to check the size as well.
    static bool AllStandInLine(const GuestQueue& queue) {
        for (const auto& guest : queue.WaitingGuests())
            if (!guest->HasReachedDestination(2.0f)) return false;
        return true;
    }

    std::vector<Arrival> arrivals;
    std::vector<int> exits;
    std::vector<std::pair<double, int64_t>> payouts;  // game time, amount
    std::vector<Boarding> boardings;
    // Declared last and so destroyed first, before the vectors that its callbacks write to.
    engine::SubscriptionBag bag;
};
}  // namespace

TEST_F(GameTest, StartShowsOnlyFieldZeroWithOneGondolaAndTheInitialEconomy) {
    Game& game = StartGame({.initialMoney = 1234});
    EXPECT_EQ(game.ActiveField(), game.Fields()[0].Get());
    for (size_t i = 0; i < game.Fields().size(); ++i)
        EXPECT_EQ(game.Fields()[i]->Object().IsActiveSelf(), i == 0) << "field " << i;
    EXPECT_TRUE(game.Fields()[0]->IsInitialized());
    EXPECT_EQ(WheelOf(0).GondolasCount(), 1);
    // The later wheels stay empty; gondolas get there only when their field is activated.
    EXPECT_EQ(WheelOf(1).GondolasCount() + WheelOf(2).GondolasCount(), 0);
    InGameModel& model = game.Model();
    EXPECT_EQ(model.Money().Value(), 1234);
    EXPECT_EQ(model.AddLevel().Value(), 0);
    EXPECT_EQ(model.MergeLevel().Value(), 0);
    EXPECT_EQ(model.ExpandLevel().Value(), 0);
    EXPECT_FALSE(game.IsBoosting());
    EXPECT_EQ(game.CurrentCycleOffset(), 0.0f);
    EXPECT_TRUE(game.ArrivingGondolas().empty());
    EXPECT_EQ(scene->FindObjectOfType<MoneyCountView>()->CountText()->GetText(), "$1.23K");
}

TEST_F(GameTest, EachStepTurnsTheWheelBySpeedTimesStepAndThreeTimesThatDuringABoost) {
    Game& game = StartGame();
    // 36 degrees per second over 0.02 s is 0.72 degrees, or 0.72 / 360 = 0.002 turns. The boost
    // multiplies both by 3. The plain case has to come first, because the press of the second one
    // leaves the boost running.
    struct Case {
        bool boosting;
        float turns, degrees;  // per 0.02 s step at 36 degrees per second
    };
    for (const Case& c : {Case{false, 0.002f, 0.72f}, Case{true, 0.006f, 2.16f}}) {
        SCOPED_TRACE(c.boosting ? "boosting" : "not boosting");
        // The step of the press's own frame runs before the press is seen.
        if (c.boosting) Press(OpenScreen, engine::Time::FixedDeltaTime);
        ASSERT_EQ(game.IsBoosting(), c.boosting);
        const double offset = game.CurrentCycleOffset();
        const float angle = ActiveWheel().Wheel()->Angle();
        RunFrames(1, engine::Time::FixedDeltaTime);
        // The expected values are for exactly one physics step; a frame with none or two would
        // make the checks below meaningless.
        ASSERT_EQ(loop->FixedStepsLastFrame(), 1);
        EXPECT_NEAR(TurnedSince(offset), c.turns, 1e-6f);
        EXPECT_NEAR(ActiveWheel().Wheel()->Angle() - angle, c.degrees, 1e-4f);
        EXPECT_NEAR(ActiveWheel().Wheel()->Angle(), game.CurrentCycleOffset() * 360.0f, 1e-4f);
    }
}

TEST_F(GameTest, BoostHoldsFromTheLastPressUpToButNotIncludingItsEnd) {
    constexpr float Frame = 1.0f / 16.0f;  // exact in binary, so the clock meets the end exactly
    Game& game = StartGame({.firstFrameSeconds = Frame});
    EXPECT_FALSE(game.IsBoosting()) << "off at launch";
    RunFrames(7, Frame);
    // A press takes up one frame itself, so the earliest time at which its result can be read is
    // one frame from now.
    const float t = clock().Now() + Frame;
    struct Step {
        float after;  // seconds after t
        bool press;
        bool boosting;
    };
    // _boostDuration is 1.5 s; the second press at t + 1 moves the end to t + 2.5.
    const Step steps[] = {{0.0f, true, true},  {1.0f - Frame, false, true}, {1.0f, true, true},
                          {1.5f, false, true}, {2.5f - Frame, false, true}, {2.5f, false, false},
                          {3.0f, true, true},  {4.5f - Frame, false, true}, {4.5f, false, false},
                          {6.0f, false, false}};
    // Walks through the times in rising order on one running game. At t + 1.5 the first press
    // alone would have ended the boost, but the second one keeps it on. At exactly t + 2.5 and t +
    // 4.5 it is already off, so the end itself does not belong to the boost.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after);
        // For a press the loop below stops one frame early, since Press runs the missing frame and
        // lands the clock on this time.
        const float at = t + step.after;
        while (clock().Now() < at - (step.press ? Frame : 0.0f)) RunFrames(1, Frame);
        if (step.press) Press(OpenScreen, Frame);
        ASSERT_EQ(clock().Now(), at);
        if (step.press) {
            EXPECT_EQ(game.LastClickedTime(), at);
        }
        EXPECT_EQ(game.IsBoosting(), step.boosting);
    }
}

// Frames longer than the physics catch-up limit leave the physics-step clock behind the frame
// clock that stamps the press; the boost must still end after its duration of game time.
TEST_F(GameTest, BoostLastsItsDurationAlsoAfterSlowFrames) {
    struct Case {
        int slowFrames;
        float slowFrameSeconds;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{10, 0.25f}, Case{60, 0.125f}}) {
        SCOPED_TRACE(std::to_string(c.slowFrames) + " slow frames of " + std::to_string(c.slowFrameSeconds) +
                     " s");
        Game& game = StartGame({.guestQueueLength = 0});
        RunFrames(c.slowFrames, c.slowFrameSeconds);
        Press(OpenScreen);
        const double pressedAt = game.CurrentCycleOffset();
        RunSeconds(3.0f);
        const float step = engine::Time::FixedDeltaTime;
        // 0.1 turns per second times 0.02 s is 0.002 turns per step. In 3 s there are 150 steps,
        // 75 of them boosted at three times the speed, so 0.002 * (150 + 2 * 75) = 0.6 turns. That
        // must stay below 1, because TurnedSince drops whole turns.
        const float perStep = 36.0f / 360.0f * step;
        const float steps = 3.0f / step, boostedSteps = parameters->_boostDuration / step;
        const float expected = perStep * (steps + (parameters->_boostMultiplier - 1.0f) * boostedSteps);
        // Allows one and a half boosted steps, 0.009 turns, for where the press and the end of the
        // boost fall between physics steps.
        EXPECT_NEAR(TurnedSince(pressedAt), expected, 1.5f * perStep * parameters->_boostMultiplier);
        // The cases share one world, so everything is destroyed, with a frame for that to take
        // effect, before StartGame builds the next set.
        scene->Destroy(game.Object());
        for (auto* root : scene->RootObjects()) scene->Destroy(*root);
        RunFrames(1);
    }
}

TEST_F(GameTest, PressOnAPurchaseButtonBoostsAndStillReachesTheButton) {
    Game& game = StartGame({.initialMoney = 300});
    std::optional<glm::vec2> onAdd = PointOn(*Buttons().AddButton());
    ASSERT_TRUE(onAdd);
    ASSERT_FALSE(game.IsBoosting());
    Press(*onAdd);
    EXPECT_TRUE(game.IsBoosting());
    EXPECT_EQ(game.LastClickedTime(), clock().Now());
    // The boost starts with the press, but the purchase waits for the release, which is handled in
    // this frame. The gondola costs 250, which leaves 50 of the 300.
    RunFrames(1);
    EXPECT_EQ(Money(), 50) << "the release over the button bought a gondola";
}

TEST_F(GameTest, ArrivingGondolaSendsItsRidersAwayOnceAndCountsAsArrivedUntilItDeparts) {
    Game& game = StartGame({.guestQueueLength = 0});
    WatchArrivals(ActiveWheel());
    WatchExits();
    // Starts as true so that the check below also fails if the departure is never reported.
    bool stillArrivedAtDeparture = true;
    bag.Add(ActiveWheel().OnDepartGondolaAsObservable().Subscribe(
        [&](Gondola* g) { stillArrivedAtDeparture = IsArriving(*g); }));
    Gondola& gondola = GondolaAt(0);
    // Set by hand, since the empty queue lets nobody board. Any later change of this load
    // therefore comes from the arrival.
    gondola.Passengers = 3;
    ASSERT_TRUE(RunUntil([&] { return !arrivals.empty(); }, 6.0f));
    EXPECT_EQ(arrivals[0].gondola, &gondola);
    EXPECT_EQ(exits, std::vector<int>{3});
    EXPECT_EQ(arrivals[0].passengers, 0);
    EXPECT_TRUE(arrivals[0].arrived);
    ASSERT_TRUE(RunUntil([&] { return !IsArriving(gondola); }, 2.0f));
    EXPECT_FALSE(stillArrivedAtDeparture) << "it leaves the set on its departure";
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{3}) << "its riders left once";
    EXPECT_TRUE(game.ArrivingGondolas().empty());
}

TEST_F(GameTest, WithNoGondolaInTheWindowEveryOpenLineKeepsItsGuests) {
    Game& game = StartGame();
    // Opens the second line as well, so the rule is checked for more than the first queue.
    game.Model().ExpandLevel().SetValue(1);
    WatchBoardings();
    // The greatest length seen for each line. New guests may join, so lengths can grow, but a line
    // that gets shorter has let somebody go.
    std::vector<size_t> longest(2, 0);
    // The first gondola reaches the window after 165 degrees, 4.58 s.
    while (clock().Now() < 4.4f) {
        RunFrames(1);
        ASSERT_TRUE(game.ArrivingGondolas().empty());
        for (int q = 0; q < 2; ++q) {
            const size_t length = QueueOf(q).WaitingGuests().size();
            ASSERT_GE(length, longest[q]) << "queue " << q << " released a guest at " << clock().Now();
            longest[q] = length;
        }
    }
    EXPECT_TRUE(boardings.empty());
    EXPECT_EQ(GondolaAt(0).Passengers, 0);
    for (int q = 0; q < 2; ++q) {
        ASSERT_FALSE(QueueOf(q).WaitingGuests().empty());
        // Without a guest ready at the front, the empty list of boardings would prove nothing.
        EXPECT_TRUE(QueueOf(q).WaitingGuests()[0]->HasReachedDestination(2.0f))
            << "the head of line " << q << " could have boarded";
    }
}

namespace {
// One starting load for each of the two gondolas and the result after two guests were let in. A
// gondola holds 4 riders.
struct SeatDeal {
    int firstLoad, secondLoad;  // riders on board when both stand in the window
    int firstAfter, secondAfter;
    int boarded;
};

// GoogleTest finds this by its name and argument type, and uses it in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const SeatDeal& deal, std::ostream* out) {
    *out << "loads " << deal.firstLoad << " and " << deal.secondLoad;
}

class GameSeatDealTest : public GameTest, public testing::WithParamInterface<SeatDeal> {};
}  // namespace

// Two guests stand in line while two gondolas stand in the window; the one that arrived first is
// filled first, and a full gondola is offered no seats.
TEST_P(GameSeatDealTest, ReleasedGuestsFillTheGondolasInTheOrderTheyArrived) {
    const SeatDeal& deal = GetParam();
    // A window of 120 degrees holds two neighbouring slots of four at once.
    Game& game = StartGame({.guestQueueLength = 2, .boardingRangeDegrees = 120.0f});
    // A second gondola in the slot next to the first, so that both can stand in the window
    // together.
    game.AddEarner(false);
    WatchArrivals(ActiveWheel());
    WatchBoardings();
    GuestQueue& queue = QueueOf(0);
    ASSERT_TRUE(RunUntil([&] { return queue.WaitingGuests().size() == 2 && AllStandInLine(queue); }, 3.0f));
    ASSERT_TRUE(arrivals.empty()) << "the line filled before the first gondola came";
    // Closes the line without sending the two guests away. They stay at the front while the
    // gondolas arrive, and none boards too early.
    queue.SetQueueCapacity(0);
    ASSERT_TRUE(RunUntil([&] { return game.ArrivingGondolas().size() == 2; }, 6.0f));
    ASSERT_EQ(arrivals.size(), 2u);
    Gondola& first = *arrivals[0].gondola;
    Gondola& second = *arrivals[1].gondola;
    EXPECT_EQ(&first, &GondolaAt(0));
    EXPECT_TRUE(boardings.empty()) << "a closed queue boards nobody";
    // The loads are set only now because an arrival empties the gondola; set earlier, they would
    // be gone.
    first.Passengers = deal.firstLoad;
    second.Passengers = deal.secondLoad;
    // With the line open again, a single frame has to seat both guests, so the loads show how the
    // seats were shared out.
    queue.SetQueueCapacity(2);
    RunFrames(1);
    EXPECT_EQ(first.Passengers, deal.firstAfter);
    EXPECT_EQ(second.Passengers, deal.secondAfter);
    EXPECT_EQ(Boarded(), deal.boarded);
}

// Loads 0 and 3: the first gondola has room for both guests and ends with 2, the second keeps its
// 3. Loads 3 and 0: one guest fills the first to 4 and the other goes to the second. Loads 4 and
// 0: both go to the second. Loads 4 and 4: nobody boards.
INSTANTIATE_TEST_SUITE_P(Loads, GameSeatDealTest,
                         testing::Values(SeatDeal{0, 3, 2, 3, 2}, SeatDeal{3, 0, 4, 1, 2},
                                         SeatDeal{4, 0, 4, 2, 2}, SeatDeal{4, 4, 4, 4, 0}));

TEST_F(GameTest, MergedGondolaStandingInTheWindowIsOfferedNoSeats) {
    Game& game = StartGame({.initialMoney = 10000});
    game.AddEarner(false);
    game.AddEarner(false);
    WatchBoardings();
    // A reference that turns null once the gondola is destroyed; the loop below waits for that,
    // which a plain pointer could not show.
    engine::Ref<Gondola> merged(&GondolaAt(1));
    Gondola& survivor = GondolaAt(0);
    bool mergedOnArrival = false;
    // Merging inside the arrival, before the next boarding step can fill it.
    bag.Add(ActiveWheel().OnArriveGondolaAsObservable().Subscribe([&](Gondola* g) {
        // Other gondolas arrive earlier and board as usual; only the one that will be merged away
        // triggers the click.
        if (g != merged.Get()) return;
        ASSERT_TRUE(Buttons().MergeButton()->Interactable());
        Buttons().MergeButton()->Click();
        mergedOnArrival = true;
    }));
    ASSERT_TRUE(RunUntil([&] { return mergedOnArrival; }, 8.0f));
    const int survivorLoad = survivor.Passengers;
    EXPECT_GT(survivorLoad, 0) << "the survivor boarded at its own arrival, so guests were there to board";
    // It has lost its arm but still counts as arrived. In this state, being in the arrived set
    // alone must not be enough to get riders.
    EXPECT_FALSE(merged->Arm);
    EXPECT_TRUE(IsArriving(*merged));
    const int boardedBefore = Boarded();
    while (merged) {
        EXPECT_EQ(merged->Passengers, 0);
        RunFrames(1);
        ASSERT_LT(clock().Now(), 10.0f) << "the merged gondola lands in the survivor and goes";
    }
    EXPECT_EQ(Boarded(), boardedBefore);
    EXPECT_EQ(survivor.Passengers, survivorLoad);
    // Guests were still waiting, so the unchanged boarding count is not the result of an empty
    // line.
    EXPECT_FALSE(QueueOf(0).WaitingGuests().empty());
}

// The steps of a frame publish in a fixed order, which a seeded run's trace writes: its boardings,
// then the boost of its press, then the completion of the park.
TEST_F(GameTest, OneFrameReportsItsBoardingThenItsBoostThenTheParkCompletion) {
    Game& game = StartGame({.slots = {2}, .initialMoney = 10000, .guestQueueLength = 2});
    std::vector<std::string> published;
    bag.Add(
        game.Events().board.AsObservable().Subscribe([&](const Boarding&) { published.push_back("board"); }));
    bag.Add(
        game.Events().boost.AsObservable().Subscribe([&](engine::Unit) { published.push_back("boost"); }));
    bag.Add(game.Events().cleared.AsObservable().Subscribe([&](double) { published.push_back("clear"); }));
    GuestQueue& queue = QueueOf(0);
    ASSERT_TRUE(RunUntil([&] { return queue.WaitingGuests().size() == 2 && AllStandInLine(queue); }, 3.0f));
    // Holds the boarding back until the press, so that all three events can fall into one frame.
    queue.SetQueueCapacity(0);
    ASSERT_TRUE(RunUntil([&] { return !game.ArrivingGondolas().empty(); }, 6.0f));
    ASSERT_TRUE(published.empty()) << "a closed line boards nobody";
    // The second gondola fills the only wheel: the park is complete from the next frame on.
    ASSERT_TRUE(Buttons().AddButton()->Interactable());
    // Calls the button directly instead of pressing the screen, because a press would publish a
    // boost too early.
    Buttons().AddButton()->Click();
    ASSERT_TRUE(game.IsParkComplete());
    // Opening the line prepares the boarding, and the frame that Press runs then carries the
    // boarding, the boost and the completion.
    queue.SetQueueCapacity(2);
    Press(OpenScreen);
    EXPECT_EQ(published, (std::vector<std::string>{"board", "boost", "clear"}));
}

TEST_F(GameTest, QueuesUpToTheExpandLevelOpenWithTheQueueLength) {
    Game& game = StartGame({.guestQueueLength = 7});
    struct Case {
        int level;
        std::vector<int> capacities;
    };
    // A queue is open when its index is not above the level: level 1 opens queues 0 and 1. No
    // frame runs between the change and the check, so the capacities have to follow the level at
    // once.
    for (const Case& c : {Case{0, {7, 0, 0}}, Case{1, {7, 7, 0}}, Case{2, {7, 7, 7}}}) {
        SCOPED_TRACE(c.level);
        game.Model().ExpandLevel().SetValue(c.level);
        for (int q = 0; q < 3; ++q) EXPECT_EQ(QueueOf(q).Capacity(), c.capacities[q]) << "queue " << q;
    }
}

TEST_F(GameTest, ActivateFieldClampsItsIndexAndMovesTheGondolasInOrderOntoTheSharedPhase) {
    Game& game = StartGame({.guestQueueLength = 0});
    game.AddEarner(false);
    game.AddEarner(false);
    // Waits for an arrival so that the set of arrived gondolas has something in it, and the check
    // that the move empties it means something.
    ASSERT_TRUE(RunUntil([&] { return !game.ArrivingGondolas().empty(); }, 6.0f));
    std::vector<Gondola*> gondolas;
    std::vector<glm::vec4> colors;
    for (int i = 0; i < 3; ++i) {
        gondolas.push_back(&GondolaAt(i));
        colors.push_back(GondolaAt(i).Color());
        // Loads of 1, 2 and 3 tell the gondolas apart, so a swap or a reset during the move would
        // show.
        GondolaAt(i).Passengers = i + 1;
    }
    // There are three fields, so index 5 is brought down to 2.
    Field* active = game.ActivateField(5, false);
    ASSERT_EQ(active, game.Fields()[2].Get());
    EXPECT_EQ(game.ActiveField(), active);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game.Fields()[i]->Object().IsActiveSelf(), i == 2) << "field " << i;
    EXPECT_TRUE(active->IsInitialized());
    EXPECT_TRUE(game.ArrivingGondolas().empty());
    const float angle = game.CurrentCycleOffset() * 360.0f;
    EXPECT_FLOAT_EQ(WheelOf(2).Wheel()->Angle(), angle);
    const glm::quat expected = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, hence the absolute value; the product
    // is 1 when both rotations agree.
    EXPECT_GT(std::abs(glm::dot(WheelOf(2).Wheel()->GetTransform().LocalRotation(), expected)), 1.0f - 1e-6f)
        << "the new wheel stands at the phase at once";
    ASSERT_EQ(WheelOf(2).GondolasCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Gondola& moved = *WheelOf(2).GetAllGondolas()[i];
        EXPECT_EQ(&moved, gondolas[i]);
        EXPECT_EQ(moved.Passengers, i + 1);
        EXPECT_EQ(moved.Color(), colors[i]);
        ASSERT_TRUE(moved.Arm);
        EXPECT_EQ(moved.Arm->GetTransform().Parent(), &WheelOf(2).Wheel()->GetTransform());
    }
    EXPECT_EQ(WheelOf(0).GondolasCount(), 3) << "the previous wheel's list is left as it was";
    EXPECT_EQ(WheelOf(1).GondolasCount(), 0);
}

TEST_F(GameTest, GondolaMovedOutOfTheWindowKeepsItsRidersUntilItArrivesOnTheNewWheel) {
    Game& game = StartGame({.guestQueueLength = 0});
    ASSERT_TRUE(RunUntil([&] { return !game.ArrivingGondolas().empty(); }, 6.0f));
    Gondola& gondola = GondolaAt(0);
    // Set after the arrival on the first wheel, which would have sent these riders away.
    gondola.Passengers = 2;
    game.ActivateField(1, false);
    WatchArrivals(WheelOf(1));
    WatchExits();
    bool departed = false;
    bag.Add(
        WheelOf(1).OnDepartGondolaAsObservable().Subscribe([&](Gondola* g) { departed = g == &gondola; }));
    ASSERT_TRUE(RunUntil([&] { return departed; }, 2.0f)) << "it stood in the new wheel's window too";
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(gondola.Passengers, 2) << "a departure not seen arriving changes nothing";
    EXPECT_TRUE(game.ArrivingGondolas().empty());
    // The new wheel never reported this gondola's arrival, so its riders have to stay on for the
    // rest of the turn. A turn takes 10 s, and the limit leaves half a second to spare.
    ASSERT_TRUE(RunUntil([&] { return !arrivals.empty(); }, 10.5f)) << "one full turn later";
    EXPECT_EQ(arrivals[0].gondola, &gondola);
    EXPECT_EQ(exits, std::vector<int>{2});
}

TEST_F(GameTest, FaresAreCreditedOnceEachAndCountInTheProfitSpeedForOneTurnOfTheWheel) {
    Game& game = StartGame({.initialMoney = 300, .guestQueueLength = 0});
    WatchPayouts();
    // Counts fares where the leaving guests produce them, while payouts counts what the game
    // credits. Equal numbers show that none was lost or doubled between the two.
    int faresDue = 0;
    bag.Add(exitGuests->OnFareDueAsObservable().Subscribe([&](int64_t) { ++faresDue; }));
    // The fares count in the profit speed from the moment their riders get off.
    std::vector<std::pair<double, int64_t>> leaving;
    // Each rider pays 10, so three riders leaving together are recorded as 30.
    bag.Add(exitGuests->OnGuestsExitedAsObservable().Subscribe(
        [&](int riders) { leaving.emplace_back(clock().Now(), 10 * riders); }));
    engine::Text& speedText = *scene->FindObjectOfType<ProfitSpeedView>()->SpeedText();
    GondolaAt(0).Passengers = 3;
    ASSERT_TRUE(RunUntil([&] { return payouts.size() == 3; }, 7.0f));
    EXPECT_EQ(Money(), 330);
    EXPECT_EQ(game.Income(), 30);
    // 30 earned within a window of 10 s.
    EXPECT_FLOAT_EQ(game.ProfitSpeed(), 3.0f);
    RunFrames(1);
    EXPECT_EQ(speedText.GetText(), "$3/sec") << "the view follows in the next frame";
    EXPECT_FLOAT_EQ(game.IncomeWindowSeconds(), 10.0f) << "one turn at 36 degrees per second";
    const double lastPayout = payouts.back().first;
    int mismatches = 0;
    // One second longer than the window, so the speed is followed through its drop back to 0.
    while (clock().Now() < lastPayout + 11.0f) {
        RunFrames(1);
        int64_t recent = 0;
        // Works out the expected speed afresh in each frame. A fare exactly as old as the window
        // no longer counts.
        for (const auto& [t, amount] : leaving)
            if (t > clock().Now() - game.IncomeWindowSeconds()) recent += amount;
        const float expected = static_cast<float>(recent) / 10.0f;
        // Only the first mismatch is reported in full; the rest are just counted, so one error
        // does not flood the output.
        if (game.ProfitSpeed() != expected && mismatches++ == 0)
            ADD_FAILURE() << "at " << clock().Now() << ": " << game.ProfitSpeed() << " instead of "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(leaving.size(), 1u);
    EXPECT_EQ(game.ProfitSpeed(), 0.0f);
    EXPECT_EQ(speedText.GetText(), "$0/sec");
    EXPECT_EQ(payouts.size(), 3u);
    EXPECT_EQ(faresDue, 3);
    EXPECT_EQ(Money(), 330) << "no fare was credited twice";
}

TEST_F(GameTest, EveryRiderWhoBoardsIsPaidOnceAndTheLedgerBalances) {
    constexpr int64_t Initial = 800;
    Game& game = StartGame({.slots = {8, 4, 4}, .initialMoney = Initial});
    WatchPayouts();
    WatchBoardings();
    WatchExits();
    int64_t spent = 0;
    int boughtAfterAPayout = 0;
    // Adds up the prices as purchases are reported, so the ledger does not rely on the balance it
    // is meant to check.
    bag.Add(game.Events().purchase.AsObservable().Subscribe([&](const Purchase& p) {
        spent += p.price;
        if (!payouts.empty()) ++boughtAfterAPayout;
    }));
    int64_t paid = 0;
    // Sums all payouts again on each call and leaves the total in paid, which the checks at the
    // end use. It must hold after every frame, not only at the end.
    auto ledgerHolds = [&] {
        paid = 0;
        for (const auto& payout : payouts) paid += payout.second;
        return Initial + paid - spent == Money();
    };
    // Buys a gondola whenever it can for 40 s, then closes the lines for more than a full turn so
    // that everyone on board gets off and is paid.
    while (clock().Now() < 40.0f) {
        if (Buttons().AddButton()->Interactable()) Buttons().AddButton()->Click();
        RunFrames(1);
        ASSERT_TRUE(ledgerHolds()) << "at " << clock().Now();
    }
    for (int q = 0; q < 3; ++q) QueueOf(q).SetQueueCapacity(0);
    RunSeconds(12.0f);
    ASSERT_TRUE(ledgerHolds());
    // At least one purchase followed a payout, so the ledger was checked with money flowing both
    // ways.
    EXPECT_GE(boughtAfterAPayout, 1);
    int exited = 0;
    for (int count : exits) exited += count;
    EXPECT_GT(Boarded(), 0);
    // With the lines closed for 12 s, longer than a full turn, everyone who boarded has passed the
    // window and got off.
    EXPECT_EQ(exited, Boarded());
    EXPECT_EQ(static_cast<int>(payouts.size()), exited);
    EXPECT_EQ(paid, 10 * exited);
    EXPECT_EQ(game.Income(), paid);
    for (const auto& gondola : ActiveWheel().GetAllGondolas()) EXPECT_EQ(gondola->Passengers, 0);
}

TEST_F(GameTest, ProfitSpeedViewIsSetOnceToZeroInTheFirstFrameWithoutIncome) {
    StartGame({.guestQueueLength = 0});
    engine::Text& speedText = *scene->FindObjectOfType<ProfitSpeedView>()->SpeedText();
    EXPECT_EQ(speedText.GetText(), "$0/sec");
    // A marker text: if the view wrote its value again without a change, the marker would be
    // replaced.
    speedText.SetText("left alone");
    RunSeconds(3.0f);
    EXPECT_EQ(speedText.GetText(), "left alone");
}

TEST_F(GameTest, DestroyedControllerTurnsNothingAndTakesNoMoreFaresOrClicks) {
    Game& game = StartGame({.initialMoney = 300, .guestQueueLength = 0});
    WatchExits();
    int faresDue = 0;
    bag.Add(exitGuests->OnFareDueAsObservable().Subscribe([&](int64_t) { ++faresDue; }));
    GondolaAt(0).Passengers = 3;
    ASSERT_TRUE(RunUntil([&] { return !exits.empty(); }, 6.0f));
    // The controller has to be destroyed between the riders getting off and their fares falling
    // due; otherwise the test would not show who handles those fares.
    ASSERT_EQ(faresDue, 0) << "the fares are still to come";
    FerrisWheelContainer& wheel = WheelOf(0);
    engine::Button& add = *Buttons().AddButton();
    ASSERT_TRUE(add.Interactable());
    scene->Destroy(game.Object());
    RunFrames(1);
    const float angle = wheel.Wheel()->Angle();
    add.Click();
    RunSeconds(2.0f);
    // The leaving guests run on their own and still report their fares, though the controller is
    // gone.
    EXPECT_EQ(faresDue, 3) << "the riders still leave";
    EXPECT_EQ(wheel.GondolasCount(), 1) << "the click reached no purchase";
    EXPECT_EQ(wheel.Wheel()->Angle(), angle) << "nothing turns the wheel any more";
}
