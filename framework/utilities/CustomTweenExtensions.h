#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

namespace KeldoGames {

// Anything that shows a text: GetText() and SetText(text).
template <class T>
concept TextComponent = requires(T& t, const std::string& s) {
    { t.GetText() } -> std::convertible_to<std::string>;
    t.SetText(s);
};

// Value animations that count a number up or type a text, run by the current
// tween manager. Their tweens have the text component as target, so killing
// or completing the component's tweens reaches them; a tween of a scene
// component stops by itself once the component is destroyed.
class CustomTweenExtensions {
public:
    // How a tween reads and writes a text, and what it belongs to.
    struct TextTarget {
        std::function<std::string()> getText;
        std::function<void(const std::string&)> setText;
        const void* target = nullptr;
        std::function<bool()> isAlive;  // empty: alive as long as the tween

        template <TextComponent T>
        static TextTarget Of(T& component);
    };

    // An integer from startValue to endValue over `duration`, linear; the
    // callback gets the current integer (nearest) at every step, the last one
    // being endValue.
    static platform::Tween TweenNumber(int startValue, int endValue, float duration, std::function<void(int)> callback);

    // TweenNumber writing the integer in plain decimal digits into the text.
    static platform::Tween TweenNumberText(TextTarget target, int startValue, int endValue, float duration);
    template <TextComponent T>
    static platform::Tween TweenNumberText(T& target, int startValue, int endValue, float duration) {
        return TweenNumberText(TextTarget::Of(target), startValue, endValue, duration);
    }

    // Types endValue into the text, from its current text, over `duration`:
    // characters appear one after another; with rich text, tags stay whole;
    // with scrambling, the not yet revealed characters are random ones.
    static platform::Tween TweenText(TextTarget target, std::string endValue, float duration,
                                     bool richTextEnabled = true,
                                     platform::ScrambleMode scrambleMode = platform::ScrambleMode::None,
                                     std::string scrambleChars = {});
    template <TextComponent T>
    static platform::Tween TweenText(T& target, std::string endValue, float duration, bool richTextEnabled = true,
                                     platform::ScrambleMode scrambleMode = platform::ScrambleMode::None,
                                     std::string scrambleChars = {}) {
        return TweenText(TextTarget::Of(target), std::move(endValue), duration, richTextEnabled, scrambleMode,
                         std::move(scrambleChars));
    }
};

template <TextComponent T>
CustomTweenExtensions::TextTarget CustomTweenExtensions::TextTarget::Of(T& component) {
    TextTarget t;
    t.target = &component;
    if constexpr (std::is_base_of_v<platform::Object, T>) {
        // A scene component: reached only while it lives.
        platform::Ref<T> ref(component);
        t.getText = [ref] {
            T* c = ref.Get();
            return c ? std::string(c->GetText()) : std::string();
        };
        t.setText = [ref](const std::string& text) {
            if (T* c = ref.Get()) c->SetText(text);
        };
        t.isAlive = [ref] { return static_cast<bool>(ref); };
    } else {
        T* c = &component;
        t.getText = [c] { return std::string(c->GetText()); };
        t.setText = [c](const std::string& text) { c->SetText(text); };
    }
    return t;
}

}  // namespace KeldoGames
