/*
 * Reads both numbers afresh on each call and puts 0 for a missing hole or detector, so "0/0" is
 * possible.
 */
#include "game/hud/PointsText.h"

#include "game/flow/LevelCompleteDetector.h"
#include "game/hole/Hole.h"

std::string PointsText() {
    const Hole* hole = Hole::Instance();
    const LevelCompleteDetector* detector = LevelCompleteDetector::Instance();
    return std::to_string(hole ? hole->AccumulatedPoints() : 0) + "/" +
           std::to_string(detector ? detector->PointsCountToWin() : 0);
}
