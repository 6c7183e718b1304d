#pragma once
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"

namespace platform {
class TextMesh;
}

// A short-lived "+N" in the world: it rises while it fades to 70 % and then
// vanishes. At most MaxInstances live at once; a flyer made beyond that is
// dropped at creation without ever showing.
class TextFlyer : public platform::Component {
public:
    static constexpr int MaxInstances = 6;

    struct Settings {
        platform::TextMesh* textField = nullptr;
        float goUpSize = 1.5f;           // world units
        float animationDuration = 0.8f;  // seconds
    };
    void Configure(const Settings& settings);

    // Called right after the flyer is created.
    void Init(const std::string& text);

    // The flyers alive now (dropped ones never count).
    static int LiveCount();

    // Where a flyer's text lies on the main camera's screen, pixels: flyers
    // raised together are lifted apart until these boxes clear each other.
    struct ScreenBox {
        glm::vec2 min{0.0f}, max{0.0f};
        bool Overlaps(const ScreenBox& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    std::optional<ScreenBox> OnScreen() const;

    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<platform::Ref<TextFlyer>>& Instances();
    void Forget();
    void PlaceApart();

    platform::Ref<platform::TextMesh> _textField;
    float _goUpSize = 1.5f;
    float _animationDuration = 0.8f;
    bool _dropped = false;
    platform::Sequence _animation;
};
