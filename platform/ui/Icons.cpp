/*
 * Paints the icons with vector shapes into one shared atlas and hands out a sprite for each kind.
 * The first request runs Set(), which gives every kind a cell, has Draw paint it there and records
 * the matching uv rectangle; later requests only look up the result. Draw works in a unit square
 * with y up, and later shapes cover earlier ones, so the order of its calls matters.
 */
#include "platform/ui/Icons.h"

#include "platform/render/VectorPainter.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

// With 128-pixel cells the atlas is 1024 square and holds 64 cells; the 14 kinds take the first
// row and six cells of the second.
constexpr int Columns = 8;
constexpr int AtlasSize = Icons::CellSize * Columns;

using V = glm::vec2;
const glm::vec4 Outline{0.16f, 0.13f, 0.25f, 1.0f};
// Outline width as a share of the cell. It is added once to radii and half sizes, but twice to the
// full widths of segments and arcs, so that the rim is equally thick on both sides.
constexpr float Stroke = 0.035f;

// Takes 0xRRGGBB and returns opaque colour: 0xFF4B4B becomes about (1, 0.294, 0.294, 1).
glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// Turns the points about c by a radians, counter-clockwise for positive a. The list is taken by
// value, so the caller's points stay as they were.
std::vector<V> Rotate(std::vector<V> pts, V c, float a) {
    const float cs = std::cos(a), sn = std::sin(a);
    for (V& p : pts) {
        const V q = p - c;
        p = c + V(cs * q.x - sn * q.y, sn * q.x + cs * q.y);
    }
    return pts;
}

// The fill goes second and hides any part of the outline that reaches inside the shape.
void OutlinedPolygon(VectorPainter& p, const std::vector<V>& pts, glm::vec4 color) {
    p.PolygonOutline(pts, Stroke, Outline);
    p.Polygon(pts, color);
}

// x is the left edge and the tip lies at x + 0.45. The last point is the notch, which makes the
// polygon concave.
void Chevron(VectorPainter& p, float x, glm::vec4 color) {
    OutlinedPolygon(p, {{x, 0.2f}, {x + 0.2f, 0.2f}, {x + 0.45f, 0.5f}, {x + 0.2f, 0.8f}, {x, 0.8f}, {x + 0.25f, 0.5f}},
                    color);
}

void Phone(VectorPainter& p, glm::vec4 body) {
    p.RoundedBox({0.5f, 0.5f}, {0.2f + Stroke, 0.33f + Stroke}, 0.08f, Outline);
    p.RoundedBox({0.5f, 0.5f}, {0.2f, 0.33f}, 0.06f, body);
    p.RoundedBox({0.5f, 0.53f}, {0.14f, 0.24f}, 0.02f, Hex(0xBFE9FF));
    p.Circle({0.5f, 0.225f}, 0.03f, Hex(0xE8E8F0));
}

// The switch has no default, so a compiler can warn when a new kind has no drawing.
void Draw(IconKind kind, VectorPainter& p) {
    const V c(0.5f, 0.5f);
    switch (kind) {
        case IconKind::Speed:
            for (float y : {0.3f, 0.5f, 0.7f}) p.Segment({0.06f, y}, {0.2f, y}, 0.05f, Hex(0x9AD8FF));
            Chevron(p, 0.22f, Hex(0x2D9CFF));
            Chevron(p, 0.48f, Hex(0x2D9CFF));
            break;
        case IconKind::Size: {
            p.Circle(c, 0.2f + Stroke, Outline);
            p.Circle(c, 0.2f, Hex(0x3A2E5C));
            // Four arrows point along the diagonals. For i = 0 the angle is 45 degrees, with the
            // tip near (0.825, 0.825) and the base centre near (0.691, 0.691); n is perpendicular
            // to d and spreads the base 0.1 to each side.
            for (int i = 0; i < 4; ++i) {
                const float a = glm::quarter_pi<float>() + glm::half_pi<float>() * static_cast<float>(i);
                const V d(std::cos(a), std::sin(a));
                const V n(-d.y, d.x);
                const V tip = c + d * 0.46f, base = c + d * 0.27f;
                OutlinedPolygon(p, {tip, base + n * 0.1f, base - n * 0.1f}, Hex(0xFFB020));
            }
            break;
        }
        case IconKind::Magnet: {
            const V m(0.5f, 0.55f);
            // All three outline parts come before the red ones, otherwise a dark line would cross
            // the joins between arc and legs. The legs stand at 0.5 - 0.24 and 0.5 + 0.24, where
            // the arc ends.
            p.Arc(m, 0.24f, 0.16f + 2 * Stroke, glm::pi<float>(), glm::two_pi<float>(), Outline);
            p.Segment({0.26f, 0.55f}, {0.26f, 0.86f}, 0.16f + 2 * Stroke, Outline);
            p.Segment({0.74f, 0.55f}, {0.74f, 0.86f}, 0.16f + 2 * Stroke, Outline);
            p.Arc(m, 0.24f, 0.16f, glm::pi<float>(), glm::two_pi<float>(), Hex(0xFF4B4B));
            p.RoundedBox({0.26f, 0.66f}, {0.08f, 0.11f}, 0.0f, Hex(0xFF4B4B));
            p.RoundedBox({0.74f, 0.66f}, {0.08f, 0.11f}, 0.0f, Hex(0xFF4B4B));
            p.RoundedBox({0.26f, 0.82f}, {0.08f, 0.06f}, 0.02f, Hex(0xE6E6EE));
            p.RoundedBox({0.74f, 0.82f}, {0.08f, 0.06f}, 0.02f, Hex(0xE6E6EE));
            break;
        }
        case IconKind::Ball: {
            // A beach ball: six pie slices in turn, a hub and a shine.
            p.Circle(c, 0.38f + Stroke, Outline);
            const glm::vec4 slices[] = {Hex(0xFF4B4B), Hex(0xFFFFFF), Hex(0x2D9CFF), Hex(0xFFFFFF), Hex(0xFFD93D), Hex(0xFFFFFF)};
            for (int i = 0; i < 6; ++i) {
                std::vector<V> pie = {c};
                // Slice i covers a sixth of a turn in eight steps of 7.5 degrees. Its last border
                // point is the first of slice i + 1, so neighbours meet without a gap; the 0.3
                // radians tilt the whole pattern.
                for (int k = 0; k <= 8; ++k) {
                    const float a = glm::two_pi<float>() * (static_cast<float>(i) + static_cast<float>(k) / 8.0f) / 6.0f + 0.3f;
                    pie.push_back(c + 0.38f * V(std::cos(a), std::sin(a)));
                }
                p.Polygon(pie, slices[i]);
            }
            p.Circle(c, 0.07f, Hex(0xFFFFFF));
            p.Circle(c + V(-0.15f, 0.15f), 0.06f, glm::vec4(1, 1, 1, 0.7f));
            break;
        }
        case IconKind::Rocket: {
            // The rocket is laid out upright and turned 45 degrees clockwise as a whole: the nose
            // tip (0.5, 0.92) lands near (0.797, 0.797).
            const float a = -glm::quarter_pi<float>();
            auto R = [&](std::vector<V> pts) { return Rotate(std::move(pts), c, a); };
            OutlinedPolygon(p, R({{0.42f, 0.14f}, {0.5f, 0.02f}, {0.58f, 0.14f}}), Hex(0xFFB020));  // flame
            OutlinedPolygon(p, R({{0.38f, 0.2f}, {0.26f, 0.2f}, {0.38f, 0.42f}}), Hex(0xFF4B4B));    // fins
            OutlinedPolygon(p, R({{0.62f, 0.2f}, {0.74f, 0.2f}, {0.62f, 0.42f}}), Hex(0xFF4B4B));
            // A box takes its centre and its angle separately, so the centre is rotated as a
            // point, from (0.5, 0.45) to about (0.465, 0.465), and a is passed as well. Adding and
            // subtracting c cancels out.
            p.RoundedBox(c + Rotate({{0.5f, 0.45f}}, c, a)[0] - c, {0.12f + Stroke, 0.28f + Stroke}, 0.1f, Outline, a);
            p.RoundedBox(c + Rotate({{0.5f, 0.45f}}, c, a)[0] - c, {0.12f, 0.28f}, 0.09f, Hex(0xF4F4FA), a);
            OutlinedPolygon(p, R({{0.38f, 0.66f}, {0.5f, 0.92f}, {0.62f, 0.66f}}), Hex(0xFF4B4B));  // nose
            p.Circle(Rotate({{0.5f, 0.5f}}, c, a)[0], 0.06f + Stroke * 0.7f, Outline);
            p.Circle(Rotate({{0.5f, 0.5f}}, c, a)[0], 0.06f, Hex(0x5CC8FF));
            break;
        }
        case IconKind::Lightning:
            OutlinedPolygon(p, {{0.58f, 0.95f}, {0.22f, 0.45f}, {0.46f, 0.45f}, {0.36f, 0.05f}, {0.78f, 0.58f},
                                {0.53f, 0.58f}, {0.66f, 0.95f}},
                            Hex(0xFFD93D));
            break;
        case IconKind::HapticsOn:
            Phone(p, Hex(0x4A4E69));
            // One pass per side. The right arcs run from -54 to 54 degrees and the left ones from
            // 126 to 234; the outer arc is 0.08 radians shorter at each end.
            for (float s : {-1.0f, 1.0f}) {
                const V o(0.5f + s * 0.1f, 0.5f);
                const float a0 = s > 0 ? -0.3f * glm::pi<float>() : 0.7f * glm::pi<float>();
                p.Arc(o, 0.25f, 0.05f, a0, a0 + 0.6f * glm::pi<float>(), Hex(0x4ADE80));
                p.Arc(o, 0.35f, 0.05f, a0 + 0.08f, a0 + 0.6f * glm::pi<float>() - 0.08f, Hex(0x4ADE80));
            }
            break;
        case IconKind::HapticsOff:
            Phone(p, Hex(0x8D8FA3));
            p.Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.1f + 2 * Stroke, Outline);
            p.Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.1f, Hex(0xFF4B4B));
            break;
        case IconKind::TutorialHand: {
            const glm::vec4 skin = Hex(0xFFFFFF);
            // Draws the whole hand, once enlarged as the outline and once at true size. Outlining
            // part by part would leave dark lines between fingers and palm. grow is a full width
            // for segments, so the boxes, given by half sizes, take half of it.
            auto shape = [&](float grow, glm::vec4 col) {
                p.Segment({0.45f, 0.55f}, {0.45f, 0.9f}, 0.14f + grow, col);    // index finger
                p.Segment({0.57f, 0.5f}, {0.58f, 0.62f}, 0.13f + grow, col);    // curled fingers
                p.Segment({0.68f, 0.47f}, {0.69f, 0.57f}, 0.12f + grow, col);
                p.Segment({0.32f, 0.42f}, {0.22f, 0.55f}, 0.12f + grow, col);   // thumb
                p.RoundedBox({0.53f, 0.33f}, glm::vec2(0.19f, 0.2f) + glm::vec2(grow * 0.5f), 0.1f, col);
                p.RoundedBox({0.55f, 0.1f}, glm::vec2(0.13f, 0.08f) + glm::vec2(grow * 0.5f), 0.03f, col);  // wrist
            };
            shape(2 * Stroke, Outline);
            shape(0.0f, skin);
            // Repaints the wrist box as a blue cuff, so it must follow the white hand.
            p.RoundedBox({0.55f, 0.1f}, {0.13f, 0.08f}, 0.03f, Hex(0x5CC8FF));
            break;
        }
        case IconKind::FirstPlace: {
            const std::vector<V> crown = {{0.15f, 0.25f}, {0.85f, 0.25f}, {0.9f, 0.72f}, {0.68f, 0.5f},
                                          {0.5f, 0.8f},   {0.32f, 0.5f},  {0.1f, 0.72f}};
            OutlinedPolygon(p, crown, Hex(0xFFC83D));
            // Balls sit 0.02 above the three crown tips, so these centres must move with the tips.
            for (V q : {V(0.1f, 0.74f), V(0.5f, 0.82f), V(0.9f, 0.74f)}) {
                p.Circle(q, 0.06f + Stroke, Outline);
                p.Circle(q, 0.06f, Hex(0xFFC83D));
            }
            p.RoundedBox({0.5f, 0.3f}, {0.35f, 0.05f}, 0.02f, Hex(0xE59A00));
            p.Circle({0.5f, 0.48f}, 0.07f, Hex(0xFF4B8B));
            break;
        }
        case IconKind::Circle:
            p.Circle(c, 0.48f, Hex(0xFFFFFF));
            break;
        case IconKind::Ring:
            p.Ring(c, 0.44f, 0.07f, Hex(0xFFFFFF));
            break;
        case IconKind::RoundedSquare:
            p.RoundedBox(c, {0.48f, 0.48f}, 0.16f, Hex(0xFFFFFF));
            break;
        case IconKind::Star: {
            std::vector<V> pts;
            // Ten points 36 degrees apart, starting at the top, alternate between radius 0.46 and
            // 0.2, which gives five tips.
            for (int i = 0; i < 10; ++i) {
                const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
                const float r = i % 2 == 0 ? 0.46f : 0.2f;
                pts.push_back(c + r * V(std::cos(a), std::sin(a)));
            }
            p.Polygon(pts, Hex(0xFFFFFF));
            break;
        }
        case IconKind::Count:
            break;
    }
}

// The sprites point to the atlas too, so a sprite held elsewhere keeps the texture alive.
struct IconSet {
    TexturePtr atlas;
    std::array<SpritePtr, static_cast<size_t>(IconKind::Count)> sprites;
};

// The local static is built once, on the first call, so that call bears the cost of all the
// drawing.
const IconSet& Set() {
    static const IconSet set = [] {
        IconSet s;
        s.atlas = std::make_shared<Texture>("Icons", AtlasSize, AtlasSize);
        // Names are matched to kinds by position, so this list must keep the order of IconKind.
        static const std::array<const char*, static_cast<size_t>(IconKind::Count)> names = {
            "Speed", "Size", "Magnet", "Ball", "Rocket", "Lightning", "HapticsOn", "HapticsOff",
            "TutorialHand", "FirstPlace", "Circle", "Ring", "RoundedSquare", "Star"};
        for (size_t i = 0; i < s.sprites.size(); ++i) {
            // Cells fill row by row: FirstPlace has index 9, so it gets column 1, row 1 and starts
            // at pixel (128, 128).
            const int col = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
            const int x = col * Icons::CellSize, y = row * Icons::CellSize;
            // One pixel is left free on each side of the cell, so filtered sampling at an icon's
            // edge does not pick up its neighbour. The uv rectangle below leaves out the same
            // border.
            VectorPainter painter(*s.atlas, x + 1, y + 1, Icons::CellSize - 2);
            Draw(static_cast<IconKind>(i), painter);
            auto sprite = std::make_shared<Sprite>();
            sprite->name = names[i];
            sprite->texture = s.atlas;
            // Rows run top-down in the texture; uv has v up with row 0 at v = 1.
            const float u0 = static_cast<float>(x + 1) / AtlasSize, u1 = static_cast<float>(x + Icons::CellSize - 1) / AtlasSize;
            // For FirstPlace, y = 128 gives v1 = 1 - 129/1024, about 0.874, and v0 = 1 - 255/1024,
            // about 0.751.
            const float v1 = 1.0f - static_cast<float>(y + 1) / AtlasSize;
            const float v0 = 1.0f - static_cast<float>(y + Icons::CellSize - 1) / AtlasSize;
            sprite->uvMin = {u0, v0};
            sprite->uvMax = {u1, v1};
            sprite->size = {Icons::CellSize - 2, Icons::CellSize - 2};
            s.sprites[i] = std::move(sprite);
        }
        return s;
    }();
    return set;
}

}  // namespace

SpritePtr Icons::Get(IconKind kind) {
    // Count has no sprite, and using it as an index would read past the end of the array.
    if (kind == IconKind::Count) return nullptr;
    return Set().sprites[static_cast<size_t>(kind)];
}

const TexturePtr& Icons::Atlas() { return Set().atlas; }

}  // namespace platform
