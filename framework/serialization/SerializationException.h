#pragma once
#include <stdexcept>
#include <string>

namespace KeldoGames::Serialization {

// The framework's own exception type, for serializable components that want to
// report a fault of their own. The codec and the center raise the errors of
// SerializationErrors.h instead.
class SerializationException : public std::runtime_error {
public:
    explicit SerializationException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace KeldoGames::Serialization
