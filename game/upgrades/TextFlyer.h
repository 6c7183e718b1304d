#pragma once
#include <string>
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

    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<platform::Ref<TextFlyer>>& Instances();
    void Forget();

    platform::Ref<platform::TextMesh> _textField;
    float _goUpSize = 1.5f;
    float _animationDuration = 0.8f;
    bool _dropped = false;
    platform::Sequence _animation;
};
