#pragma once

// Where a target is in its life on the level; the numbers are stable.
enum class HoleTargetState : int {
    Idle = 0,
    Running = 1,
    Ragdoll = 2,
    StandingUp = 3,
    Shocked = 4,
};
