#include "platform/render/LightningBolt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

void LightningBolt::Awake() {
    // The multiplier is odd, so different instance ids give different seeds and bolts don't
    // flicker in step.
    _rng = GetInstanceId() * 0xD1B54A32D192ED03ull + 7;
    GetLine();
}

float LightningBolt::Random01() {
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
    return static_cast<float>((_rng * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

LineRenderer& LightningBolt::GetLine() {
    if (LineRenderer* line = GetComponent<LineRenderer>()) return *line;
    LineRenderer& line = GetGameObject().AddComponent<LineRenderer>();
    // A hot white-yellow core in a saturated blue halo reads on bright ground.
    line.startColor = {1.0f, 1.0f, 0.85f, 1.0f};
    line.endColor = {0.9f, 0.97f, 1.0f, 1.0f};
    line.glow = 3.0f;
    line.glowColor = {0.25f, 0.5f, 1.0f, 0.6f};
    return line;
}

void LightningBolt::Regenerate() {
    LineRenderer* line = &GetLine();
    GameObject* s = StartObject.Get();
    GameObject* e = EndObject.Get();
    const glm::vec3 a = s ? s->GetTransform().GetPosition() : GetTransform().GetPosition();
    const glm::vec3 b = e ? e->GetTransform().GetPosition() : a;
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    // The zigzag is rebuilt several times a second: it is worked out in the
    // bolt's two buffers and traded into the line, so their room is kept.
    std::vector<glm::vec3>& pts = _points;
    // Each buffer takes the last generation's room at once: the three trade
    // places (the line's is one), so each must hold the whole zigzag.
    const std::size_t whole = (std::size_t{1} << std::clamp(Generations, 0, 20)) + 1;
    pts.reserve(whole);
    _next.reserve(whole);
    pts.assign({a, b});
    line->useWorldSpace = true;
    if (length < 1e-4f) {
        line->SwapPositions(pts);
        return;
    }
    const glm::vec3 dir = d / length;
    const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side1 = glm::normalize(glm::cross(dir, helper));
    const glm::vec3 side2 = glm::cross(dir, side1);
    float offset = length * ChaosFactor;
    for (int g = 0; g < Generations; ++g) {
        std::vector<glm::vec3>& next = _next;
        next.clear();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            next.push_back(pts[i]);
            const glm::vec3 mid = (pts[i] + pts[i + 1]) * 0.5f;
            next.push_back(mid + side1 * ((Random01() * 2.0f - 1.0f) * offset) +
                           side2 * ((Random01() * 2.0f - 1.0f) * offset));
        }
        next.push_back(pts.back());
        pts.swap(next);
        offset *= 0.5f;
    }
    line->SwapPositions(pts);
}

void LightningBolt::Update() {
    _clock -= Time::DeltaTime();
    if (_clock <= 0.0f) {
        _clock = FlickerInterval;
        Regenerate();
    }
}

}  // namespace platform
