#pragma once
#include <cstdint>
#include <span>
#include <type_traits>

namespace KeldoGames {

// The largest of a list of numbers. The search starts from the lowest value of
// the kind, so an empty list gives that value; a NaN makes the double result NaN.
class LongMax {
public:
    static std::int64_t Max(std::span<const std::int64_t> numbers);
    static double Max(std::span<const double> numbers);

    // Max(3, 7, 5) over integers gives a 64-bit integer, with any floating
    // argument a double; Max() gives the smallest 64-bit integer.
    template <class... T>
        requires(std::is_arithmetic_v<T> && ...)
    static auto Max(T... numbers) {
        if constexpr ((std::is_integral_v<T> && ...)) {
            if constexpr (sizeof...(T) == 0) {
                return Max(std::span<const std::int64_t>());
            } else {
                const std::int64_t values[] = {static_cast<std::int64_t>(numbers)...};
                return Max(std::span<const std::int64_t>(values));
            }
        } else {
            const double values[] = {static_cast<double>(numbers)...};
            return Max(std::span<const double>(values));
        }
    }
};

}  // namespace KeldoGames
