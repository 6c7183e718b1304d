#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

// A handle to a scene object or component that tests empty once the object is
// destroyed. Never dangles: the pointer is only handed out while the object's
// life token says it is alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.GetLifeToken()), _ptr(other.RawUnchecked()) {}

    void Reset(T* object = nullptr) {
        if (object) {
            _life = static_cast<const Object*>(object)->GetLifeToken();
            _ptr = object;
        } else {
            _life.reset();
            _ptr = nullptr;
        }
    }

    T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Same target (both may already be destroyed).
    friend bool operator==(const Ref& a, const Ref& b) { return a._ptr == b._ptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    const std::shared_ptr<platform::LifeToken>& GetLifeToken() const { return _life; }
    T* RawUnchecked() const { return _ptr; }

private:
    std::shared_ptr<platform::LifeToken> _life;
    T* _ptr = nullptr;
};

}  // namespace platform
