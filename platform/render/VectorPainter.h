#pragma once
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

// A tiny anti-aliased vector painter for our own icons: shapes are filled by
// their signed distance, composited source-over into an RGBA region of a
// texture. Coordinates are in a unit box (0,0) lower-left to (1,1) upper-right
// of the region, so an icon is drawn once at any resolution.
class VectorPainter {
public:
    VectorPainter(Texture& target, int x, int y, int size);

    void Circle(glm::vec2 c, float r, glm::vec4 color);
    void Ring(glm::vec2 c, float r, float width, glm::vec4 color);
    // An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
    void Arc(glm::vec2 c, float r, float width, float a0, float a1, glm::vec4 color);
    void Segment(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    void RoundedBox(glm::vec2 c, glm::vec2 halfSize, float radius, glm::vec4 color, float angle = 0.0f);
    void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color);
    // The polygon grown by `width`: drawn first in a dark colour, it outlines the fill.
    void PolygonOutline(const std::vector<glm::vec2>& points, float width, glm::vec4 color);

    // Signed distances (negative inside), unit-box coordinates.
    static float DistCircle(glm::vec2 p, glm::vec2 c, float r);
    static float DistSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
    static float DistRoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r, float angle);
    static float DistPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts);

private:
    template <class F>
    void Fill(glm::vec4 color, glm::vec2 boundsMin, glm::vec2 boundsMax, F&& dist);

    Texture& _target;
    int _x, _y, _size;
};

}  // namespace platform
