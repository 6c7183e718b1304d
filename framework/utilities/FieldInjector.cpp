/*
 * Collects the components a mark points at and runs field injection over whole hierarchies. A
 * gatherer walks objects in scope order and builds one flat list, which the header's templates
 * then filter by type. Injection takes such a list for a prefab's root and everything below it,
 * then lets each component with marked fields pull its references through its own injector.
 */
#include "framework/utilities/FieldInjector.h"

#include <bit>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace KeldoGames {

namespace {

using platform::Component;
using platform::GameObject;
using platform::Transform;

// Active by the objects' own flags up the chain: it also holds inside a
// prefab build, before the objects have been woken.
bool IsActive(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        if (!t->GetGameObject().IsActiveSelf()) return false;
    }
    return true;
}

class Gatherer {
public:
    // Scopes overlap (the root holds the children, the scene holds
    // everything), so with several of them each component is kept once; a
    // single scope never meets a component twice and skips the bookkeeping.
    Gatherer(bool activeOnly, bool severalScopes) : _activeOnly(activeOnly), _dedupe(severalScopes) {}

    // Destroyed or inactive objects contribute nothing, but the walks still visit their children,
    // which are judged on their own.
    void Object(const GameObject& object) {
        if (object.IsDestroyRequested()) return;
        if (_activeOnly && !IsActive(object)) return;
        for (const auto& c : object.GetAllComponents()) {
            if (c->IsDestroyRequested()) continue;
            // Without deduplication the short circuit leaves the set untouched; otherwise insert
            // reports false for a component already kept, so its first position in the order wins.
            if (!_dedupe || _seen.insert(c.get()).second) _out.push_back(c.get());
        }
    }
    // Depth first, each child before its own descendants; the starting object is left out, so
    // callers add it themselves when they want it.
    void Below(const Transform& t) {
        for (int i = 0; i < t.ChildCount(); ++i) {
            const Transform& child = *t.GetChild(i);
            Object(child.GetGameObject());
            Below(child);
        }
    }
    void SceneObjects(const platform::Scene& scene) {
        for (const auto& o : scene.Objects()) Object(*o);
    }
    // Moves the list out, so a gatherer is good for one result.
    std::vector<Component*> Take() { return std::move(_out); }

private:
    bool _activeOnly;
    bool _dedupe;
    std::unordered_set<const Component*> _seen;
    std::vector<Component*> _out;
};

}  // namespace

bool FieldInjector::ActiveUpTheChain(const GameObject& object) { return IsActive(object); }

std::vector<Component*> FieldInjector::Candidates(const GameObject& object, InjectFieldAttribute mark) {
    const From from = mark.From();
    // Each scope is one bit: Self | Children is 3, two bits set, so duplicates are tracked; Parent
    // alone is 4, one bit, so they are not.
    Gatherer g(mark.ActiveFieldsOnly(), std::popcount(static_cast<std::uint32_t>(from)) > 1);
    const Transform& self = object.GetTransform();
    if (HasFlag(from, From::Self)) g.Object(object);
    if (HasFlag(from, From::Children)) g.Below(self);
    if (HasFlag(from, From::Parent)) {
        for (const Transform* p = self.GetParent(); p; p = p->GetParent()) g.Object(p->GetGameObject());
    }
    if (HasFlag(from, From::Root)) {
        // An object without a parent is its own root.
        const Transform* root = &self;
        while (root->GetParent()) root = root->GetParent();
        g.Object(root->GetGameObject());
        g.Below(*root);
    }
    if (HasFlag(from, From::Scene)) g.SceneObjects(object.GetScene());
    if (HasFlag(from, From::Any)) {
        platform::Engine& engine = object.GetScene().GetEngine();
        g.SceneObjects(engine.ActiveScene());
        g.SceneObjects(engine.PersistentScene());
    }
    return g.Take();
}

int FieldInjector::InjectHierarchy(GameObject& root) {
    // Inactive objects are included, and the list is complete before the first field is filled.
    Gatherer g(false, false);
    g.Object(root);
    g.Below(root.GetTransform());
    int filled = 0;
    for (Component* c : g.Take()) {
        if (auto* marked = platform::detail::ComponentAs<IHasInjectedFields>(c)) {
            FieldInjector injector(*c);
            marked->InjectFields(injector);
            // Counts components that were asked to fill their fields, even if a lookup found
            // nothing.
            ++filled;
        }
    }
    return filled;
}

platform::Prefab FieldInjector::WithInjection(platform::Prefab prefab) {
    auto build = std::move(prefab.build);
    return platform::Prefab(std::move(prefab.name), [build = std::move(build)](GameObject& root) {
        // The build must run first, since injection can only find objects and components that
        // already exist.
        if (build) build(root);
        InjectHierarchy(root);
    });
}

}  // namespace KeldoGames
