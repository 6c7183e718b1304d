#include "framework/utilities/ListUtility.h"

namespace KeldoGames {

platform::RandomGenerator& ListUtility::RandomNumberGenerator() {
    // A separate stream from the game's own, derived from the same seed.
    static platform::RandomGenerator generator(platform::Random::Current().Seed() ^
                                               0x9e3779b97f4a7c15ULL);
    return generator;
}

}  // namespace KeldoGames
