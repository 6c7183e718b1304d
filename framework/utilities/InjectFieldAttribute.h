#pragma once
#include "framework/utilities/From.h"

namespace KeldoGames {

// The mark on a component's reference field: where the referenced components
// are found, and whether only those on active objects count.
class InjectFieldAttribute {
public:
    constexpr InjectFieldAttribute() = default;
    constexpr explicit InjectFieldAttribute(::KeldoGames::From from, bool activeFieldsOnly = false)
        : _from(from), _activeFieldsOnly(activeFieldsOnly) {}

    constexpr ::KeldoGames::From From() const { return _from; }
    constexpr bool ActiveFieldsOnly() const { return _activeFieldsOnly; }

private:
    ::KeldoGames::From _from = ::KeldoGames::From::Self;
    bool _activeFieldsOnly = false;
};

}  // namespace KeldoGames
