/*
 * Update looks for a game each frame while it holds none, then subscribes to its cleared and
 * restored events. Each path that finds the park complete ends in Show, which fills the two labels
 * and asks the popup manager for the clear popup.
 */
#include "game/ParkCompleteView.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "framework/OrvoPopupManager.h"
#include "game/Game.h"
#include "util/NumberUtil.h"

void ParkCompleteView::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_timeText", _timeText, {.required = true});
    visitor.Reference("_incomeText", _incomeText, {.required = true});
}

void ParkCompleteView::Update() {
    if (_game) return;
    // Subscriptions to the previous game go before a new one is sought.
    _subscriptions.Clear();
    _game = Object().GetScene().FindObjectOfType<Game>();
    if (!_game) return;
    _subscriptions.Add(_game->Events().cleared.AsObservable().Subscribe([this](double t) { Show(t); }));
    // A saved park that was complete comes back complete, with its popup: whether the save is
    // restored before or after this view finds the game.
    _subscriptions.Add(_game->Events().restored.AsObservable().Subscribe([this](const ParkState&) {
        if (_game->IsCleared()) Show(_game->ClearedAt());
    }));
    // Catches a game that was already complete when this view found it.
    if (_game->IsCleared()) Show(_game->ClearedAt());
}

std::string ParkCompleteView::FormatDuration(double seconds) {
    // Rounding comes before the split, so 59.6 gives 1:00 and not 0:60; negative input gives 0:00.
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void ParkCompleteView::Show(double clearedAt) {
    _timeText->SetText("Time " + FormatDuration(clearedAt - _game->StartedAt()));
    _incomeText->SetText("Income $" + NumberUtil::Shorten(static_cast<double>(_game->ProfitSpeed())) +
                         "/sec");
    if (OrvoPopupManager* popups = OrvoPopupManager::I(*this)) popups->ShowClearPopup();
}
