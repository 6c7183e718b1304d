/*
 * Hands out the registered generator, or else a fallback built on first use that keeps its place
 * between uses.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
RandomGenerator* g_current = nullptr;

RandomGenerator& Fallback() {
    static RandomGenerator generator;
    return generator;
}
}  // namespace

void Random::SetCurrent(RandomGenerator* generator) { g_current = generator; }

RandomGenerator& Random::Current() { return g_current != nullptr ? *g_current : Fallback(); }

}  // namespace platform
