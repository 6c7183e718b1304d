#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace platform::test {

// A manager of its own per test, stepped by hand; `log` records callbacks in
// the order they run.
class TweenTest : public ::testing::Test {
protected:
    void Step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }
    std::function<void()> Record(std::string what) {
        return [this, what = std::move(what)] { log.push_back(what); };
    }

    TweenManager tweens;
    std::vector<std::string> log;
};

}  // namespace platform::test
