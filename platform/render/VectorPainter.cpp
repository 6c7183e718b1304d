/*
 * Rasterises shapes into a square region of a texture. The shape methods build a bounding box and
 * a distance function in unit-box coordinates and hand both to Fill, which walks the pixels in
 * that box, turns distance into coverage and blends the colour over what is there. Call order is
 * therefore paint order: a later shape covers an earlier one. The region must lie inside the
 * texture, and the texture must be Rgba8, since Fill steps four bytes per pixel.
 */
#include "platform/render/VectorPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {

VectorPainter::VectorPainter(Texture& target, int x, int y, int size) : _target(target), _x(x), _y(y), _size(size) {}

template <class F>
void VectorPainter::Fill(glm::vec4 color, glm::vec2 bmin, glm::vec2 bmax, F&& dist) {
    const float px = 1.0f / static_cast<float>(_size);
    // Bumps the texture's version once per shape, so the renderer knows to upload it again.
    auto& pixels = _target.EditPixels();
    const int w = _target.Width();
    // Two pixels of slack on each side keep the soft edge from being cut off, and clamping to 0
    // and _size - 1 stops a shape from painting outside its region.
    const int i0 = std::max(0, static_cast<int>(std::floor(bmin.x * _size)) - 2);
    const int i1 = std::min(_size - 1, static_cast<int>(std::ceil(bmax.x * _size)) + 2);
    const int j0 = std::max(0, static_cast<int>(std::floor(bmin.y * _size)) - 2);
    const int j1 = std::min(_size - 1, static_cast<int>(std::ceil(bmax.y * _size)) + 2);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const glm::vec2 p((static_cast<float>(i) + 0.5f) * px, (static_cast<float>(j) + 0.5f) * px);
            const float d = dist(p);
            // Coverage ramps over one pixel centred on the edge: d = 0 gives 0.5, half a pixel
            // inside gives 1 and half a pixel outside gives 0.
            const float coverage = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            // Texture rows run top to bottom; the unit box has y up.
            const int tx = _x + i, ty = _y + (_size - 1 - j);
            std::uint8_t* dst = &pixels[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4];
            const float sa = color.w * coverage;
            const float da = dst[3] / 255.0f;
            // Stored colour is not premultiplied, so the blend divides by the resulting alpha.
            // White at half coverage over an empty pixel gives oa = 0.5 and oc = 0.5 / 0.5 = 1:
            // still white, with no dark fringe.
            const float oa = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                const float dc = dst[k] / 255.0f;
                const float oc = oa > 0 ? (color[k] * sa + dc * da * (1.0f - sa)) / oa : 0.0f;
                dst[k] = static_cast<std::uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
            }
            dst[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
        }
    }
}

float VectorPainter::DistCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Distance to the bare line, so it is never negative; Segment subtracts half the width to give it
// a body with round ends.
float VectorPainter::DistSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // The nearest point's share of the way from a to b. A zero-length segment falls back to a, so
    // it paints as a dot instead of dividing by zero.
    const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

float VectorPainter::DistRoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r, float angle) {
    glm::vec2 q = p - c;
    if (angle != 0.0f) {
        const float cs = std::cos(-angle), sn = std::sin(-angle);
        q = {cs * q.x - sn * q.y, sn * q.x + cs * q.y};
    }
    // Measures to a box shrunk by r, then takes r off again, which rounds the corners. With half
    // (0.3, 0.2), r 0.1 and q (0.3, 0), d is (0.1, -0.1) and the result 0.1 + 0 - 0.1 = 0, on the
    // edge.
    const glm::vec2 d = glm::abs(q) - (half - glm::vec2(r));
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

float VectorPainter::DistPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Keeps the squared distance to the nearest edge, so one square root at the end is enough.
    // Needs at least one point; the callers return early below three.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge crossed by a horizontal ray from p, so an odd count means
        // inside, whichever way the points wind. Pairing >= with < counts a vertex shared by two
        // edges once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void VectorPainter::Circle(glm::vec2 c, float r, glm::vec4 color) {
    Fill(color, c - glm::vec2(r), c + glm::vec2(r), [&](glm::vec2 p) { return DistCircle(p, c, r); });
}

void VectorPainter::Ring(glm::vec2 c, float r, float width, glm::vec4 color) {
    Fill(color, c - glm::vec2(r + width), c + glm::vec2(r + width),
         [&](glm::vec2 p) { return std::abs(DistCircle(p, c, r)) - width * 0.5f; });
}

void VectorPainter::Arc(glm::vec2 c, float r, float width, float a0, float a1, glm::vec4 color) {
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    Fill(color, c - glm::vec2(r + width), c + glm::vec2(r + width), [&](glm::vec2 p) {
        // atan2 returns -pi to pi, so the angle is turned forward until it is past a0. For an arc
        // from 3 to 4, a pixel at -2.5 becomes 3.78 and lies on the arc.
        float a = std::atan2(p.y - c.y, p.x - c.x);
        while (a < a0) a += glm::two_pi<float>();
        if (a <= a1) return std::abs(DistCircle(p, c, r)) - width * 0.5f;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;  // round caps
    });
}

void VectorPainter::Segment(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const float h = width * 0.5f;
    Fill(color, glm::min(a, b) - glm::vec2(h), glm::max(a, b) + glm::vec2(h),
         [&](glm::vec2 p) { return DistSegment(p, a, b) - h; });
}

void VectorPainter::RoundedBox(glm::vec2 c, glm::vec2 half, float radius, glm::vec4 color, float angle) {
    // The half diagonal reaches the corners at any angle, so the bounds need no rotating.
    const float ext = glm::length(half);
    Fill(color, c - glm::vec2(ext), c + glm::vec2(ext),
         [&](glm::vec2 p) { return DistRoundedBox(p, c, half, radius, angle); });
}

void VectorPainter::Polygon(const std::vector<glm::vec2>& pts, glm::vec4 color) {
    if (pts.size() < 3) return;
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (auto q : pts) { mn = glm::min(mn, q); mx = glm::max(mx, q); }
    Fill(color, mn, mx, [&](glm::vec2 p) { return DistPolygon(p, pts); });
}

void VectorPainter::PolygonOutline(const std::vector<glm::vec2>& pts, float width, glm::vec4 color) {
    if (pts.size() < 3) return;
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (auto q : pts) { mn = glm::min(mn, q); mx = glm::max(mx, q); }
    Fill(color, mn - glm::vec2(width), mx + glm::vec2(width),
         [&](glm::vec2 p) { return DistPolygon(p, pts) - width; });
}

}  // namespace platform
