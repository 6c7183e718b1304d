/*
 * Runs a body and then its condition, over and over, up to a given number of runs.
 */
#include "framework/state/Loop.h"

namespace KeldoGames {

void Loop::DoWhile(const std::function<bool()>& condition, const std::function<void()>& body,
                   int attemptCount) {
    for (int runs = 1;; ++runs) {
        if (body) body();
        // An empty condition counts as false, so the body runs once.
        const bool again = condition ? condition() : false;
        if (runs >= attemptCount || !again) return;
    }
}

}  // namespace KeldoGames
