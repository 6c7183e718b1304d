#pragma once
#include <functional>

#include "platform/core/Routine.h"

// A routine waits on this until `condition` holds; the test runs once per frame.
class WaitForCondition : public platform::CustomYieldInstruction {
public:
    explicit WaitForCondition(std::function<bool()> condition) : _condition(std::move(condition)) {}

    bool KeepWaiting() override { return !_condition(); }

private:
    std::function<bool()> _condition;
};
