#pragma once
#include "platform/core/Color.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Icons.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {

class Button;
class Canvas;
class FloatingJoystick;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
class Toggle;
class Transform;

// Short-hands for building UI from code (scene assembly, tests). Every element
// is anchored at `anchor` of its parent, at `position` (canvas units from the
// anchor) with `size`; pass anchorMin != anchorMax through the RectTransform
// afterwards to stretch.
class UIFactory {
public:
    static Canvas& CreateCanvas(Scene& scene, const std::string& name = "Canvas");
    static RectTransform& CreateRect(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                     glm::vec2 size);
    static Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, Color color, float cornerRadius = 0.0f);
    static Image& CreateIcon(Transform& parent, const std::string& name, IconKind icon, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, Color color = Color::White());
    static Text& CreateText(Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, float fontSize, Color color = Color::White(),
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A rounded button with a centred label.
    static Button& CreateButton(Transform& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, Color color);
    // A round switch showing `onIcon` while on and `offIcon` while off.
    static Toggle& CreateToggle(Transform& parent, const std::string& name, IconKind onIcon, IconKind offIcon,
                                glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // A horizontal bar: rounded background and a fill stretched by the value.
    // Display-only (not interactable) unless `interactable`.
    static Slider& CreateBar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, Color background, Color fill, bool interactable = false);
    // The floating joystick over the whole canvas, under every other element.
    static FloatingJoystick& CreateJoystick(Transform& canvas);
};

}  // namespace platform
