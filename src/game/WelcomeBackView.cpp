/*
 * Gathers away earnings into one pending offer, shows it in a popup and pays it out on a click.
 * Offer may be called repeatedly before Collect, which empties the offer and hides the popup.
 */
#include "game/WelcomeBackView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/MoneyCountView.h"
#include "util/NumberUtil.h"
#include "util/SaturatingMath.h"

void WelcomeBackView::Reflect(engine::FieldVisitor& v) {
    v.Reference("_game", _game, {.required = true});
    v.Reference("_popup", _popup, {.required = true});
    v.Reference("_awayText", _awayText, {.required = true});
    v.Reference("_amountText", _amountText, {.required = true});
    v.Reference("_collectButton", _collectButton, {.required = true});
    // Optional, unlike the references above: without it the money is still credited, only without
    // the count-up.
    v.Reference("_moneyCountView", _moneyCountView);
    v.Field("_earningsFactor", _tuning.earningsFactor, {.min = 0.0, .max = 100.0, .unit = "x"});
    v.Field("_awayCapSeconds", _tuning.capSeconds, {.min = 0.0, .unit = "s"});
    v.Field("_shortestAbsenceSeconds", _tuning.shortestSeconds, {.min = 0.0, .unit = "s"});
}

void WelcomeBackView::Start() {
    _subscriptions.Add(_collectButton->OnClickAsObservable().Subscribe([this](engine::Unit) { Collect(); }));
}

bool WelcomeBackView::IsShown() const {
    return _popup && _popup->IsActiveInHierarchy();
}

void WelcomeBackView::Offer(int64_t amount, double awaySeconds) {
    if (amount <= 0) return;
    // Offers add up: 100 for 60 s, then 50 for 30 s, show as 150 for 90 s. The sum saturates
    // instead of overflowing.
    _offered = SaturatingMath::Add(_offered, amount);
    _awaySeconds += awaySeconds;
    _awayText->SetText("You were away " + AwayEarnings::FormatDuration(_awaySeconds));
    _amountText->SetText("+$" + NumberUtil::Shorten(static_cast<double>(_offered)));
    _popup->SetActive(true);
}

void WelcomeBackView::Collect() {
    // Taken and cleared before the payout, so a second click finds 0 and credits nothing.
    const int64_t amount = _offered;
    _offered = 0;
    _awaySeconds = 0.0;
    _popup->SetActive(false);
    if (amount <= 0 || !_game) return;
    // The label needs the balance from before the credit as its starting point, so this has to
    // precede CreditAwayEarnings.
    if (MoneyCountView* label = _moneyCountView.Get())
        label->CountUpFrom(_game->Model().Money().Value(), CountUpSeconds);
    _game->CreditAwayEarnings(amount);
}
