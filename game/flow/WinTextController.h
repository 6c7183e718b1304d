#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class TextMesh;
}

// The win cheer: a random line from the list, shown in the world with a
// short scale pop (up to 1.3 times and back).
class WinTextController : public platform::Component {
public:
    static constexpr float PopScale = 1.3f;
    static constexpr float PopSeconds = 0.5f;  // each way

    void Configure(platform::TextMesh* winText, int orderInLayer, std::vector<std::string> winTexts);

    void ShowText();
    void HideText();

    void Awake() override;

private:
    platform::Ref<platform::TextMesh> _winText;
    int _orderInLayer = 0;
    std::vector<std::string> _winTexts;
    // The text's own scale, taken once: a cheer during a pop starts from it,
    // not from the half-grown scale of the pop it cuts short.
    glm::vec3 _restScale{1.0f};
    bool _restScaleTaken = false;
    platform::Tween _pop;
};
