/*
 * Limits, remaps and converts doubles to and from text, leaving the number formats to NumberText
 * and LongInt.
 */
#include "framework/utilities/NumberUtils.h"

#include <cmath>
#include <limits>

#include "framework/serialization/NumberText.h"
#include "framework/serialization/SerializationErrors.h"
#include "framework/utilities/LongInt.h"

namespace KeldoGames {

using Serialization::NumberText;

// A NaN fails both comparisons and is returned unchanged.
double NumberUtils::Clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double NumberUtils::Capture(double number) {
    return IsInfinity(number) ? std::numeric_limits<double>::max() : number;
}

bool NumberUtils::IsInfinity(double number) { return std::isinf(number); }

std::string NumberUtils::DToStr(double number) { return NumberText::FormatGeneral17(number); }

double NumberUtils::StrToD(const char* numberStr) {
    // Null is caught here because a string_view must not be built from a null pointer.
    return numberStr == nullptr ? 0.0 : StrToD(std::string_view(numberStr));
}

double NumberUtils::StrToD(std::string_view numberStr) {
    if (numberStr.empty()) return 0.0;
    if (auto value = NumberText::ParseDouble(numberStr)) return *value;
    // The error quotes at most 40 characters, so a long text cannot flood the message.
    std::string shown(numberStr.substr(0, 40));
    throw Serialization::FormatError("'" + shown + (numberStr.size() > 40 ? "..." : "") + "' is not a number");
}

std::string NumberUtils::DToStrMinified(double number) {
    // 1234567 gives 1.23M and 999999 gives 999,999; negative numbers of any size take the grouped
    // form.
    if (number >= 1000000) return LongInt::MinifyDouble(number);
    return NumberText::FormatGrouped(number);
}

// from1 and to1 must differ, as their difference is the divisor. Remap(5, 0, 10, 100, 200) gives
// 0.5 * 100 + 100 = 150.
float NumberUtils::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace KeldoGames
