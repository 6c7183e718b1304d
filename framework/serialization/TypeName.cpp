#include "framework/serialization/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace KeldoGames::Serialization {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return type.name();
    // libc++ (the web's standard library) keeps its types in an inline
    // namespace, std::__2::vector; the name is the same on every target.
    std::string text = name.get();
    for (std::size_t at = text.find("std::__"); at != std::string::npos; at = text.find("std::__", at + 5)) {
        std::size_t end = at + 7;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > at + 7 && text.compare(end, 2, "::") == 0) text.erase(at + 5, end + 2 - (at + 5));
    }
    return text;
}

}  // namespace KeldoGames::Serialization
