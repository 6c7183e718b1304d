/*
 * Sends the pointer to the UI and collects the UI's quads for the renderer. Raycast and Contribute
 * go through the same sorted canvases and the same tree walk, so the graphic drawn last at a point
 * is also the one that is hit. OnInput remembers the pressed selectable in _pressed from the press
 * to the release, across frames, and runs the joysticks last, once the UI has had its turn.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

// Canvases in drawing order.
std::vector<Canvas*> SortedCanvases() {
    std::vector<Canvas*> c;
    for (Canvas* canvas : Canvas::All())
        if (canvas->IsActiveAndEnabled()) c.push_back(canvas);
    // Stable, so canvases with equal sortingOrder keep their order from Canvas::All() and don't
    // swap places between frames.
    std::stable_sort(c.begin(), c.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return c;
}

// Every enabled graphic of a canvas, in drawing order (parents before children).
void Walk(Transform& t, const std::function<void(Graphic&)>& fn) {
    // An inactive object cuts off its whole subtree, whereas a disabled graphic is skipped alone
    // and its children are still visited.
    GameObject& go = t.GetGameObject();
    if (!go.IsActiveInHierarchy()) return;
    for (const auto& c : go.GetAllComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsEnabled()) fn(*g);
    for (int i = 0; i < t.ChildCount(); ++i) Walk(*t.GetChild(i), fn);
}

}  // namespace

UISystem::~UISystem() { OnShutdown(); }

void UISystem::OnShutdown() {
    if (_builder) _builder->RemoveContributor(this);
    // The destructor calls this again after a normal shutdown; the null pointer makes that second
    // call do nothing.
    _builder = nullptr;
}

Graphic* UISystem::Raycast(glm::vec2 pixel) {
    Graphic* hit = nullptr;
    for (Canvas* canvas : SortedCanvases()) {
        Walk(canvas->GetTransform(), [&](Graphic& g) {
            if (!g.raycastTarget) return;
            if (RectTransform* rt = g.GetRect(); rt && rt->ContainsScreenPoint(pixel)) hit = &g;  // later draws on top
        });
    }
    return hit;
}

void UISystem::OnInput(InputState& s) {
    if (s.pointerPressed) {
        if (Graphic* g = Raycast(s.pointerPosition)) {
            // Set before looking for a selectable, so a plain panel or a non-interactable control
            // also keeps the press from the game.
            s.pointerConsumed = true;
            Selectable* sel = g->GetGameObject().GetComponentInParent<Selectable>();
            if (sel && sel->IsActiveAndEnabled() && sel->IsInteractable()) {
                _pressed = sel;
                sel->OnPointerDown(s.pointerPosition);
            }
        }
    }
    // Also runs in the frame of the press itself, so a quick tap can get its down and up in one
    // call.
    if (Selectable* sel = _pressed.Get()) {
        if (s.pointerHeld) sel->OnPointerDrag(s.pointerPosition);
        // A pointer that is no longer held ends the press too, even without a release flag.
        if (s.pointerReleased || !s.pointerHeld) {
            RectTransform* rt = sel->GetComponent<RectTransform>();
            const bool inside = rt && rt->ContainsScreenPoint(s.pointerPosition);
            // Cleared before the callback, so the press is already over for any code that
            // OnPointerUp sets off.
            _pressed.Reset();
            sel->OnPointerUp(s.pointerPosition, inside);
        }
    }
    // Copy: a joystick's reaction may not change the list under us (into a
    // list that keeps its room: this runs every frame).
    _sticks.assign(FloatingJoystick::All().begin(), FloatingJoystick::All().end());
    for (FloatingJoystick* j : _sticks) j->ProcessInput(s);
}

void UISystem::Contribute(RenderFrame& frame, const CameraProjection&) {
    frame.fontAtlas = Font::Default()->Atlas().get();
    for (Canvas* canvas : SortedCanvases()) {
        Walk(canvas->GetTransform(), [&](Graphic& g) {
            const Texture* tex = nullptr;
            std::vector<QuadVertex> verts;
            g.Build(verts, tex);
            if (verts.empty()) return;
            // Start a new batch only when the texture changes.
            if (frame.uiQuads.empty() || (tex && frame.uiQuads.back().texture && frame.uiQuads.back().texture != tex)) {
                frame.uiQuads.push_back({});
                frame.uiQuads.back().depthTest = false;
            }
            // Graphics without a texture, such as text, join the current batch, and a batch
            // without one takes the first that arrives. Text, icon A, text, icon B thus makes two
            // batches: the first three together, then B.
            QuadBatch& b = frame.uiQuads.back();
            if (tex) b.texture = tex;
            b.vertices.insert(b.vertices.end(), verts.begin(), verts.end());
        });
    }
}

}  // namespace platform
