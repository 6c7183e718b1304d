/*
 * Builds number and text tweens and returns them for further set-up. The number-to-text version
 * reuses TweenNumber with a callback that formats the integer, and both text versions then attach
 * the target and, if given, the isAlive check.
 */
#include "framework/utilities/CustomTweenExtensions.h"

#include <cmath>

#include "platform/tween/Tweens.h"

namespace KeldoGames {

using platform::Tween;
using platform::Tweens;

Tween CustomTweenExtensions::TweenNumber(int startValue, int endValue, float duration,
                                         std::function<void(int)> callback) {
    return Tweens::Virtual(static_cast<float>(startValue), static_cast<float>(endValue), duration,
                           [callback = std::move(callback)](float value) {
                               // Rounds to nearest, halves away from zero: a quarter of the way
                               // from 0 to 10 is 2.5 and reports 3.
                               if (callback) callback(static_cast<int>(std::lround(value)));
                           })
        .SetEase(platform::Ease::Linear);
}

Tween CustomTweenExtensions::TweenNumberText(TextTarget target, int startValue, int endValue, float duration) {
    Tween t = TweenNumber(startValue, endValue, duration, [set = std::move(target.setText)](int value) {
        if (set) set(std::to_string(value));
    });
    t.SetTarget(target.target);
    if (target.isAlive) t.SetLink(std::move(target.isAlive));
    return t;
}

Tween CustomTweenExtensions::TweenText(TextTarget target, std::string endValue, float duration, bool richTextEnabled,
                                       platform::ScrambleMode scrambleMode, std::string scrambleChars) {
    Tween t = Tweens::ToText(std::move(target.getText), std::move(target.setText), std::move(endValue), duration,
                             richTextEnabled, scrambleMode, std::move(scrambleChars));
    // Only the two text functions were moved out above, so target and isAlive are still intact
    // here.
    t.SetTarget(target.target);
    if (target.isAlive) t.SetLink(std::move(target.isAlive));
    return t;
}

}  // namespace KeldoGames
