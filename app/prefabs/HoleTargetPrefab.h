#pragma once
// The target template: the mannequin with a HoleTarget on its root, wired to
// the mannequin's parts.

#include "app/prefabs/Figure.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Prefab.h"

class HoleTargetPrefab {
public:
    static platform::Prefab Make();
    // The template's renewal of a used copy (Prefab::renew): the mannequin
    // renewed, a new HoleTarget on it; inactive, and awake once activated.
    static void Renew(platform::GameObject& root);
    // What a HoleTarget needs of a built mannequin.
    static HoleTarget::Wiring WiringFor(const FigureParts& parts);
};
