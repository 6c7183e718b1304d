#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class GameObject;
class LineRenderer;

// A jagged, flickering bolt between two anchor objects, drawn by the line
// renderer on the same object (added when missing). The zigzag is made by
// midpoint displacement and re-rolled several times a second so the bolt
// crackles; move the anchors to move the bolt.
class LightningBolt : public Component {
public:
    Ref<GameObject> StartObject;
    Ref<GameObject> EndObject;
    int Generations = 5;         // 2^n segments
    float ChaosFactor = 0.18f;   // largest sideways offset as a share of the length
    float FlickerInterval = 0.05f;

    void Awake() override;
    void Update() override;
    // Rebuilds the zigzag now (Update does it on its flicker clock).
    void Regenerate();
    // The next Update rebuilds it, as a new bolt's first does.
    void RestartFlicker() { _clock = 0.0f; }
    // The line that draws the bolt; made (with the bolt's look) when the
    // object has none yet, so builders can set its widths before Awake.
    LineRenderer& GetLine();

private:
    float Random01();
    float _clock = 0.0f;
    std::vector<glm::vec3> _points, _next;  // the zigzag being built
    std::uint64_t _rng = 0;
};

}  // namespace platform
