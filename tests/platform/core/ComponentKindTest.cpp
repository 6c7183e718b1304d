// A component's kind is remembered per class: answers for many classes asked
// in turn (more than the small table of latest answers holds, so they push
// each other out) stay those of a dynamic_cast.
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Base : Component {};
template <int N>
struct Leaf : Base {};
template <int N>
struct Other : Component {};

template <int... N>
void AddAll(GameObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Leaf<N>>(), ...);
    (o.AddComponent<Other<N>>(), ...);
}

template <class T>
int Wrong(Component* p) {
    return (detail::ComponentAs<T>(p) != nullptr) != (dynamic_cast<T*>(p) != nullptr) ? 1 : 0;
}

// Wrong answers over every component and kind, three times round.
template <int... N>
int WrongAnswers(GameObject& o, std::integer_sequence<int, N...>) {
    int wrong = 0;
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : o.GetAllComponents()) {
            Component* p = c.get();
            wrong += Wrong<Base>(p) + (Wrong<Leaf<N>>(p) + ...) + (Wrong<Other<N>>(p) + ...);
        }
    }
    return wrong;
}

TEST(ComponentKindTest, ManyClassesAskedInTurnGetTheAnswersOfACast) {
    Engine engine;
    GameObject& o = engine.CreateGameObject("Many");
    constexpr auto kinds = std::make_integer_sequence<int, 24>();
    AddAll(o, kinds);
    EXPECT_EQ(WrongAnswers(o, kinds), 0);
    EXPECT_EQ(o.GetComponent<Base>(), o.GetComponent<Leaf<0>>());
    EXPECT_EQ(o.GetComponent<Other<23>>(), dynamic_cast<Other<23>*>(o.GetAllComponents().back().get()));
}

}  // namespace
