#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"
#include "engine/core/HookStreams.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/rx/CombineLatest.h"
#include "engine/rx/DebounceFrame.h"
#include "field/Field.h"
#include "game/ControlButtonsView.h"
#include "game/MoneyCountView.h"
#include "game/Parameters.h"
#include "game/ParkToRestore.h"
#include "game/ProfitSpeedView.h"
#include "game/UpgradeTable.h"
#include "guests/ExitGuestsController.h"
#include "guests/GuestQueue.h"
#include "util/SaturatingMath.h"
#include "wheel/FerrisWheelContainer.h"
#include "wheel/Gondola.h"

void Game::Reflect(engine::FieldVisitor& v) {
    v.Reference("_moneyCountView", _moneyCountView, {.required = true});
    v.Reference("_profitSpeedView", _profitSpeedView, {.required = true});
    v.Reference("_controlButtonsView", _controlButtonsView, {.required = true});
    // At least one field is required, as ActivateField clamps its index into this list and an
    // empty one has no valid index.
    v.ReferenceList("_fieldsByLevel", _fieldsByLevel, {.min = 1, .required = true});
    v.ReferenceList("_guestQueues", _guestQueues, {.required = true});
    v.Reference("_exitGuestsController", _exitGuestsController, {.required = true});
    v.Field("_initialMoney", _initialMoney, {.unit = "$"});
    Parameters::RequireIn(v, *this);
}

void Game::Awake() {
    // Bind subscribes to the model's values, so the model has to exist before Start.
    _model = std::make_unique<InGameModel>();
    _model->Money().SetValue(_initialMoney);
}

void Game::Start() {
    _startedAt = GetWorld().GetTime().FrameTime();
    std::optional<ParkState> saved = std::move(GetWorld().Registry<ParkToRestore>().park);
    GetWorld().Registry<ParkToRestore>().park.reset();
    if (saved) {
        RestorePark(*saved);
    } else {
        ActivateField(0, false);
        AddEarner(false);
    }
    Bind();
    if (saved) _events.restored.Publish(*saved);
}

void Game::RestorePark(const ParkState& park) {
    _restored = true;
    // In whole ticks, so the restored clock reads on exactly as it would have.
    const int64_t startTicks = GetWorld().GetTime().FrameTicks() - engine::Time::TicksOf(park.playedSeconds);
    _startedAt = engine::Time::Seconds(startTicks);
    if (park.clearedAt)
        _clearedAt = engine::Time::Seconds(startTicks + engine::Time::TicksOf(*park.clearedAt));
    ActivateField(park.activeField, false);
    for (const ParkState::GondolaState& gondola : park.gondolas)
        _activeField->FerrisWheel()->AddGondola(gondola.color, false);
    for (const ParkState::UpgradeLevel& level : park.levels)
        for (const Upgrade& upgrade : UpgradeTable::Kinds())
            if (upgrade.name == level.kind) _model->Level(upgrade.kind).SetValue(level.level);
    _model->Money().SetValue(park.money);
}

double Game::SteadyIncome() const {
    const Parameters& parameters = *Parameters::I(*this);
    const FerrisWheelContainer& wheel = *_activeField->FerrisWheel();
    const double seats = static_cast<double>(wheel.GondolasCount()) * parameters._gondolaCapacity *
                         std::abs(wheel.RotationSpeed()) / 360.0;
    int openQueues = 0;
    for (const auto& queue : _guestQueues)
        if (queue && queue->Capacity() > 0) ++openQueues;
    const double guests = parameters._guestGenerationInterval > 0.0f
                              ? openQueues / static_cast<double>(parameters._guestGenerationInterval)
                              : seats;
    return std::min(seats, guests) * parameters._profitPerGuest;
}

void Game::CreditAwayEarnings(int64_t amount) {
    _model->Money().SetValue(SaturatingMath::Add(_model->Money().Value(), amount));
    _events.awayCredit.Publish({amount, _model->Money().Value()});
}

void Game::OnDestroy() {
    _bag.Dispose();
    if (_model) _model->Dispose();
}

// The press is stamped on the frame clock. Inside a physics step Now() is the step clock, which falls
// behind the frame clock for good after every frame longer than the catch-up limit, so the end of the
// boost is read on the frame clock there too.
void Game::Boost() {
    // A press during a boost restarts the duration and does not add to it: with 3 s, presses at 10
    // and 12 end the boost at 15.
    _lastClickedTime = GetWorld().GetTime().FrameTime();
    _events.boost.Publish(engine::Unit{});
}

bool Game::IsBoosting() const {
    return GetWorld().GetTime().FrameTime() < _lastClickedTime + Parameters::I(*this)->_boostDuration;
}

// Measures income over one full turn, so the rate covers each gondola's fare once: 30 degrees per
// second give 12 s, capped at MaxWindowSeconds. The sign of the speed is dropped, and a wheel at
// rest falls back to 10 s, which also avoids dividing by zero.
float Game::IncomeWindowSeconds() const {
    constexpr float WithoutTurning = 10.0f;
    const float speed = _activeField ? std::abs(_activeField->FerrisWheel()->RotationSpeed()) : 0.0f;
    return speed > 0.0f ? std::min(360.0f / speed, static_cast<float>(IncomeMeter::MaxWindowSeconds))
                        : WithoutTurning;
}

float Game::ProfitSpeed() {
    return _faresLeaving.Rate(GetWorld().GetTime().Now(), IncomeWindowSeconds());
}

bool Game::IsParkComplete() const {
    return _activeField && ExpandIsMaxLevel() && AddIsMaxLevel();
}

void Game::CheckParkComplete() {
    if (_clearedAt || !IsParkComplete()) return;
    _clearedAt = GetWorld().GetTime().FrameTime();
    _events.cleared.Publish(*_clearedAt);
}

// Gives -1 when no entry of the list is the active field.
int Game::ActiveFieldIndex() const {
    for (size_t i = 0; i < _fieldsByLevel.size(); ++i)
        if (_fieldsByLevel[i] == _activeField) return static_cast<int>(i);
    return -1;
}

std::vector<Gondola*> Game::ArrivingGondolas() const {
    std::vector<Gondola*> gondolas;
    // Gondolas that went away since the last boarding step are still listed as empty references,
    // so they are skipped.
    for (const auto& gondola : _arrivingGondolas)
        if (gondola) gondolas.push_back(gondola.Get());
    return gondolas;
}

// Subscriptions in the order they are made: the physics step, the wheels' arrival and departure
// streams, the frame step, the presses, the queue opening, the money label, the prices, the
// purchases, the fares.
void Game::Bind() {
    _bag.Add(engine::OnFixedUpdateAsObservable(*this).Subscribe([this](engine::Unit) { PhysicsStep(); }));
    BindWheelStreams();
    _bag.Add(engine::OnUpdateAsObservable(*this).Subscribe([this](engine::Unit) { FrameStep(); }));
    // A press anywhere, on the buttons too, restarts the boost. Presses are announced at the start
    // of the frame, so the boost turns the wheel from the press's own frame on; the click itself
    // reaches its button after the frame work. The press of the frame the game starts in was
    // announced before it listened.
    _bag.Add(
        GetWorld().GetInput().OnPointerPressedAsObservable().Subscribe([this](engine::Unit) { Boost(); }));
    if (GetWorld().GetInput().PointerPressedThisFrame()) Boost();
    _bag.Add(_model->ExpandLevel().Subscribe([this](int level) { OpenQueues(level); }));
    _moneyCountView->SetCount(_model->Money().Value());
    // The label takes the money once it has held for a frame; the ticks come from the frame step.
    _bag.Add(engine::DebounceFrame(_model->Money(), _moneyLabelTicks).Subscribe([this](int64_t money) {
        _moneyCountView->SetCount(money);
    }));
    std::vector<engine::Observable<int>> levels;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        levels.push_back(_model->Level(upgrade.kind).AsObservable());
    _bag.Add(
        engine::CombineLatest(std::move(levels)).Subscribe([this](const auto&) { RefreshPriceLabels(); }));
    BindPurchases();
    _bag.Add(
        _exitGuestsController->OnFareDueAsObservable().Subscribe([this](int64_t fare) { CreditFare(fare); }));
    _bag.Add(_exitGuestsController->OnGuestsExitedAsObservable().Subscribe([this](int riders) {
        const int64_t fares = SaturatingMath::Multiply(Parameters::I(*this)->_profitPerGuest, riders);
        _faresLeaving.Add(GetWorld().GetTime().Now(), fares);
    }));
}

// The controller's work in a frame, all of it and in this order. The wheels publish arrivals and
// departures in their own frame work, before or after this; a press's boost came at the start of the
// frame; fares (tasks) and clicks change the money later in the frame, so the HUD here shows what the
// frame before left. No step reads what an earlier one wrote: the order shows in what they publish,
// which a seeded run's trace writes as the frame's boardings, then the park's completion.
void Game::FrameStep() {
    // Seats first, for the gondolas standing in the window now: the controller's only random draws.
    BoardingStep();
    // The HUD: the money label, the profit per second and the button states, set before this frame's
    // clicks are delivered, so a click finds its button as the money stands.
    _moneyLabelTicks.Publish(engine::Unit{});
    ShowProfitSpeed();
    RefreshButtonStates();
    // Last: a purchase clicked in the frame before may have filled the last wheel.
    CheckParkComplete();
}

void Game::ShowProfitSpeed() {
    const float speed = ProfitSpeed();
    if (_speedShown && speed == _lastShownSpeed) return;
    _speedShown = true;
    _lastShownSpeed = speed;
    _profitSpeedView->SetSpeed(speed);
}

void Game::BindWheelStreams() {
    // The wheels of inactive fields are bound too, so an expansion needs no new subscriptions; the
    // captured index tells the handlers which field an event came from.
    for (size_t i = 0; i < _fieldsByLevel.size(); ++i) {
        FerrisWheelContainer* wheel = _fieldsByLevel[i]->FerrisWheel();
        int index = static_cast<int>(i);
        _bag.Add(wheel->OnArriveGondolaAsObservable().Subscribe(
            [this, index](Gondola* g) { OnArrive(index, *g); }));
        _bag.Add(wheel->OnDepartGondolaAsObservable().Subscribe(
            [this, index](Gondola* g) { OnDepart(index, *g); }));
    }
}

void Game::BindPurchases() {
    ControlButtonsView& view = *_controlButtonsView;
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        _bag.Add(view.OnClickAsObservable(upgrade.kind).Subscribe([this, kind = upgrade.kind](engine::Unit) {
            Purchase(kind);
        }));
    // A refused press boosts like any other; the button answers it with what stands in the way.
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        _bag.Add(view.OnRefusedPressAsObservable(upgrade.kind)
                     .Subscribe([this, kind = upgrade.kind](engine::Unit) {
                         _events.refused.Publish(kind);
                         _controlButtonsView->ShowRefused(kind, UpgradeTable::RefusedHint(*this, kind));
                     }));
}

namespace {
double WrappedTurns(double turns) {
    turns -= std::floor(turns);
    return turns < 1.0 ? turns : 0.0;  // a tiny negative value rounds up to 1
}
}  // namespace

void Game::PhysicsStep() {
    double dt = engine::Time::FixedDeltaTime;
    if (IsBoosting()) dt *= Parameters::I(*this)->_boostMultiplier;
    FerrisWheelContainer& wheel = *_activeField->FerrisWheel();
    // The offset counts turns: 36 degrees per second over 0.02 s adds 0.002, or 0.006 under a
    // boost of 3. The wheel is then set to the resulting absolute angle, so the offset stays the
    // one source of its position.
    _currentCycleOffset = WrappedTurns(_currentCycleOffset + wheel.RotationSpeed() / 360.0 * dt);
    wheel.MoveRotation(static_cast<float>(_currentCycleOffset * 360.0), true);
}

namespace {
// The gondola's index in the wheel's list, or -1 when the wheel does not hold it.
int SlotOf(const Field& field, const Gondola& gondola) {
    const auto& gondolas = field.FerrisWheel()->GetAllGondolas();
    for (size_t i = 0; i < gondolas.size(); ++i)
        if (gondolas[i].Get() == &gondola) return static_cast<int>(i);
    return -1;
}
}  // namespace

void Game::OnArrive(int fieldIndex, Gondola& gondola) {
    // Published before the passengers are reset below, so the event carries the number of riders
    // arriving.
    _events.arrive.Publish(
        {fieldIndex, gondola.TraceId(), SlotOf(*_fieldsByLevel[fieldIndex], gondola), gondola.Passengers});
    if (gondola.Passengers > 0) _events.exit.Publish(gondola.Passengers);
    _exitGuestsController->ExitGondola(gondola.Passengers);
    gondola.Passengers = 0;
    engine::Ref<Gondola> ref(&gondola);
    // A gondola listed twice would have its free seats counted twice in BoardingStep.
    if (std::find(_arrivingGondolas.begin(), _arrivingGondolas.end(), ref) == _arrivingGondolas.end())
        _arrivingGondolas.push_back(ref);
}

void Game::OnDepart(int fieldIndex, Gondola& gondola) {
    _events.depart.Publish(
        {fieldIndex, gondola.TraceId(), SlotOf(*_fieldsByLevel[fieldIndex], gondola), gondola.Passengers});
    // Once off the list, the gondola is offered no more seats by BoardingStep.
    std::erase(_arrivingGondolas, engine::Ref<Gondola>(&gondola));
}

// Deals every free seat to a random open queue, asks each queue for that many guests, then fills
// the gondolas in order of arrival with those who came. With capacity 4 and gondolas holding 1 and
// 4, three seats are dealt, perhaps 2 and 1 to two queues. If each can send only one guest, two
// board and the last seat is dealt afresh next frame.
void Game::BoardingStep() {
    const int capacity = Parameters::I(*this)->_gondolaCapacity;
    // A gondola merged away while it stood in the window has left its arm: riders put on it now
    // would vanish with it, so it is offered no seats.
    std::erase_if(_arrivingGondolas, [](const engine::Ref<Gondola>& g) { return !g; });
    std::vector<Gondola*> open;
    int64_t seats = 0;
    for (const auto& ref : _arrivingGondolas) {
        Gondola* gondola = ref.Get();
        if (gondola->Arm && gondola->Passengers < capacity) {
            open.push_back(gondola);
            seats += capacity - gondola->Passengers;
        }
    }
    std::vector<GuestQueue*> queues;
    for (const auto& queue : _guestQueues)
        if (queue && queue->Capacity() > 0) queues.push_back(queue.Get());
    // Without an open queue there is no valid index to draw for a seat.
    if (queues.empty()) return;
    std::vector<int> dealt(queues.size(), 0);
    for (int64_t seat = 0; seat < seats; ++seat)
        ++dealt[GetWorld().GetRandom().Range(0, static_cast<int>(queues.size()))];
    int boarded = 0;
    for (size_t k = 0; k < queues.size(); ++k) boarded += queues[k]->PutGuestsOnGondolaIfExist(dealt[k]);
    for (Gondola* gondola : open) {
        // Fewer guests may have come than there are seats, so earlier gondolas fill first and the
        // loop ends when nobody is left.
        int take = std::min(capacity - gondola->Passengers, boarded);
        if (take <= 0) break;
        gondola->Passengers += take;
        boarded -= take;
        _events.board.Publish({gondola->TraceId(), take});
    }
}

void Game::OpenQueues(int expandLevel) {
    // Queue i opens at expansion level i: at level 1, queues 0 and 1 get the full length and the
    // rest get 0, which keeps them out of the dealing in BoardingStep.
    for (size_t i = 0; i < _guestQueues.size(); ++i)
        _guestQueues[i]->SetQueueCapacity(
            static_cast<int>(i) <= expandLevel ? Parameters::I(*this)->_guestQueueLength : 0);
}

Field* Game::ActivateField(int index, bool withEffect) {
    Field* previous = _activeField.Get();
    // Switches every field off first, so exactly one is active afterwards whichever was before.
    for (const auto& field : _fieldsByLevel) field->Object().SetActive(false);
    index = std::clamp(index, 0, static_cast<int>(_fieldsByLevel.size()) - 1);
    _activeField = _fieldsByLevel[index];
    Field& field = *_activeField;
    field.Object().SetActive(true);
    field.InitializeIfNotYet();
    if (withEffect) field.PlayActivationEffect();
    // The new wheel takes over the current angle before gondolas are connected, so the rotation
    // carries on across the change of field.
    field.FerrisWheel()->MoveRotation(static_cast<float>(_currentCycleOffset * 360.0), false);
    if (previous && previous != &field) {
        // A copy, so the loop does not depend on what connecting does to the old wheel's list.
        std::vector<engine::Ref<Gondola>> moving = previous->FerrisWheel()->GetAllGondolas();
        for (const auto& gondola : moving)
            if (gondola) field.FerrisWheel()->ConnectGondola(gondola.Get(), false);
    }
    // These entries stood at the previous wheel; arrive events from the new one fill the list
    // again.
    _arrivingGondolas.clear();
    _events.field.Publish(index);
    return &field;
}

void Game::AddEarner(bool withEffect) {
    _activeField->FerrisWheel()->AddGondola(withEffect);
}

bool Game::AddIsMaxLevel() const {
    const FerrisWheelContainer& wheel = *_activeField->FerrisWheel();
    return wheel.GondolasCount() >= wheel.MaxGondolaCount();
}

bool Game::ExpandIsMaxLevel() const {
    // Levels count from 0, so with three fields level 2 is the last.
    return _model->ExpandLevel().Value() >= static_cast<int>(_fieldsByLevel.size()) - 1;
}

bool Game::IsMaxLevel(PurchaseKind kind) const {
    return UpgradeTable::Of(kind).isMaxLevel(*this);
}

// A level at the top of its counter (a restored save may hold one) has no level after it to buy.
bool Game::CanPurchase(PurchaseKind kind) const {
    const Upgrade& upgrade = UpgradeTable::Of(kind);
    return !upgrade.isMaxLevel(*this) && upgrade.isPossible(*this) &&
           _model->Level(kind).Value() < std::numeric_limits<int>::max() &&
           _model->Money().Value() >= _model->RequiredMoney(kind).Value();
}

// In the table's order: Add, Merge, Expand. The badges go with them: the gondola count and the
// active field change only inside purchases, before their level rises.
void Game::RefreshPriceLabels() {
    ControlButtonsView& view = *_controlButtonsView;
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        view.SetRequiredMoney(upgrade.kind, _model->RequiredMoney(upgrade.kind).Value(),
                              IsMaxLevel(upgrade.kind));
        view.SetEffect(upgrade.kind, upgrade.effect(*this));
    }
}

// All are evaluated first, in the table's order, then each goes to the view only when it changed.
void Game::RefreshButtonStates() {
    std::array<bool, PurchaseKindCount> now{};
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        now[static_cast<size_t>(upgrade.kind)] = CanPurchase(upgrade.kind);
    ControlButtonsView& view = *_controlButtonsView;
    for (const Upgrade& upgrade : UpgradeTable::Kinds()) {
        const size_t i = static_cast<size_t>(upgrade.kind);
        if (!_buttonStatesShown || now[i] != _lastButtonStates[i]) view.SetCan(upgrade.kind, now[i]);
    }
    _buttonStatesShown = true;
    _lastButtonStates = now;
}

// Money saturates at the ends of int64_t: a park at the top stays there instead of wrapping into debt.
void Game::CreditFare(int64_t amount) {
    _model->Money().SetValue(SaturatingMath::Add(_model->Money().Value(), amount));
    // Stamped with Now(), the same clock ProfitSpeed passes to the meter, so fares and window are
    // measured alike.
    _income.Add(GetWorld().GetTime().Now(), amount);
    _events.payout.Publish({amount, _model->Money().Value()});
}

void Game::Buy(PurchaseKind kind, int price, bool roomWhileFree) {
    _model->Money().SetValue(SaturatingMath::Subtract(_model->Money().Value(), price));
    _events.purchase.Publish({kind, price, _model->Money().Value(), roomWhileFree});
}

// The upgrade first, then the price of the level before the purchase, then the level.
void Game::Purchase(PurchaseKind kind) {
    const Upgrade& upgrade = UpgradeTable::Of(kind);
    FERRIS_ASSERT(CanPurchase(kind),
                  (std::string(upgrade.label) + " was bought while its button is disabled").c_str());
    const bool roomWhileFree = upgrade.makesRoomFor && !IsMaxLevel(*upgrade.makesRoomFor);
    upgrade.apply(*this);
    const int price = _model->RequiredMoney(kind).Value();
    Buy(kind, price, roomWhileFree);
    _model->Level(kind).SetValue(_model->Level(kind).Value() + 1);
    _events.purchased.Publish({kind, price, _model->Money().Value(), roomWhileFree});
}
