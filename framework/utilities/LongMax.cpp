/*
 * Finds the largest value in one pass, for 64-bit integers and for doubles.
 */
#include "framework/utilities/LongMax.h"

#include <cmath>
#include <limits>

namespace KeldoGames {

std::int64_t LongMax::Max(std::span<const std::int64_t> numbers) {
    std::int64_t result = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t n : numbers) result = n > result ? n : result;
    return result;
}

double LongMax::Max(std::span<const double> numbers) {
    // The double type's min() is the smallest positive normal value, so the lowest finite one is
    // -max().
    double result = -std::numeric_limits<double>::max();
    for (double n : numbers) {
        // A plain n > result is false for a NaN and would pass over it.
        if (std::isnan(n) || std::isnan(result)) {
            result = std::numeric_limits<double>::quiet_NaN();
        } else if (n > result) {
            result = n;
        }
    }
    return result;
}

}  // namespace KeldoGames
