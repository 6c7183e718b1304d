#pragma once
#include <string>

// "45/130": the hole's points against the level's goal, plain integers.
std::string PointsText();
