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
        T* first = nullptr;
        Visit<T>(_owner.GetGameObject(), mark, [&first](T* t) {
            if (!first) first = t;
        });
        field = first ? platform::Ref<T>(first) : platform::Ref<T>();
    }
    template <class T>
        requires std::is_base_of_v<platform::Component, T>
    void Inject(T*& field, InjectFieldAttribute mark) {
        T* first = nullptr;
        Visit<T>(_owner.GetGameObject(), mark, [&first](T* t) {
            if (!first) first = t;
        });
        field = first;
    }
    template <class List>
        requires(ReflectionUtils::ImplementsGenericInterface<List, std::vector>())
    void Inject(List& field, InjectFieldAttribute mark) {
        using Element = detail::ListElement<List>;
        // Straight into the field: a crowd's figures each fill a few lists
        // as they are built.
        field.clear();
        Visit<typename Element::Component>(_owner.GetGameObject(), mark,
                                           [&field](typename Element::Component* c) { field.push_back(Element::Make(c)); });
    }

    // The components of type T that `mark` finds for an object, in order.
    template <class T>
    static std::vector<T*> Find(const platform::GameObject& object, InjectFieldAttribute mark) {
        std::vector<T*> out;
        Visit<T>(object, mark, [&out](T* t) { out.push_back(t); });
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
    // Calls `f` with each of them that is a T. A mark of one scope meets no
    // component twice and is walked in place; several scopes go through
    // Candidates, which keeps each once.
    template <class T, class F>
    static void Visit(const platform::GameObject& object, InjectFieldAttribute mark, F&& f);
    template <class T, class F>
    static void VisitBelow(const platform::Transform& t, bool activeOnly, F& f);
    template <class T, class F>
    static void VisitObject(const platform::GameObject& object, bool activeOnly, F& f);
    static bool ActiveUpTheChain(const platform::GameObject& object);

    platform::Component& _owner;
};

template <class T, class F>
void FieldInjector::VisitObject(const platform::GameObject& object, bool activeOnly, F& f) {
    if (object.IsDestroyRequested()) return;
    if (activeOnly && !ActiveUpTheChain(object)) return;
    for (const auto& c : object.GetAllComponents()) {
        if (c->IsDestroyRequested()) continue;
        if (T* t = platform::detail::ComponentAs<T>(c.get())) f(t);
    }
}

template <class T, class F>
void FieldInjector::VisitBelow(const platform::Transform& t, bool activeOnly, F& f) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        const platform::Transform& child = *t.GetChild(i);
        VisitObject<T>(child.GetGameObject(), activeOnly, f);
        VisitBelow<T>(child, activeOnly, f);
    }
}

template <class T, class F>
void FieldInjector::Visit(const platform::GameObject& object, InjectFieldAttribute mark, F&& f) {
    const From from = mark.From();
    if (from == From::Self) return VisitObject<T>(object, mark.ActiveFieldsOnly(), f);
    if (from == From::Children) return VisitBelow<T>(object.GetTransform(), mark.ActiveFieldsOnly(), f);
    for (platform::Component* c : Candidates(object, mark))
        if (T* t = platform::detail::ComponentAs<T>(c)) f(t);
}

}  // namespace KeldoGames
