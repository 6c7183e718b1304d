#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KeldoGames::Serialization {

// A 128-bit decimal number: a 96-bit unsigned coefficient, a sign and a scale of
// 0 to 28 decimal places (value = +-coefficient / 10^scale), the decimal kind the
// stored data was written with. It carries what the codec needs: exact parsing,
// fixed-point writing with half-away-from-zero rounding, value equality.
class Decimal {
public:
    using Coefficient = unsigned __int128;
    static constexpr int MaxScale = 28;
    static constexpr Coefficient MaxCoefficient = (Coefficient(1) << 96) - 1;

    constexpr Decimal() = default;
    explicit Decimal(std::int64_t value);
    // nullopt when the coefficient needs more than 96 bits or the scale is out of 0..28.
    static std::optional<Decimal> FromParts(Coefficient coefficient, int scale, bool negative);
    // Number style of the fixed culture: white space around, a leading or trailing
    // sign, "." and "," group separators, no exponent. More places than 28, or
    // more digits than fit, are rounded half away from zero; nullopt when the
    // text is no number or its whole part is too large.
    static std::optional<Decimal> Parse(std::string_view text);

    // Fixed point with exactly `decimals` places, half away from zero.
    std::string ToFixedString(int decimals) const;
    double ToDouble() const;

    Coefficient GetCoefficient() const { return _coefficient; }
    int GetScale() const { return _scale; }
    bool IsNegative() const { return _negative; }

    // By value: 1.5 equals 1.50, and -0 equals 0.
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    Coefficient _coefficient = 0;
    int _scale = 0;
    bool _negative = false;
};

}  // namespace KeldoGames::Serialization
