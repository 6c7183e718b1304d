#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace KeldoGames {

// A bar that shows a fraction between 0 and 1. Holders keep a reference of
// this type; the scene decides which kind of bar stands behind it.
class AbstractProgressBar : public platform::Component {
public:
    // Moves to `value` with animation.
    virtual void SetValue(float value) = 0;
    // Jumps to `value`.
    virtual void SetValueImmediately(float value) = 0;
    // The last value set, within 0..1.
    virtual float GetValue() const = 0;
    // Makes the bar visible; returns the running show animation, or an empty handle.
    virtual platform::TweenHandle Show() = 0;
    // Makes the bar invisible (at once with `withoutAnimation`); returns the
    // running hide animation, or an empty handle.
    virtual platform::TweenHandle Hide(bool withoutAnimation) = 0;
    // Jumps to 0.
    virtual void Reset() = 0;
};

}  // namespace KeldoGames
