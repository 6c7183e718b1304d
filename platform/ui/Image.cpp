/*
 * Turns an image's rectangle, fill and colours into triangles in screen pixels. Build takes the
 * screen corners, fits them to the sprite's aspect if asked, and asks FillPolygon for the visible
 * part of the unit square. Each polygon point is then mapped onto the fitted quad and written out
 * as a triangle fan, with the shadow's fan ahead of the image's own.
 */
#include "platform/ui/Image.h"

#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::vector<glm::vec2> Image::FillPolygon(FillMethod method, int origin, bool clockwise, float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    // A full radial fill also leaves here as the plain square, so the fan code below only sees
    // sweeps of less than a full turn.
    if (method == FillMethod::None || a >= 1.0f) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (a <= 0.0f) return {};
    if (method == FillMethod::Horizontal) {
        if (origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
        return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    }
    if (method == FillMethod::Vertical) {
        if (origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    }
    // Radial: a fan from the centre, starting at the origin edge's middle and
    // sweeping a * 360 degrees, walked along the square's border.
    const float start = glm::half_pi<float>() - static_cast<float>(origin) * glm::half_pi<float>();  // 0 top
    const float dir = clockwise ? -1.0f : 1.0f;
    // The border is straight between the corners, so the end points of the
    // sweep and the corners it passes are all the fan needs.
    const float sweep = glm::two_pi<float>() * a;
    std::vector<float> offsets = {0.0f};
    for (int k = 0; k < 4; ++k) {
        // Corners sit at 45 degrees past each edge middle, walking the sweep's way.
        const float o = glm::quarter_pi<float>() + glm::half_pi<float>() * static_cast<float>(k);
        // A corner exactly at the sweep's end is left to the push after the loop, so it is not
        // added twice.
        if (o < sweep) offsets.push_back(o);
    }
    offsets.push_back(sweep);
    std::vector<glm::vec2> pts;
    pts.push_back({0.5f, 0.5f});
    for (float o : offsets) {
        const float ang = start + dir * o;
        const glm::vec2 d(std::cos(ang), std::sin(ang));
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        // Dividing by the larger component puts the point on the square's border instead of a
        // circle. A clockwise quarter from the top gives (0.5, 1), (1, 1), (1, 0.5).
        pts.push_back(glm::vec2(0.5f) + d * (0.5f / m));
    }
    if (!clockwise) return pts;
    // The centre stays first because Build uses point 0 as the hub of its fan.
    std::reverse(pts.begin() + 1, pts.end());  // keep the fan counter-clockwise
    return pts;
}

void Image::Build(std::vector<QuadVertex>& out, const Texture*& texture) {
    RectTransform* rt = GetRect();
    if (!rt) return;
    glm::vec2 c[4];
    rt->GetScreenCorners(c);  // ll, lr, ur, ul
    const glm::vec4 col(color.r, color.g, color.b, color.a);
    // A fully transparent image adds no vertices, not even its shadow, and leaves the caller's
    // texture as it was.
    if (col.w <= 0.0f) return;
    glm::vec2 uv0(0.0f), uv1(1.0f);
    glm::vec4 params(0.0f);
    if (sprite) {
        texture = sprite->texture.get();
        uv0 = sprite->uvMin;
        uv1 = sprite->uvMax;
        params.x = 1.0f;
        if (preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
            // Shrink the drawn quad to the sprite's aspect, centred.
            const float w = glm::length(c[1] - c[0]), h = glm::length(c[3] - c[0]);
            const float aspect = sprite->size.x / sprite->size.y;
            glm::vec2 keep(1.0f);
            // A square sprite in a 200 by 100 rectangle gets keep.x = 0.5, so it spans 0.25 to
            // 0.75 of the width.
            if (w / std::max(h, 1e-6f) > aspect) keep.x = aspect * h / std::max(w, 1e-6f);
            else keep.y = w / std::max(aspect * h, 1e-6f);
            const glm::vec2 o = c[0], ex = c[1] - c[0], ey = c[3] - c[0];
            const glm::vec2 lo = (glm::vec2(1.0f) - keep) * 0.5f, hi = lo + keep;
            c[0] = o + ex * lo.x + ey * lo.y;
            c[1] = o + ex * hi.x + ey * lo.y;
            c[2] = o + ex * hi.x + ey * hi.y;
            c[3] = o + ex * lo.x + ey * hi.y;
        }
    } else if (cornerRadius > 0.0f) {
        params.x = 3.0f;
    }
    // Taken again after the aspect fit, so the fill and the uvs span the shrunken quad.
    const glm::vec2 origin = c[0], ex = c[1] - c[0], ey = c[3] - c[0];
    const float w = glm::length(ex), h = glm::length(ey);
    const float scale = rt->GetCanvas() ? rt->GetCanvas()->ScaleFactor() : 1.0f;
    if (params.x == 3.0f) params = {3.0f, w * 0.5f, h * 0.5f, cornerRadius * scale};
    glm::vec2 shift(0.0f);
    glm::vec4 tint = col;
    // Captures by reference, so changing shift and tint between fans recolours and moves the next
    // one.
    auto vertex = [&](glm::vec2 u) {
        QuadVertex v;
        v.position = glm::vec3(origin + ex * u.x + ey * u.y + shift, 0.0f);
        // Sprite uvs follow the unit position, so a partial fill crops the picture rather than
        // squeezing it. Rounded rectangles get pixel offsets from the centre instead, matching the
        // half sizes in params.
        v.uv = params.x == 3.0f ? glm::vec2((u.x - 0.5f) * w, (u.y - 0.5f) * h) : uv0 + (uv1 - uv0) * u;
        v.color = tint;
        v.params = params;
        return v;
    };
    const std::vector<glm::vec2> poly = FillPolygon(fillMethod, fillOrigin, fillClockwise, _fillAmount);
    auto fan = [&] {
        // An empty polygon adds nothing; a full square gives two triangles, six vertices.
        for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
            out.push_back(vertex(poly[0]));
            out.push_back(vertex(poly[i]));
            out.push_back(vertex(poly[i + 1]));
        }
    };
    if (shadowColor.a > 0.0f) {
        // The shadow fades with the image.
        shift = shadowOffset * scale;
        tint = glm::vec4(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * col.w);
        fan();
        shift = glm::vec2(0.0f);
        tint = col;
    }
    fan();
}

}  // namespace platform
