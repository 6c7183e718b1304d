#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace KeldoGames::Kit {

// A designer's curve: keys (time, value) joined by straight lines, held flat
// before the first key and after the last. Without keys it is 1 everywhere.
class SpeedCurve {
public:
    SpeedCurve() = default;
    explicit SpeedCurve(std::vector<glm::vec2> keys);

    // The straight line from (0, 0) to (1, 1): the value follows the input.
    static SpeedCurve Linear() { return SpeedCurve({{0.0f, 0.0f}, {1.0f, 1.0f}}); }
    static SpeedCurve Constant(float value) { return SpeedCurve({{0.0f, value}}); }

    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

private:
    std::vector<glm::vec2> _keys;  // sorted by time
};

}  // namespace KeldoGames::Kit
