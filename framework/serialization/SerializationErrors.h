#pragma once
#include <stdexcept>
#include <string>

namespace KeldoGames::Serialization {

// The errors the codec raises to its callers. A load that meets one stops there
// (the component is not marked loaded); the caller reports it.

// A kind the codec does not know: "Type '<full type name>' is not supported."
class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& fullTypeName)
        : std::logic_error("Type '" + fullTypeName + "' is not supported.") {}
};

// A stored text that does not have its kind's form (integers, bool, char, the
// parts of vectors, rotations and colours).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An integer text beyond its kind's range.
class OverflowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record text that cannot be unpacked: an entry without "!", a repeated name.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A component a caller needs is missing from the scenes.
class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace KeldoGames::Serialization
