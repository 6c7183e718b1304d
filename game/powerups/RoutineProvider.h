#pragma once
#include "framework/utilities/Singleton.h"

// A host for routines of code that is not a scene component. The first one
// registered survives scene changes (as a root object); any later one, such as
// the copy in a newly loaded scene, removes its own object.
class RoutineProvider : public KeldoGames::Singleton<RoutineProvider> {
protected:
    void Awake() override;
};
