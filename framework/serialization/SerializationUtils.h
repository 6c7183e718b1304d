#pragma once
#include <algorithm>
#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/serialization/Decimal.h"
#include "framework/serialization/NumberText.h"
#include "framework/serialization/SerializationErrors.h"
#include "framework/serialization/TypeName.h"

namespace KeldoGames::Serialization {

// The text form of every stored value kind, as players' devices already hold it.
// Forms (written; read back):
//   string          the text itself; "Nil" is a missing text
//   bool            "True" / "False"; any letter case, white space around
//   integers        decimal digits with "-"; white space around and one leading
//                   sign allowed, else FormatError, beyond range OverflowError
//   char16_t        the character; a text of exactly one UTF-16 unit
//   Decimal         fixed 7 places, half away from zero; lenient (0 on failure)
//   double / float  rounded to 15 / 7 significant digits, then fixed 7 places;
//                   lenient readers: "," groups, exponent, NaN/Infinity; 0 on failure
//   vectors, quat   "(x, y[, z[, w]])"; colour "RGBA(r, g, b, a)"; reading drops the
//                   first (five for colours) and the last character, splits at ","
//                   and reads each part as a float; too few parts is a FormatError
//   collections     element texts joined by "#"; reading drops empty pieces
// Any other C++ type is refused with NotSupportedError.
class SerializationUtils {
public:
    static constexpr const char* StringFormat = "F7";
    static constexpr char CollectionElementsSeperator = '#';
    static constexpr const char* NullValue = "Nil";
    static constexpr const char* UndefinedPrefsKey = "Undefined";

    // One value's text. std::nullopt, nullptr and a null const char* give "Nil".
    template <class T>
    static std::string FromObjectToString(const T& value);
    static std::string FromObjectToString(const char* value) { return value ? std::string(value) : NullValue; }
    static std::string FromObjectToString(std::nullptr_t) { return NullValue; }

    // One value of kind T read from text. For std::string "Nil" reads as the
    // empty text (a std::string cannot be missing); std::optional<std::string>
    // reads it as std::nullopt.
    template <class T>
    static T FromStringToObject(std::string_view value);

    template <class Range>
    static std::string FromCollectionToString(const Range& collection);
    template <class TElement>
    static std::vector<TElement> FromStringToArray(std::string_view value);
    // The same, sized for the number of pieces up front.
    template <class TElement>
    static std::vector<TElement> FromStringToList(std::string_view value);

    // True exactly for the stored kinds (not for collections of them).
    static bool IsTypeSupported(const std::type_info& type);
    template <class T>
    static constexpr bool IsTypeSupported() {
        return IsStoredKind<T>;
    }

    // Whether a current value equals one read back from storage. An empty
    // std::any is a missing value. Numbers, bool and text compare exactly (NaN
    // equals NaN, as stored values do); vectors and colours after a trip through
    // their text, within 1e-5; rotations by a dot product above 0.999999.
    static bool CompareValueWithSerializedValue(const std::type_info& type, const std::any& value,
                                                const std::any& serializedValue);
    template <class T>
    static bool CompareValueWithSerializedValue(const T& value, const T& serializedValue) {
        return CompareValueWithSerializedValue(typeid(T), std::any(value), std::any(serializedValue));
    }

    static std::string FromVector2ToString(const glm::vec2& value);
    static glm::vec2 FromStringToVector2(std::string_view value);
    static std::string FromVector3ToString(const glm::vec3& value);
    static glm::vec3 FromStringToVector3(std::string_view value);
    static std::string FromVector4ToString(const glm::vec4& value);
    static glm::vec4 FromStringToVector4(std::string_view value);
    static std::string FromQuaternionToString(const glm::quat& value);
    static glm::quat FromStringToQuaternion(std::string_view value);
    static std::string FromColorToString(const platform::Color& value);
    static platform::Color FromStringToColor(std::string_view value);

    // "F7" in the fixed culture for any number kind.
    template <class T>
    static std::string FromFormattableToString(const T& value);

private:
    static float ParseFloatString(std::string_view value);
    static double ParseDoubleString(std::string_view value);
    static Decimal ParseDecimalString(std::string_view value);
    static bool ParseBoolString(std::string_view value);
    static char16_t ParseCharString(std::string_view value);
    static std::string FromCharToString(char16_t value);
    static std::string FromFloatToString(float value);
    static std::string FromDoubleToString(double value);
    // The float parts of a compound text after dropping `front` leading characters
    // and the last one; FormatError when fewer than `count`.
    static std::vector<float> ReadFloatParts(std::string_view value, std::size_t front, std::size_t count,
                                             const char* kindName);
    // The start of a text for error messages (stored texts can be long).
    static std::string Quote(std::string_view value);

    template <class Int>
    static Int ParseInteger(std::string_view value);
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
};

// ------------------------------------------------------------------ templates

template <class T>
std::string SerializationUtils::FromObjectToString(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (IsOptional<U>::value) {
        return value ? FromObjectToString(*value) : std::string(NullValue);
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<U, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<U, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<U, char16_t>) {
        return FromCharToString(value);
    } else if constexpr (std::is_same_v<U, std::uint8_t> || std::is_same_v<U, std::int8_t> ||
                         std::is_same_v<U, std::int16_t> || std::is_same_v<U, std::uint16_t> ||
                         std::is_same_v<U, std::int32_t> || std::is_same_v<U, std::uint32_t> ||
                         std::is_same_v<U, std::int64_t> || std::is_same_v<U, std::uint64_t>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<U, Decimal> || std::is_same_v<U, double> || std::is_same_v<U, float>) {
        return FromFormattableToString(value);
    } else if constexpr (std::is_same_v<U, glm::vec2>) {
        return FromVector2ToString(value);
    } else if constexpr (std::is_same_v<U, glm::vec3>) {
        return FromVector3ToString(value);
    } else if constexpr (std::is_same_v<U, glm::vec4>) {
        return FromVector4ToString(value);
    } else if constexpr (std::is_same_v<U, platform::Color>) {
        return FromColorToString(value);
    } else if constexpr (std::is_same_v<U, glm::quat>) {
        return FromQuaternionToString(value);
    } else {
        throw NotSupportedError(FullTypeName<U>());
    }
}

template <class T>
T SerializationUtils::FromStringToObject(std::string_view value) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value == NullValue) return std::nullopt;
        return std::string(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value == NullValue) return std::string();
        return std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBoolString(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return ParseCharString(value);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return ParseDecimalString(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDoubleString(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloatString(value);
    } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
                         std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
                         std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                         std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
        return ParseInteger<T>(value);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return FromStringToVector2(value);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return FromStringToVector3(value);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return FromStringToVector4(value);
    } else if constexpr (std::is_same_v<T, platform::Color>) {
        return FromStringToColor(value);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return FromStringToQuaternion(value);
    } else {
        throw NotSupportedError(FullTypeName<T>());
    }
}

template <class Range>
std::string SerializationUtils::FromCollectionToString(const Range& collection) {
    using Element = std::ranges::range_value_t<Range>;
    std::string out;
    bool first = true;
    for (auto&& element : collection) {
        if (!first) out.push_back(CollectionElementsSeperator);
        first = false;
        out += FromObjectToString(static_cast<const Element&>(element));
    }
    return out;
}

template <class TElement>
std::vector<TElement> SerializationUtils::FromStringToArray(std::string_view value) {
    std::vector<TElement> out;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(CollectionElementsSeperator, start);
        if (end == std::string_view::npos) end = value.size();
        if (end > start) out.push_back(FromStringToObject<TElement>(value.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

template <class TElement>
std::vector<TElement> SerializationUtils::FromStringToList(std::string_view value) {
    std::vector<TElement> out;
    out.reserve(static_cast<std::size_t>(std::count(value.begin(), value.end(), CollectionElementsSeperator)) + 1);
    // auto&& so that vector<bool>'s proxy elements bind too.
    for (auto&& element : FromStringToArray<TElement>(value)) out.push_back(std::move(element));
    return out;
}

template <class T>
std::string SerializationUtils::FromFormattableToString(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FromFloatToString(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return FromDoubleToString(value);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return value.ToFixedString(7);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return std::to_string(value) + ".0000000";
    } else {
        throw NotSupportedError(FullTypeName<T>());
    }
}

template <class Int>
Int SerializationUtils::ParseInteger(std::string_view value) {
    auto parsed = NumberText::Parse(value, NumberText::IntegerStyle);
    if (!parsed) throw FormatError(Quote(value) + " is not a valid " + FullTypeName<Int>());
    // digits x 10^exponent, where the exponent only counts trailing zeros here.
    const std::size_t length = parsed->digits.size() + static_cast<std::size_t>(parsed->exponent);
    unsigned __int128 magnitude = 0;
    bool tooLarge = length > 20;
    if (!tooLarge) {
        for (char c : parsed->digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        for (std::int64_t i = 0; i < parsed->exponent; ++i) magnitude *= 10;
    }
    using Limits = std::numeric_limits<Int>;
    const unsigned __int128 maxPositive = static_cast<unsigned __int128>(Limits::max());
    const unsigned __int128 maxNegative =
        Limits::is_signed ? static_cast<unsigned __int128>(Limits::max()) + 1 : 0;  // "-0" is fine
    if (tooLarge || magnitude > (parsed->negative ? maxNegative : maxPositive)) {
        throw OverflowError(Quote(value) + " is outside the range of " + FullTypeName<Int>());
    }
    if (!parsed->negative) return static_cast<Int>(magnitude);
    if constexpr (Limits::is_signed) {
        return static_cast<Int>(-static_cast<__int128>(magnitude));
    } else {
        return 0;
    }
}

}  // namespace KeldoGames::Serialization
