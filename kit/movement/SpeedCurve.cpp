/*
 * Sorts the keys once on construction, so that Evaluate can find the two around a time by binary
 * search and blend between them.
 */
#include "kit/movement/SpeedCurve.h"

#include <algorithm>

namespace KeldoGames::Kit {

SpeedCurve::SpeedCurve(std::vector<glm::vec2> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
}

float SpeedCurve::Evaluate(float time) const {
    if (_keys.empty()) return 1.0f;
    if (time <= _keys.front().x) return _keys.front().y;
    if (time >= _keys.back().x) return _keys.back().y;
    // For a numeric time the returns above ensure that next is neither the first key nor the end,
    // so next - 1 is valid.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, glm::vec2 k) { return t < k.x; });
    const glm::vec2 b = *next;
    const glm::vec2 a = *(next - 1);
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (time - a.x) / span : b.y;
}

}  // namespace KeldoGames::Kit
