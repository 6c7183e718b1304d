#pragma once
#include <string>
#include <string_view>

namespace KeldoGames {

// Double helpers for counters. Texts use one fixed culture in both directions:
// "." decimal point, "," group separator (see Serialization::NumberText).
class NumberUtils {
public:
    static double Clamp(double value, double min, double max);
    // The largest finite double for either infinity (also the negative one), else the number.
    static double Capture(double number);
    static bool IsInfinity(double number);
    // 17 significant digits in general form, so the text reads back exactly.
    static std::string DToStr(double number);
    // 0 for an absent (nullptr) or empty text; else the number (float style with
    // "," groups, NaN and Infinity accepted). Other text raises
    // Serialization::FormatError.
    static double StrToD(const char* numberStr);
    static double StrToD(std::string_view numberStr);
    // MinifyDouble from one million on, else the whole number with "," groups.
    static std::string DToStrMinified(double number);
    // Maps value from [from1, to1] onto [from2, to2], not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace KeldoGames
