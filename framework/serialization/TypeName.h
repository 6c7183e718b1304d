#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/serialization/Decimal.h"
#include "platform/core/Color.h"

namespace KeldoGames::Serialization {

// The stored value kinds and the full type names the codec reports for them.
// Exactly these C++ types are the nineteen kinds (std::optional<std::string> is
// the string kind holding a missing text).
template <class T>
struct StoredKind {
    static constexpr bool Supported = false;
};

#define KELDO_STORED_KIND(Type, Name)                  \
    template <>                                        \
    struct StoredKind<Type> {                          \
        static constexpr bool Supported = true;        \
        static constexpr const char* FullName = Name;  \
    };

KELDO_STORED_KIND(std::string, "std::string")
KELDO_STORED_KIND(std::optional<std::string>, "std::string")
KELDO_STORED_KIND(bool, "bool")
KELDO_STORED_KIND(std::uint8_t, "std::uint8_t")
KELDO_STORED_KIND(std::int8_t, "std::int8_t")
KELDO_STORED_KIND(std::int16_t, "std::int16_t")
KELDO_STORED_KIND(std::uint16_t, "std::uint16_t")
KELDO_STORED_KIND(std::int32_t, "std::int32_t")
KELDO_STORED_KIND(std::uint32_t, "std::uint32_t")
KELDO_STORED_KIND(std::int64_t, "std::int64_t")
KELDO_STORED_KIND(std::uint64_t, "std::uint64_t")
KELDO_STORED_KIND(char16_t, "char16_t")
KELDO_STORED_KIND(Decimal, "KeldoGames::Serialization::Decimal")
KELDO_STORED_KIND(double, "double")
KELDO_STORED_KIND(float, "float")
KELDO_STORED_KIND(glm::vec2, "glm::vec2")
KELDO_STORED_KIND(glm::vec3, "glm::vec3")
KELDO_STORED_KIND(glm::vec4, "glm::vec4")
KELDO_STORED_KIND(glm::quat, "glm::quat")
KELDO_STORED_KIND(platform::Color, "platform::Color")

#undef KELDO_STORED_KIND

template <class T>
inline constexpr bool IsStoredKind = StoredKind<T>::Supported;

// The demangled name of any type, as the compiler spells it.
std::string DemangledTypeName(const std::type_info& type);

// The full type name of T: the fixed name of a stored kind, else the compiler's.
template <class T>
std::string FullTypeName() {
    if constexpr (IsStoredKind<T>) {
        return StoredKind<T>::FullName;
    } else {
        return DemangledTypeName(typeid(T));
    }
}

}  // namespace KeldoGames::Serialization
