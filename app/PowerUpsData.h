#pragma once
// The power-ups' designer values (assets/powerups.json), read at start-up:
//   magnet.period         whole seconds of rest between two magnets
//   magnet.duration       whole seconds a magnet stays on
//   rockets.speed         world units per second of a rocket's fall
//   balls.radius          world units, a ball's radius at ball size 1
//   lightnings.mainWidth  line width of the bolt from the sky
//   lightnings.otherWidth line width of the bolts to the figures
// Every field is required, within the ranges of the table in PowerUpsData.cpp,
// and no other is allowed; a fault is a platform::DataError naming file and
// field.

#include <filesystem>

struct PowerUpsSettings {
    int magnetPeriod = 0;
    int magnetDuration = 0;
    float rocketSpeed = 0.0f;
    float ballRadius = 0.0f;
    float mainLightningWidth = 0.0f;
    float otherLightningsWidth = 0.0f;
};

PowerUpsSettings LoadPowerUpsSettings(const std::filesystem::path& file);
