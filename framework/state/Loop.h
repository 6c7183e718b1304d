#pragma once
#include <functional>

namespace KeldoGames {

// Bounded retry loops for behaviour code.
class Loop {
public:
    // Runs `body`, then tests `condition`, and repeats while the condition holds,
    // at most `attemptCount` runs in all (one run when attemptCount <= 1). The
    // condition is tested after every run, the last one included, so its side
    // effects happen once per run. The caller is not told whether the bound cut
    // the loop short.
    static void DoWhile(const std::function<bool()>& condition, const std::function<void()>& body,
                        int attemptCount = 10);
};

}  // namespace KeldoGames
