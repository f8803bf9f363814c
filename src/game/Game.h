#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "game/GameEvents.h"
#include "game/InGameModel.h"
#include "game/IncomeMeter.h"

class ControlButtonsView;
class ExitGuestsController;
class Field;
class Gondola;
class GuestQueue;
class MoneyCountView;
class ProfitSpeedView;

// The one in-game controller. It owns the economy, turns the active wheel by the phase all wheels
// share, deals the seats of the gondolas standing in the boarding window to the open queues,
// unloads arriving gondolas, credits the fares, runs the tap-to-boost and the purchases of the
// upgrade table's kinds.
class Game : public engine::Component {
public:
    bool IsBoosting() const;
    // Starts a boost as a tap does.
    void Boost();
    // Dollars per second over the last turn of the active wheel at its own speed: every gondola
    // passes the exit once in that time, so the reading holds between arrivals instead of falling
    // back to $0, and a boost shows as the extra turns it packs into the window.
    float ProfitSpeed();
    float IncomeWindowSeconds() const;
    // The last field is active and its wheel is full: the park is complete.
    bool IsParkComplete() const;
    bool IsCleared() const { return _clearedAt.has_value(); }
    // This game started from a saved park, not a new one.
    bool IsRestored() const { return _restored; }
    // Game time at which the park was completed, -1 until then; a restored park may have been
    // completed before this run's clock began, at a negative time.
    double ClearedAt() const { return _clearedAt.value_or(-1.0); }
    // Game time at which this game started: the clock runs on across restarts.
    double StartedAt() const { return _startedAt; }
    // Dollars per second the active wheel earns once it runs steadily, without boosts: its seats per
    // second or the open queues' guests per second, whichever is fewer, at the fare.
    double SteadyIncome() const;
    // Earnings while away, collected: credited at once, beside the fares.
    void CreditAwayEarnings(int64_t amount);
    Field* ActivateField(int index, bool withEffect);
    void AddEarner(bool withEffect);

    bool AddIsMaxLevel() const;
    bool MergeIsMaxLevel() const { return false; }
    bool ExpandIsMaxLevel() const;
    // The kind's upgrade can go no further, by its rule in the upgrade table.
    bool IsMaxLevel(PurchaseKind kind) const;
    // The player can afford the upgrade and it is possible: its button is enabled, and a purchase
    // requires it.
    bool CanPurchase(PurchaseKind kind) const;

    InGameModel& Model() { return *_model; }
    const InGameModel& Model() const { return *_model; }
    GameEvents& Events() { return _events; }
    Field* ActiveField() const { return _activeField.Get(); }
    int ActiveFieldIndex() const;
    const std::vector<engine::Ref<Field>>& Fields() const { return _fieldsByLevel; }
    const std::vector<engine::Ref<GuestQueue>>& GuestQueues() const { return _guestQueues; }
    ControlButtonsView* ButtonsView() const { return _controlButtonsView.Get(); }
    // The shared wheel phase in turns, in [0, 1).
    double CurrentCycleOffset() const { return _currentCycleOffset; }
    double LastClickedTime() const { return _lastClickedTime; }
    // Gondolas that arrived in the active wheel's window and have not departed, in arrival order.
    std::vector<Gondola*> ArrivingGondolas() const;
    int64_t Income() const { return _income.Total(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // Rebuilds a saved park through the purchases' own steps, in place of a new park's first field
    // and first gondola; guests, the wheel's phase and effects start afresh.
    void RestorePark(const ParkState& park);
    void Bind();
    void BindWheelStreams();
    void BindPurchases();
    void PhysicsStep();
    void OnArrive(int fieldIndex, Gondola& gondola);
    void OnDepart(int fieldIndex, Gondola& gondola);
    void FrameStep();
    void BoardingStep();
    void OpenQueues(int expandLevel);
    void RefreshPriceLabels();
    void ShowProfitSpeed();
    void RefreshButtonStates();
    void CreditFare(int64_t amount);
    void CheckParkComplete();
    void Buy(PurchaseKind kind, int price, bool roomWhileFree);
    void Purchase(PurchaseKind kind);

    engine::Ref<MoneyCountView> _moneyCountView;
    engine::Ref<ProfitSpeedView> _profitSpeedView;
    engine::Ref<ControlButtonsView> _controlButtonsView;
    std::vector<engine::Ref<Field>> _fieldsByLevel;
    std::vector<engine::Ref<GuestQueue>> _guestQueues;
    engine::Ref<ExitGuestsController> _exitGuestsController;
    int64_t _initialMoney = 0;

    std::unique_ptr<InGameModel> _model;
    engine::Ref<Field> _activeField;
    // Turns, wrapped into [0, 1): a wheel needs only the fraction, and a sum that grew for ever would
    // lose the step's share of it until the wheel stopped.
    double _currentCycleOffset = 0.0;
    double _lastClickedTime = -100.0;  // frame clock; the start value keeps the boost off at launch
    std::vector<engine::Ref<Gondola>> _arrivingGondolas;  // a set by identity, in arrival order

    engine::SubscriptionBag _bag;
    engine::EventStream<engine::Unit> _moneyLabelTicks;  // one per frame, from the frame step
    GameEvents _events;
    IncomeMeter _income;
    // The fares of the riders who got off, at the moment they did: a gondola's riders leave spread over
    // the exit duration, and a turn's sliding window over their payouts would rise and dip between arrivals.
    IncomeMeter _faresLeaving;
    double _startedAt = 0.0;
    std::optional<double> _clearedAt;
    bool _restored = false;
    bool _speedShown = false;
    float _lastShownSpeed = 0.0f;
    bool _buttonStatesShown = false;
    std::array<bool, PurchaseKindCount> _lastButtonStates{};  // by kind, as passed to the view last
};
