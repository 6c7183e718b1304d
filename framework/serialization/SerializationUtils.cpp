/*
 * Converts single values of the stored kinds to text and back, and decides whether a current value
 * still matches a stored one. The header's templates choose a branch by type at compile time and
 * end in the functions here. Vectors, rotations and colours are written through Compound and read
 * through ReadFloatParts, so each pair has to agree on prefix length and part order. Unreadable
 * numbers become zero, while bad bools, characters and compound shapes throw FormatError.
 */
#include "framework/serialization/SerializationUtils.h"

#include <cmath>
#include <typeindex>

namespace KeldoGames::Serialization {

namespace {

// NUL counts as white space here, so a bool text padded with zero bytes still reads.
bool IsTrimmed(char c) { return NumberText::IsWhite(c) || c == '\0'; }

std::string_view TrimWhiteAndNul(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Compound(const char* prefix, std::initializer_list<float> parts) {
    std::string out = prefix;
    bool first = true;
    for (float part : parts) {
        if (!first) out += ", ";
        first = false;
        out += SerializationUtils::FromFormattableToString(part);
    }
    return out + ")";
}

// Equality of boxed stored values: same kind and same value.
template <class T>
bool SameHeld(const std::any& a, const std::any& b) {
    // The casts throw std::bad_any_cast when the held type is not exactly T, so both sides must
    // have been checked to hold the same type.
    const T& x = std::any_cast<const T&>(a);
    const T& y = std::any_cast<const T&>(b);
    if constexpr (std::is_floating_point_v<T>) {
        // NaN never equals itself under ==, so without the second test a stored NaN would always
        // look changed.
        return x == y || (std::isnan(x) && std::isnan(y));
    } else {
        return x == y;
    }
}

// Picks the branch from the type of `a` alone. A scalar kind added to IsTypeSupported needs a
// branch here too, or its values never compare equal.
bool EqualScalars(const std::any& a, const std::any& b) {
    const std::type_info& t = a.type();
    if (t == typeid(std::string)) return SameHeld<std::string>(a, b);
    if (t == typeid(std::optional<std::string>)) return SameHeld<std::optional<std::string>>(a, b);
    if (t == typeid(bool)) return SameHeld<bool>(a, b);
    if (t == typeid(std::uint8_t)) return SameHeld<std::uint8_t>(a, b);
    if (t == typeid(std::int8_t)) return SameHeld<std::int8_t>(a, b);
    if (t == typeid(char16_t)) return SameHeld<char16_t>(a, b);
    if (t == typeid(std::int16_t)) return SameHeld<std::int16_t>(a, b);
    if (t == typeid(std::uint16_t)) return SameHeld<std::uint16_t>(a, b);
    if (t == typeid(std::int32_t)) return SameHeld<std::int32_t>(a, b);
    if (t == typeid(std::uint32_t)) return SameHeld<std::uint32_t>(a, b);
    if (t == typeid(std::int64_t)) return SameHeld<std::int64_t>(a, b);
    if (t == typeid(std::uint64_t)) return SameHeld<std::uint64_t>(a, b);
    if (t == typeid(Decimal)) return SameHeld<Decimal>(a, b);
    if (t == typeid(double)) return SameHeld<double>(a, b);
    if (t == typeid(float)) return SameHeld<float>(a, b);
    return false;
}

template <class V>
float SquaredDistance(const V& a, const V& b) {
    float sum = 0.0f;
    for (int i = 0; i < V::length(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

constexpr float kVectorEpsilonSquared = 9.99999944e-11f;  // 0.00001 squared, in single precision
// For unit quaternions the dot product is the cosine of half the angle between them, so this
// allows a difference of about 0.16 degrees.
constexpr float kRotationDotThreshold = 0.999999f;        // 1 - 0.000001

}  // namespace

std::string SerializationUtils::Quote(std::string_view value) {
    constexpr std::size_t kShown = 40;
    if (value.size() <= kShown) return "'" + std::string(value) + "'";
    return "'" + std::string(value.substr(0, kShown)) + "...'";
}

std::string SerializationUtils::FromFloatToString(float value) { return NumberText::FormatFixed(value, 7, 7); }

std::string SerializationUtils::FromDoubleToString(double value) { return NumberText::FormatFixed(value, 15, 7); }

float SerializationUtils::ParseFloatString(std::string_view value) {
    // The failure is swallowed, so callers cannot tell it from a stored zero. This holds inside
    // compounds too: "(1, x, 3)" reads as 1, 0, 3.
    return NumberText::ParseFloat(value).value_or(0.0f);
}

double SerializationUtils::ParseDoubleString(std::string_view value) {
    return NumberText::ParseDouble(value).value_or(0.0);
}

Decimal SerializationUtils::ParseDecimalString(std::string_view value) {
    return Decimal::Parse(value).value_or(Decimal());
}

bool SerializationUtils::ParseBoolString(std::string_view value) {
    std::string_view trimmed = TrimWhiteAndNul(value);
    if (EqualsIgnoreCase(trimmed, "true")) return true;
    if (EqualsIgnoreCase(trimmed, "false")) return false;
    // Empty or blank text also ends here, since it trims to nothing and matches neither word.
    throw FormatError(Quote(value) + " is not a valid bool");
}

// The lead byte gives the sequence length, the continuation bytes fill in the code, and the length
// must then cover the whole text. Nothing is trimmed, so a single space is a valid character.
// Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
char16_t SerializationUtils::ParseCharString(std::string_view value) {
    // Exactly one UTF-16 unit: one code point of the basic plane, in UTF-8.
    auto fail = [&]() -> char16_t { throw FormatError(Quote(value) + " is not exactly one character"); };
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(value[i]); };
    // The bounds test comes first, so a sequence cut short at the end of the text fails instead of
    // reading past it.
    auto continuation = [&](std::size_t i) { return i < value.size() && (byte(i) & 0xC0) == 0x80; };
    if (value.empty()) return fail();
    unsigned lead = byte(0);
    char32_t code = 0;
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        length = 1;
    } else if ((lead & 0xE0) == 0xC0 && continuation(1)) {
        code = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        length = 2;
        if (code < 0x80) return fail();  // overlong
    } else if ((lead & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        length = 3;
        // Codes below 0x800 have a shorter form, and D800 to DFFF are surrogate halves, which
        // UTF-8 does not encode.
        if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return fail();
    } else {
        return fail();  // four-byte sequences are two UTF-16 units; anything else is not UTF-8
    }
    // Rejects text that goes on after its first character, such as "ab".
    if (length != value.size()) return fail();
    return static_cast<char16_t>(code);
}

std::string SerializationUtils::FromCharToString(char16_t value) {
    // A lone surrogate has no UTF-8 form; it is written as U+FFFD.
    char32_t code = (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    std::string out;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC, which ParseCharString joins
        // back together.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

// With `front` 1 and `count` 2, "(1, 2, 3)" is cut to "1, 2, 3" and yields 1 and 2; surplus parts
// are ignored. The dropped characters are not compared with any expected bracket.
std::vector<float> SerializationUtils::ReadFloatParts(std::string_view value, std::size_t front, std::size_t count,
                                                      const char* kindName) {
    // The minimum length keeps the unsigned subtraction below from wrapping. "()" passes with an
    // empty inner text, gives one part of 0, and is then refused for having too few.
    if (value.size() < front + 1) throw FormatError(Quote(value) + " is too short for a " + kindName);
    std::string_view inner = value.substr(front, value.size() - front - 1);
    std::vector<float> parts;
    parts.reserve(count);
    std::size_t start = 0;
    while (parts.size() < count) {
        std::size_t end = inner.find(',', start);
        bool last = end == std::string_view::npos;
        parts.push_back(ParseFloatString(inner.substr(start, last ? std::string_view::npos : end - start)));
        if (last) break;
        start = end + 1;
    }
    if (parts.size() < count) {
        throw FormatError(Quote(value) + " has " + std::to_string(parts.size()) + " of the " +
                          std::to_string(count) + " parts of a " + kindName);
    }
    return parts;
}

std::string SerializationUtils::FromVector2ToString(const glm::vec2& v) { return Compound("(", {v.x, v.y}); }
std::string SerializationUtils::FromVector3ToString(const glm::vec3& v) { return Compound("(", {v.x, v.y, v.z}); }
std::string SerializationUtils::FromVector4ToString(const glm::vec4& v) {
    return Compound("(", {v.x, v.y, v.z, v.w});
}
std::string SerializationUtils::FromQuaternionToString(const glm::quat& q) {
    // The text order is x, y, z, w; the reader has to reorder for the glm constructor.
    return Compound("(", {q.x, q.y, q.z, q.w});
}
std::string SerializationUtils::FromColorToString(const platform::Color& c) {
    return Compound("RGBA(", {c.r, c.g, c.b, c.a});
}

glm::vec2 SerializationUtils::FromStringToVector2(std::string_view value) {
    auto p = ReadFloatParts(value, 1, 2, "glm::vec2");
    return {p[0], p[1]};
}
glm::vec3 SerializationUtils::FromStringToVector3(std::string_view value) {
    auto p = ReadFloatParts(value, 1, 3, "glm::vec3");
    return {p[0], p[1], p[2]};
}
glm::vec4 SerializationUtils::FromStringToVector4(std::string_view value) {
    auto p = ReadFloatParts(value, 1, 4, "glm::vec4");
    return {p[0], p[1], p[2], p[3]};
}
glm::quat SerializationUtils::FromStringToQuaternion(std::string_view value) {
    auto p = ReadFloatParts(value, 1, 4, "glm::quat");
    return glm::quat(p[3], p[0], p[1], p[2]);  // glm takes w first
}
platform::Color SerializationUtils::FromStringToColor(std::string_view value) {
    // Five is the length of "RGBA(", the prefix that FromColorToString writes.
    auto p = ReadFloatParts(value, 5, 4, "platform::Color");
    return {p[0], p[1], p[2], p[3]};
}

bool SerializationUtils::IsTypeSupported(const std::type_info& type) {
    // This is the runtime counterpart of the StoredKind specializations, and the two lists must
    // name the same types. std::type_index is used because std::type_info cannot be copied into an
    // array.
    static const std::type_index kinds[] = {
        typeid(std::string),   typeid(std::optional<std::string>),
        typeid(bool),          typeid(std::uint8_t),
        typeid(std::int8_t),   typeid(std::int16_t),
        typeid(std::uint16_t), typeid(std::int32_t),
        typeid(std::uint32_t), typeid(std::int64_t),
        typeid(std::uint64_t), typeid(char16_t),
        typeid(Decimal),       typeid(double),
        typeid(float),         typeid(glm::vec2),
        typeid(glm::vec3),     typeid(glm::vec4),
        typeid(glm::quat),     typeid(platform::Color),
    };
    return std::find(std::begin(kinds), std::end(kinds), std::type_index(type)) != std::end(kinds);
}

// `type` is passed separately because an empty std::any cannot tell which kind is missing. The
// vector, colour and rotation branches cast before the missing-value checks, so for those kinds
// both arguments must hold exactly that type, or std::bad_any_cast is thrown.
bool SerializationUtils::CompareValueWithSerializedValue(const std::type_info& type, const std::any& value,
                                                         const std::any& serializedValue) {
    // Only the current value takes the trip through text, because the stored one has already lost
    // its extra digits. The pointer argument is never read; it only tells the lambda which V to
    // use.
    auto vectorLike = [&]<class V>(const V*) {
        V current = FromStringToObject<V>(FromObjectToString(std::any_cast<const V&>(value)));
        // The limit applies to the whole distance: one component off by 0.000005 gives 2.5e-11 and
        // is equal, one off by 0.00002 gives 4e-10 and is not.
        return SquaredDistance(current, std::any_cast<const V&>(serializedValue)) < kVectorEpsilonSquared;
    };
    if (type == typeid(glm::vec2)) return vectorLike(static_cast<const glm::vec2*>(nullptr));
    if (type == typeid(glm::vec3)) return vectorLike(static_cast<const glm::vec3*>(nullptr));
    if (type == typeid(glm::vec4)) return vectorLike(static_cast<const glm::vec4*>(nullptr));
    if (type == typeid(platform::Color)) {
        auto toVec = [](const platform::Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); };
        platform::Color current = FromStringToColor(FromColorToString(std::any_cast<const platform::Color&>(value)));
        return SquaredDistance(toVec(current), toVec(std::any_cast<const platform::Color&>(serializedValue))) <
               kVectorEpsilonSquared;
    }
    if (type == typeid(glm::quat)) {
        glm::quat current = FromStringToQuaternion(FromQuaternionToString(std::any_cast<const glm::quat&>(value)));
        const glm::quat& stored = std::any_cast<const glm::quat&>(serializedValue);
        float dot = current.x * stored.x + current.y * stored.y + current.z * stored.z + current.w * stored.w;
        return dot > kRotationDotThreshold;
    }
    // Comes before the missing-value checks, so two empty values of an unsupported type throw
    // instead of comparing equal.
    if (!IsTypeSupported(type)) throw NotSupportedError(DemangledTypeName(type));
    if (!value.has_value() && !serializedValue.has_value()) return true;
    if (!value.has_value() || !serializedValue.has_value()) return false;
    // Guards the casts in SameHeld. A std::string and a std::optional<std::string> with the same
    // text differ here.
    if (value.type() != serializedValue.type()) return false;
    return EqualScalars(value, serializedValue);
}

}  // namespace KeldoGames::Serialization
