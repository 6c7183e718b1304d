#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class LevelProgressController;
class ProgressFirstPlaceChanger;

// Marks the race group's leader, checked in every fifth frame. A bar must be
// above LeadThreshold to take the mark; ties go to the bar earlier in the
// group; once someone is marked, someone always is.
class ProgressGroupFirstPlaceHandler : public platform::Component {
public:
    static constexpr float LeadThreshold = 0.05f;
    static constexpr int CheckEveryFrames = 5;

    int CurrentFirstPlaceIndex() const { return _currentFirstPlaceIndex; }

    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<platform::Ref<LevelProgressController>> _progressControllers;
    std::vector<platform::Ref<ProgressFirstPlaceChanger>> _progressFirstPlaceChangers;
    int _currentFirstPlaceIndex = -1;
};
