#pragma once
#include <type_traits>
#include <vector>

#include "framework/utilities/InjectFieldAttribute.h"
#include "framework/utilities/ReflectionUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace KeldoGames {

class FieldInjector;

// A component with marked reference fields names them here, each with its
// mark; the injector fills them:
//
//   void InjectFields(FieldInjector& in) override {
//       in.Inject(_renderers, InjectFieldAttribute(From::Children));
//   }
class IHasInjectedFields {
public:
    virtual ~IHasInjectedFields() = default;
    virtual void InjectFields(FieldInjector& injector) = 0;
};

// Fills marked reference fields from the hierarchy and the scenes, the step
// that runs when a prefab is built (WithInjection) so that Awake already sees
// the references. A list field receives every component found, in scope
// order (see From); a single field the first one, or empty when none is found.
class FieldInjector {
public:
    explicit FieldInjector(platform::Component& owner) : _owner(owner) {}

    template <class T>
    void Inject(platform::Ref<T>& field, InjectFieldAttribute mark) {
        std::vector<T*> found = Find<T>(_owner.GetGameObject(), mark);
        field = found.empty() ? platform::Ref<T>() : platform::Ref<T>(found.front());
    }
    template <class T>
        requires std::is_base_of_v<platform::Component, T>
    void Inject(T*& field, InjectFieldAttribute mark) {
        std::vector<T*> found = Find<T>(_owner.GetGameObject(), mark);
        field = found.empty() ? nullptr : found.front();
    }
    template <class List>
        requires(ReflectionUtils::ImplementsGenericInterface<List, std::vector>())
    void Inject(List& field, InjectFieldAttribute mark) {
        using Element = typename detail::ListElement<List>::Component;
        std::vector<platform::Component*> found;
        for (Element* c : Find<Element>(_owner.GetGameObject(), mark)) found.push_back(c);
        field = ReflectionUtils::ComponentToList<List>(found);
    }

    // The components of type T that `mark` finds for an object, in order.
    template <class T>
    static std::vector<T*> Find(const platform::GameObject& object, InjectFieldAttribute mark) {
        std::vector<T*> out;
        for (platform::Component* c : Candidates(object, mark)) {
            if (auto* t = platform::detail::ComponentAs<T>(c)) out.push_back(t);
        }
        return out;
    }

    // Fills the marked fields of every component of the hierarchy under
    // `root`, the root included. Returns how many components were filled.
    static int InjectHierarchy(platform::GameObject& root);
    // The same prefab, whose build ends by filling its marked fields.
    static platform::Prefab WithInjection(platform::Prefab prefab);

private:
    // Every component in the mark's scopes, each once, in scope order.
    static std::vector<platform::Component*> Candidates(const platform::GameObject& object, InjectFieldAttribute mark);

    platform::Component& _owner;
};

}  // namespace KeldoGames
