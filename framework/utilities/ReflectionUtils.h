#pragma once
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace KeldoGames {

namespace detail {
template <template <class...> class Generic>
struct GenericBaseProbe {
    template <class... Args>
    static std::true_type Test(const Generic<Args...>*);
    static std::false_type Test(...);
};

template <class T>
struct ListElement;
template <class T, class A>
struct ListElement<std::vector<T*, A>> {
    using Component = T;
    static T* Make(T* c) { return c; }
};
template <class T, class A>
struct ListElement<std::vector<platform::Ref<T>, A>> {
    using Component = T;
    static platform::Ref<T> Make(T* c) { return platform::Ref<T>(c); }
};
}  // namespace detail

// Type questions the field filler asks, answered at compile time.
class ReflectionUtils {
public:
    // Whether Type is an instance of the class template Generic, or derives
    // from one (does a field's type "implement" std::vector, say).
    template <class Type, template <class...> class Generic>
    static constexpr bool ImplementsGenericInterface() {
        using Probe = detail::GenericBaseProbe<Generic>;
        return decltype(Probe::Test(static_cast<const std::remove_cvref_t<Type>*>(nullptr)))::value;
    }

    // A new list (std::vector of T* or of Ref<T>) holding the components in
    // order. Handing it a component that is not a T is a programming fault.
    template <class List>
    static List ComponentToList(std::span<platform::Component* const> components) {
        using Element = detail::ListElement<List>;
        List list;
        list.reserve(components.size());
        for (platform::Component* c : components) {
            auto* typed = dynamic_cast<typename Element::Component*>(c);
            if (c && !typed) throw std::invalid_argument("ComponentToList: a component is not of the list's type");
            list.push_back(Element::Make(typed));
        }
        return list;
    }
};

}  // namespace KeldoGames
