/*
 * Turns the particles, lines, sprites and world text in the render registries into billboards and
 * textured-quad batches of a RenderFrame. Append first adds particles, then all lines as
 * eye-facing ribbons, then sprites and text together by sorting order. BatchFor decides when a new
 * batch starts, so the order of its calls is the drawing order. Recycle takes a finished frame's
 * batches back as spares, and the member buffers are emptied and refilled, so their memory carries
 * over between calls.
 */
#include "platform/render/WorldDrawables.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

namespace {

glm::vec4 V4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void PushQuad(std::vector<QuadVertex>& out, const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
              glm::vec4 params) {
    // corners: lower-left, lower-right, upper-right, upper-left
    const QuadVertex v[4] = {{corners[0], {uv0.x, uv0.y}, color, params},
                             {corners[1], {uv1.x, uv0.y}, color, params},
                             {corners[2], {uv1.x, uv1.y}, color, params},
                             {corners[3], {uv0.x, uv1.y}, color, params}};
    // Two triangles that share the diagonal from lower-left to upper-right.
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// One ribbon from a line's points and what LineGeometry worked out for them:
// quads whose width and colour run from the start values to the end ones.
void AppendLine(std::vector<QuadVertex>& out, const glm::vec3* pts, const glm::vec3* sides, const float* along,
                std::size_t count, float w0, float w1, glm::vec4 c0, glm::vec4 c1) {
    const glm::vec4 params(0.0f);
    std::size_t at = out.size();
    // Needs at least two points, which LineGeometry ensures; with none, count - 1 would wrap
    // round. Four points make three segments and 18 vertices, written in place below.
    out.resize(at + (count - 1) * 6);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float t0 = along[i], t1 = along[i + 1];
        // Half the width goes to each side of the point. From width 0.4 to 0.2, a point halfway
        // along has width 0.3 and a side of 0.15.
        const glm::vec3 s0 = sides[i] * (0.5f * (w0 + (w1 - w0) * t0));
        const glm::vec3 s1 = sides[i + 1] * (0.5f * (w0 + (w1 - w0) * t1));
        const glm::vec4 col0 = c0 + (c1 - c0) * t0, col1 = c0 + (c1 - c0) * t1;
        const QuadVertex a{pts[i] - s0, {0, 0}, col0, params}, b{pts[i] + s0, {0, 1}, col0, params};
        const QuadVertex c{pts[i + 1] - s1, {1, 0}, col1, params}, d{pts[i + 1] + s1, {1, 1}, col1, params};
        QuadVertex* v = out.data() + at;
        // Neighbouring segments use the same side vector at the point they share, so the ribbon
        // has no gap at a bend.
        v[0] = a, v[1] = c, v[2] = d, v[3] = a, v[4] = d, v[5] = b;
        at += 6;
    }
}

}  // namespace

// Clearing the vertices keeps their room, and moving the batch hands that room to the spares for
// BatchFor to give out again.
void WorldDrawables::Recycle(std::vector<QuadBatch>& batches) {
    for (QuadBatch& b : batches) {
        b.vertices.clear();
        _spare.push_back(std::move(b));
    }
    batches.clear();
}

// Works out sides and length shares for the span of _points starting at first, at the same indices
// in _sides and _along. The resize also cuts off what a rejected line left there. False means that
// the line cannot be drawn: fewer than two points, or no length.
bool WorldDrawables::LineGeometry(std::size_t first, std::size_t count, const glm::vec3& eye) {
    _sides.resize(first + count);
    _along.resize(first + count);
    if (count < 2) return false;
    const glm::vec3* pts = &_points[first];
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i) total += glm::length(pts[i + 1] - pts[i]);
    // Points that all coincide have no direction, and the shares below would divide by zero.
    if (total <= 0.0f) return false;
    // The side at a point faces the eye across the segment leaving it (the
    // last point: the one arriving).
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 d = i + 1 < count ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // The cross product is at right angles to both the segment and the view towards the eye,
        // so the ribbon shows its flat side.
        const glm::vec3 s = glm::cross(d, eye - pts[i]);
        const float l = glm::length(s);
        // The product vanishes when the segment points straight at the eye or repeats a point; the
        // x axis then stands in, as dividing would give no usable side.
        _sides[first + i] = l > 1e-6f ? s / l : glm::vec3(1, 0, 0);
    }
    // Each point's share of the length, accumulated as the segments run.
    float run = 0.0f;
    _along[first] = run / total;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float seg = glm::length(pts[i + 1] - pts[i]);
        // Segments of length 1 and 3 give the shares 0, 0.25 and 1.
        _along[first + i + 1] = (run + seg) / total;
        run += seg;
    }
    return true;
}

QuadBatch& WorldDrawables::BatchFor(RenderFrame& f, const Texture* tex, bool depth) {
    // Only the last batch is considered, because joining an earlier one would change the drawing
    // order. Textures A, B, A therefore make three batches.
    if (f.worldQuads.empty() || f.worldQuads.back().texture != tex || f.worldQuads.back().depthTest != depth) {
        if (_spare.empty()) {
            f.worldQuads.emplace_back();
        } else {
            f.worldQuads.push_back(std::move(_spare.back()));
            _spare.pop_back();
            f.worldQuads.back().vertices.clear();
        }
        f.worldQuads.back().texture = tex;
        f.worldQuads.back().depthTest = depth;
    }
    // The reference holds until worldQuads next grows, so callers fill the batch before asking for
    // another.
    return f.worldQuads.back();
}

void WorldDrawables::Append(RenderFrame& f, const CameraProjection& cam) {
    const glm::vec3 camRight = cam.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 camUp = cam.rotation * glm::vec3(0, 1, 0);

    for (ParticleSystem* ps : RenderRegistry<ParticleSystem>::Items()) {
        const auto& s = ps->settings;
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            // Share of the lifetime used up; a particle without a lifetime counts as at its end,
            // which avoids dividing by zero.
            const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            const float size = p.size * (1.0f + (s.sizeAtEnd - 1.0f) * t);
            float alpha = p.color.a;
            // Fades over the last fadeOut share of the life: with 0.25, a particle at 0.9 keeps
            // 0.1 / 0.25 = 0.4 of its alpha.
            if (s.fadeOut > 0.0f && t > 1.0f - s.fadeOut) alpha *= (1.0f - t) / s.fadeOut;
            f.billboards.push_back({p.position, size, {p.color.r, p.color.g, p.color.b, alpha}, p.rotation,
                                    static_cast<float>(s.look)});
        }
    }

    // All lines in one batch: halos first, so the cores draw over them. A
    // line's sides (towards the eye) and its run along its length serve both.
    {
        _points.clear();
        _sides.clear();
        _along.clear();
        _lines.clear();
        for (LineRenderer* l : RenderRegistry<LineRenderer>::Items()) {
            // Spans are kept as indices, since pointers would break when a later line makes
            // _points grow.
            const std::size_t first = _points.size();
            if (l->useWorldSpace) {
                _points.insert(_points.end(), l->GetPositions().begin(), l->GetPositions().end());
            } else {
                for (const glm::vec3& p : l->GetPositions()) _points.push_back(l->GetTransform().TransformPoint(p));
            }
            const std::size_t count = _points.size() - first;
            if (!LineGeometry(first, count, cam.position)) {
                // Drops the rejected points so that the next line starts at the same index.
                _points.resize(first);
                continue;
            }
            _lines.push_back({l, first, count});
        }
        std::vector<QuadVertex>& verts = _lineVertices;
        verts.clear();
        for (const LineSpan& line : _lines) {
            const LineRenderer* l = line.renderer;
            // glow multiplies the line's width, so at zero or below there is no halo to draw.
            if (l->glow <= 0.0f) continue;
            const glm::vec4 g = V4(l->glowColor);
            AppendLine(verts, &_points[line.first], &_sides[line.first], &_along[line.first], line.count,
                       l->startWidth * l->glow, l->endWidth * l->glow, g, g);
        }
        for (const LineSpan& line : _lines) {
            const LineRenderer* l = line.renderer;
            AppendLine(verts, &_points[line.first], &_sides[line.first], &_along[line.first], line.count, l->startWidth,
                       l->endWidth, V4(l->startColor), V4(l->endColor));
        }
        // Without this check, a scene with no lines would still get an empty batch.
        if (!verts.empty()) {
            std::vector<QuadVertex>& out = BatchFor(f, nullptr, true).vertices;
            // The batch comes empty from the spares: trade buffers instead of copying.
            if (out.empty()) {
                // The line buffer receives the batch's empty storage in return and is refilled on
                // the next call.
                out.swap(verts);
            } else {
                out.insert(out.end(), verts.begin(), verts.end());
            }
        }
    }

    // Sprites and world text, in sorting order (stable: equal orders keep
    // the order they were enabled in).
    std::vector<Item>& items = _items;
    // index is the place before sorting. It breaks ties, so no two items compare equal and the
    // unstable sort still gives one definite order.
    items.clear();
    for (SpriteRenderer* s : RenderRegistry<SpriteRenderer>::Items())
        items.push_back({s->sortingOrder, items.size(), s, nullptr});
    for (TextMesh* t : RenderRegistry<TextMesh>::Items())
        if (!t->GetText().empty()) items.push_back({t->sortingOrder, items.size(), nullptr, t});
    // (std::stable_sort would take a buffer from the heap every frame.)
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.index < b.index; });

    const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    for (const Item& item : items) {
        if (SpriteRenderer* s = item.sprite) {
            const Transform& tr = s->GetTransform();
            const glm::vec3 scale = tr.GetLossyScale();
            const glm::vec3 centre = tr.GetPosition();
            glm::vec3 right = s->faceCamera ? camRight : tr.Right();
            glm::vec3 up = s->faceCamera ? camUp : tr.Up();
            // Half the extent each way from the centre, as a sprite is one unit wide and high
            // before scaling.
            right *= 0.5f * scale.x;
            up *= 0.5f * scale.y;
            const glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
            glm::vec4 color = V4(s->color);
            if (s->mode == SpriteRenderer::Mode::Ring) {
                // Without a material the empty arc is 0, so the ring is drawn full. The uvs run
                // from -1 to 1, as the ring fill expects.
                const float arc = s->GetSharedMaterial() ? s->GetSharedMaterial()->GetFloat("_Arc2") : 0.0f;
                PushQuad(BatchFor(f, nullptr, false).vertices, corners, {-1, -1}, {1, 1}, color,
                         {4.0f, s->ringInner, arc, s->ringTrackAlpha});
            } else if (s->sprite) {
                // The batch holds a plain pointer, so the texture must live until the frame is
                // drawn. Consecutive sprites with one texture share a batch.
                PushQuad(BatchFor(f, s->sprite->texture.get(), false).vertices, corners, s->sprite->uvMin,
                         s->sprite->uvMax, color, {1, 0, 0, 0});
            } else {
                // With no sprite set, the quad is filled with the plain colour.
                PushQuad(BatchFor(f, nullptr, false).vertices, corners, {0, 0}, {1, 1}, color, {0, 0, 0, 0});
            }
            continue;
        }
        TextMesh* t = item.text;
        FontPtr font = t->font ? t->font : Font::Default();
        if (!font->IsValid()) continue;
        f.fontAtlas = font->Atlas().get();
        const Transform& tr = t->GetTransform();
        const glm::vec3 pos = tr.GetPosition();
        const float worldSize = t->fontSize * std::abs(tr.GetLossyScale().y);
        // Pixels one world unit covers at the text's depth.
        const float depth = glm::dot(pos - cam.position, cam.rotation * glm::vec3(0, 0, 1));
        // Skips text at or behind the near plane; with a near clip of zero or more this also keeps
        // the division below away from zero.
        if (depth <= cam.nearClip) continue;
        // The view is 2 * depth * tanHalf units high at that depth. With a 90 degree field of
        // view, depth 10 and height 1000, one unit covers 50 pixels.
        const float pixelsPerUnit = cam.height / (2.0f * depth * tanHalf);
        // Baked on a ladder of sizes (the next one up, drawn a little smaller):
        // a text moving in depth would otherwise bake a new size every frame.
        static constexpr int ladder[] = {8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256};
        const float wanted = worldSize * pixelsPerUnit;
        // Starts at the top rung, so text wanting more than 256 pixels is baked at 256 and
        // stretched.
        int pixelSize = ladder[std::size(ladder) - 1];
        for (int l : ladder)
            if (static_cast<float>(l) >= wanted) {
                pixelSize = l;
                break;
            }
        // Brings the baked size back to the wanted world size: text wanting 33 pixels is baked at
        // 40, and those 40 pixels together span worldSize.
        const float unitsPerPixel = worldSize / static_cast<float>(pixelSize);
        // The layout is built around the origin, so its quads are pixel offsets from the object's
        // position, already shifted by the anchor.
        const TextBlock& block = t->LaidOut(font, pixelSize);
        const glm::vec3 right = (t->faceCamera ? camRight : tr.Right()) * unitsPerPixel;
        const glm::vec3 up = (t->faceCamera ? camUp : tr.Up()) * unitsPerPixel;
        // Text, rings and plain rectangles all ask for no texture and no depth test, so neighbours
        // in the order share a batch. No other batch is requested while this reference is in use.
        auto& out = BatchFor(f, nullptr, false).vertices;
        auto emit = [&](glm::vec4 color, float edge) {
            const glm::vec4 params(2, edge, 0, 0);
            for (const GlyphQuad& q : block.quads) {
                const glm::vec3 corners[4] = {pos + right * q.min.x + up * q.min.y, pos + right * q.max.x + up * q.min.y,
                                              pos + right * q.max.x + up * q.max.y, pos + right * q.min.x + up * q.max.y};
                PushQuad(out, corners, q.uvMin, q.uvMax, color, params);
            }
        };
        // Distance-field glyphs: the outline is the same quads cut further out.
        if (t->outline > 0.0f) {
            glm::vec4 oc = V4(t->outlineColor);
            // The outline takes on the text's alpha, so both fade out together.
            oc.w *= t->color.a;
            emit(oc, Font::EdgeFor(t->outline * static_cast<float>(pixelSize), pixelSize));
        }
        // Emitted after the outline into the same batch, so the fill is drawn over it.
        emit(V4(t->color), 0.5f);
    }
}

}  // namespace platform
