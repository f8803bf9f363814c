#pragma once

#include <memory>

namespace engine {

class Tween;

// A checked hold on a tween: it never keeps the tween alive, and once the tween has ended or its
// system is gone, IsActive is false and Kill does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& tween);  // implicit, so a Tweens:: result can be stored as it is

    bool IsActive() const;
    void Kill(bool complete = false);
    void Reset() { _tween.reset(); }

private:
    std::weak_ptr<Tween> _tween;
};

}  // namespace engine
