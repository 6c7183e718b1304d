#pragma once
#include "framework/utilities/Singleton.h"
#include "platform/core/Event.h"

class GameManager;

// Decides an attempt: derives the points goal at each load, reports progress
// every frame of play, the win at the goal and the loss when the countdown
// runs out during play.
class LevelCompleteDetector : public KeldoGames::Singleton<LevelCompleteDetector> {
public:
    platform::Event<float> LevelProgressUpdateEvent;
    platform::Event<> LevelCompletedEvent;
    platform::Event<> LevelFailedEvent;

    // The goal of the level just generated: winPercent of all target points,
    // rounded half to even, cut down to a multiple of 10.
    void Init();
    int PointsCountToWin() const { return _pointsCountToWin; }
    static int ComputeGoal(int winPercent, int pointsSum);

    void TestFailEvent() { LevelFailedEvent.Raise(); }
    void TestCompleteEvent() { LevelCompletedEvent.Raise(); }
    void TestProgressEvent() { LevelProgressUpdateEvent.Raise(0.5f); }

    void Awake() override;
    void Update() override;

private:
    void OnTimerExpired();

    int _pointsCountToWin = 0;
};
