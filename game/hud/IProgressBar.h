#pragma once

// A race bar of the heads-up display: the player's or a rival's.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    // Back to 0 at once.
    virtual void Reset() = 0;
    // The value shown.
    virtual float GetProgress() const = 0;
    virtual void SetProgress(float progress, bool isWithAnimation) = 0;
};
