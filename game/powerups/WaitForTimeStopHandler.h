#pragma once

// The handle that ends a WaitForTimeWithStopHandler early. Once stopped it stays
// stopped, so a power-up makes a new handle for each cooldown and stops the
// current one when an upgrade should cut that cooldown short.
class WaitForTimeStopHandler {
public:
    void Stop() { _isStopped = true; }
    bool IsStopped() const { return _isStopped; }

private:
    bool _isStopped = false;
};
