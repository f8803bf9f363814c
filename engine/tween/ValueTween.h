#pragma once

#include <functional>

#include "engine/tween/Interpolate.h"
#include "engine/tween/Tween.h"

namespace engine {

// Animates a value read and written through a getter and a setter, from the value it finds when
// its delay is over (or a From value) to an end value. Getter and setter are called only while
// the tween's target and bound object live, so they may hold plain pointers to those.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter get, Setter set, T end, float duration)
        : _get(std::move(get)), _set(std::move(set)), _end(end) {
        SetDuration(duration);
    }

    // Starts from `start` and shows it at once, even while the start delay runs.
    ValueTween& From(T start) {
        _start = start;
        _hasFrom = true;
        if (TargetsAlive()) _set(start);
        return *this;
    }

    T StartValue() const { return _start; }
    T EndValue() const { return _end; }

protected:
    void Begin() override {
        if (!_hasFrom) _start = _get();
    }
    void PlayTo(float elapsed) override {
        if (elapsed >= Duration()) {
            _set(_end);
            return;
        }
        _set(Interpolate(_start, _end, Evaluate(GetEase(), elapsed / Duration())));
    }

private:
    Getter _get;
    Setter _set;
    T _start{};
    T _end;
    bool _hasFrom = false;
};

}  // namespace engine
