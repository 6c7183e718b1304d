/*
 * Assembles UI elements from game objects and components, the larger ones out of the smaller.
 * CreateRect makes the object and places it, CreatePanel puts an Image on that, CreateIcon gives
 * the panel a sprite, and the button, toggle and bar nest several of these under one background
 * that also carries the control. Creation and sibling order matter, because UISystem draws a
 * parent before its children and the children by index. Callers get a reference to the main
 * component and can adjust its fields afterwards.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform {

Canvas& UIFactory::CreateCanvas(Scene& scene, const std::string& name) {
    return scene.CreateGameObject(name).AddComponent<Canvas>();
}

RectTransform& UIFactory::CreateRect(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                     glm::vec2 size) {
    // The scene comes from the parent, so the new object joins the same scene as the element it
    // hangs under.
    GameObject& go = parent.GetGameObject().GetScene().CreateGameObject(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchored(anchor, position, size);
    return rt;
}

Image& UIFactory::CreatePanel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, Color color, float cornerRadius) {
    RectTransform& rt = CreateRect(parent, name, anchor, position, size);
    Image& img = rt.GetGameObject().AddComponent<Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

Image& UIFactory::CreateIcon(Transform& parent, const std::string& name, IconKind icon, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, Color color) {
    Image& img = CreatePanel(parent, name, anchor, position, size, color);
    img.sprite = Icons::Get(icon);
    img.preserveAspect = true;
    return img;
}

Text& UIFactory::CreateText(Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, float fontSize, Color color, TextAnchor alignment) {
    RectTransform& rt = CreateRect(parent, name, anchor, position, size);
    Text& t = rt.GetGameObject().AddComponent<Text>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    // Light type gets the game's dark outline; dark type on a light card reads
    // on its own, and a dark rim round it only thickens it into a blob.
    const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    // White has luminance 1, so 48 unit type gets an outline of 3.84; pure red has only 0.2126 and
    // gets none. Alpha plays no part in the choice.
    t.outline = luminance > 0.5f ? fontSize * 0.08f : 0.0f;
    return t;
}

Button& UIFactory::CreateButton(Transform& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, Color color) {
    // The background holds the position, the press area and the Button, while its children carry
    // what is seen. A height of 100 gives corners of radius 30.
    Image& bg = CreatePanel(parent, name, anchor, position, size, color, size.y * 0.3f);
    // A darker lip under the face reads as a chunky, pressable button.
    Image& lip = CreatePanel(bg.GetTransform(), "Lip", {0.5f, 0.5f}, {0, -size.y * 0.06f}, size,
                             {color.r * 0.7f, color.g * 0.7f, color.b * 0.75f, 1.0f}, size.y * 0.3f);
    // Keeps the lip the first child, so the face is drawn over it and only the lower edge shows, 6
    // units for a height of 100.
    lip.GetTransform().SetSiblingIndex(0);
    Image& face = CreatePanel(bg.GetTransform(), "Face", {0.5f, 0.5f}, {0, 0}, size, color, size.y * 0.3f);
    // Clearing the colour leaves only the lip and face visible. Presses still land here, since the
    // raycast looks at raycastTarget and the rectangle and not at the colour.
    bg.color = Color::Clear();
    bg.raycastTarget = true;
    // A child of the face, so it moves with it; a height of 100 gives type of size 42.
    CreateText(face.GetTransform(), "Label", label, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f);
    Button& b = bg.GetGameObject().AddComponent<Button>();
    // The face is the target graphic because the background is clear and the lip should keep its
    // own shade.
    b.targetGraphic = &face;
    b.normalColor = color;
    // 15% of the way to black: a channel of 0.8 becomes 0.68.
    b.pressedColor = Color::Lerp(color, Color::Black(), 0.15f);
    return b;
}

Toggle& UIFactory::CreateToggle(Transform& parent, const std::string& name, IconKind onIcon, IconKind offIcon,
                                glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Image& bg = CreateIcon(parent, name, IconKind::Circle, anchor, position, size, {1, 1, 1, 0.92f});
    // Created before On so that On is drawn over it. The toggle is given only On to show and hide;
    // this icon stays in place beneath and is uncovered when On is hidden.
    Image& off = CreateIcon(bg.GetTransform(), "Off", offIcon, {0.5f, 0.5f}, {0, 0}, size * 0.78f);
    Image& on = CreateIcon(bg.GetTransform(), "On", onIcon, {0.5f, 0.5f}, {0, 0}, size * 0.78f);
    (void)off;
    Toggle& t = bg.GetGameObject().AddComponent<Toggle>();
    t.graphic = &on.GetGameObject();
    t.tint = false;
    return t;
}

Slider& UIFactory::CreateBar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, Color background, Color fill, bool interactable) {
    Image& bg = CreatePanel(parent, name, anchor, position, size, background, size.y * 0.5f);
    // For a height of 50 the pad is 7, which leaves a fill 36 high with a corner radius of 18, so
    // its ends are half circles like the background's.
    const float pad = size.y * 0.14f;
    RectTransform& area = CreateRect(bg.GetTransform(), "Fill Area", {0.5f, 0.5f}, {0, 0}, size);
    // Replaces the fixed size given above with a rectangle that follows the background, inset by
    // the pad on every side.
    area.SetStretched({pad, pad}, {pad, pad});
    Image& f = CreatePanel(area.GetTransform(), "Fill", {0, 0}, {0, 0}, {0, 0}, fill, (size.y - 2 * pad) * 0.5f);
    // The fill was created with zero size; stretching it over the area is what gives it its
    // extent.
    f.GetComponent<RectTransform>()->SetStretched();
    Slider& s = bg.GetGameObject().AddComponent<Slider>();
    s.fillRect = f.GetComponent<RectTransform>();
    s.tint = false;
    if (!interactable) {
        s.SetInteractable(false);
        bg.raycastTarget = false;  // a display bar lets presses through to the game
    }
    // Comes after fillRect is assigned so that the starting value has a fill to act on, and raises
    // no onValueChanged.
    s.SetValueWithoutNotify(0.0f);
    return s;
}

FloatingJoystick& UIFactory::CreateJoystick(Transform& canvas) {
    GameObject& go = canvas.GetGameObject().GetScene().CreateGameObject("Joystick", &canvas);
    // As the first child it is walked before its siblings, so they draw over it.
    go.GetTransform().SetSiblingIndex(0);
    go.AddComponent<RectTransform>().SetStretched();
    return go.AddComponent<FloatingJoystick>();
}

}  // namespace platform
