/*
 * Builds the haptics switch under the given parent and returns pointers to it and its two icon
 * objects, which stay owned by the scene.
 */
#include "app/hud/HapticToggleHud.h"

#include "app/hud/HudStyle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

HapticToggleHud BuildHapticToggle(platform::RectTransform& parent) {
    HapticToggleHud hud;
    hud.toggle = &platform::UIFactory::CreateToggle(parent.GetTransform(), "HapticToggle", platform::IconKind::HapticsOn,
                                                     platform::IconKind::HapticsOff, {1.0f, 1.0f}, {-95, -110}, {124, 124});
    HudStyle::Lift(*hud.toggle->GetComponent<platform::Image>());
    platform::Transform& t = hud.toggle->GetTransform();
    // The icons are found by child name, so the names must match those the factory gives; an icon
    // not found stays null.
    for (int i = 0; i < t.ChildCount(); ++i) {
        platform::GameObject& child = t.GetChild(i)->GetGameObject();
        if (child.GetName() == "On") hud.on = &child;
        if (child.GetName() == "Off") hud.off = &child;
    }
    return hud;
}
