/*
 * Turns anchors, pivot, position and size into rectangles and matrices, and maps between elements
 * and screen pixels. GetLocalRect climbs to the canvas and applies Layout at each level on the way
 * back down, while GetCanvasMatrix climbs the same chain to multiply in scale and turn. Because
 * Layout starts from parent.min, nested rects share one unscaled canvas space. The canvas's scale
 * factor is applied last on the way to pixels and divided out first on the way back.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace platform {

namespace {
// glm matrices are column-major, so the offset sits in the third column, where Apply's third
// component of 1 picks it up.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
}  // namespace

RectTransform::Rect RectTransform::Layout(const Rect& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                                          glm::vec2 pos, glm::vec2 size) {
    // For a parent spanning 0 to 200, both anchors and the pivot at 0.5, pos 10 and size 100: lo =
    // hi = 100, s = 100, pivotPoint = 110, and the rect spans 60 to 160.
    const glm::vec2 lo = parent.min + aMin * parent.Size();
    const glm::vec2 hi = parent.min + aMax * parent.Size();
    const glm::vec2 s = (hi - lo) + size;
    const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + pos;
    Rect r;
    r.min = pivotPoint - s * pivot;
    r.max = r.min + s;
    return r;
}

void RectTransform::SetAnchored(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetStretched(glm::vec2 minOffset, glm::vec2 maxOffset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    // With stretched anchors the size is the parent's plus sizeDelta.
    sizeDelta = -(minOffset + maxOffset);
    // With margins 10 and 30 in a parent 200 wide, sizeDelta is -40 and the position -10, so the
    // rect spans 10 to 170.
    anchoredPosition = (minOffset - maxOffset) * 0.5f;
}

RectTransform* RectTransform::GetParentRect() const {
    for (Transform* t = GetTransform().GetParent(); t; t = t->GetParent()) {
        // Ancestors without a RectTransform are skipped; a Canvas ends the search.
        if (auto* r = t->GetGameObject().GetComponent<RectTransform>()) return r;
        if (t->GetGameObject().GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

RectTransform::Rect RectTransform::GetLocalRect() const {
    Rect parent;
    // With neither a parent rect nor a canvas, the parent stays a zero-size rect at the origin.
    if (RectTransform* p = GetParentRect()) parent = p->GetLocalRect();
    else if (Canvas* c = GetCanvas()) parent.max = c->Size();
    return Layout(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

glm::mat3 RectTransform::GetCanvasMatrix() const {
    glm::mat3 parent(1.0f);
    if (RectTransform* p = GetParentRect()) parent = p->GetCanvasMatrix();
    const Rect r = GetLocalRect();
    const glm::vec2 pivotPoint = r.min + r.Size() * pivot;
    const Transform& t = GetTransform();
    const glm::vec3 s = t.GetLocalScale();
    // The turn about the screen's normal (z) of the local rotation.
    const glm::vec3 fwd = t.GetLocalRotation() * glm::vec3(1, 0, 0);
    const float angle = std::atan2(fwd.y, fwd.x);
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(std::cos(angle) * s.x, std::sin(angle) * s.x, 0.0f);
    rs[1] = glm::vec3(-std::sin(angle) * s.y, std::cos(angle) * s.y, 0.0f);
    // Read right to left: pivot to the origin, scale and turn, back again, then the ancestors'
    // transforms.
    return parent * Translate(pivotPoint) * rs * Translate(-pivotPoint);
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    const Rect r = GetLocalRect();
    const glm::mat3 m = GetCanvasMatrix();
    const float scale = GetCanvas() ? GetCanvas()->ScaleFactor() : 1.0f;
    // Slider and Text take corners 1 and 3, measured from corner 0, as the element's axes, so this
    // order must hold.
    const glm::vec2 c[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (int i = 0; i < 4; ++i) out[i] = Apply(m, c[i]) * scale;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixel) const {
    const float scale = GetCanvas() ? GetCanvas()->ScaleFactor() : 1.0f;
    const glm::mat3 m = GetCanvasMatrix();
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;  // scaled to nothing
    // Undoing the matrix on the point keeps this a plain min/max test, even for a turned element.
    return GetLocalRect().Contains(Apply(glm::inverse(m), pixel / scale));
}

glm::vec2 RectTransform::GetScreenPosition() const {
    const Rect r = GetLocalRect();
    const float scale = GetCanvas() ? GetCanvas()->ScaleFactor() : 1.0f;
    glm::mat3 parent(1.0f);
    if (RectTransform* p = GetParentRect()) parent = p->GetCanvasMatrix();
    // The element's own matrix is left out because it never moves the pivot.
    return Apply(parent, r.min + r.Size() * pivot) * scale;
}

void RectTransform::SetScreenPosition(glm::vec2 pixel) {
    const float scale = GetCanvas() ? GetCanvas()->ScaleFactor() : 1.0f;
    glm::mat3 parent(1.0f);
    if (RectTransform* p = GetParentRect()) parent = p->GetCanvasMatrix();
    if (std::abs(glm::determinant(parent)) < 1e-12f) return;
    const glm::vec2 wanted = Apply(glm::inverse(parent), pixel / scale);
    // anchoredPosition shifts the rect one to one, so adding the pivot's missing distance is
    // enough.
    anchoredPosition += wanted - GetLocalRect().min - GetLocalRect().Size() * pivot;
}

}  // namespace platform
