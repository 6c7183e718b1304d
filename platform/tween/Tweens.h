#pragma once

#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace platform {

// The tween runtime for game code: every call goes to TweenManager::Current(),
// the one the engine owns. With no current manager nothing is made (empty
// handles) and nothing happens.
class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                    float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                    float duration);
    static Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue,
                    float duration);
    static Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat endValue,
                    float duration);

    // Colours blend per channel, alpha included.
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    static Tween ToText(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                        std::string endValue, float duration, bool richTextEnabled = true,
                        ScrambleMode scrambleMode = ScrambleMode::None, std::string scrambleChars = {});
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween DelayedCall(float delaySeconds, std::function<void()> callback, bool ignoreTimeScale = true);
    static platform::Sequence Sequence();

    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static bool IsTweening(const void* target);
    static void KillAll(bool complete = false);

    // Advances the tweens set to UpdateType::Manual.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
};

}  // namespace platform
