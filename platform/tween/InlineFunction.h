#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Room>
class InlineFunction;

// A copyable callable like std::function with `Room` bytes of its own: a
// callable that fits is kept in place, a larger one on the heap. A tween's
// getter and setter hold a handle to their object and a pointer to the
// field, more than std::function keeps in place, and a tween is made for
// every coin, figure and HUD pop.
template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!f) return;  // an empty one stays empty, as std::function does
        }
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) { CopyFrom(other); }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->call(const_cast<void*>(static_cast<const void*>(&_room)), std::forward<Args>(args)...);
    }

    // Whether a callable of type F is kept in place.
    template <class F>
    static constexpr bool FitsInPlace() {
        return sizeof(F) <= Room && alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;
    }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    // As std::function: a void signature drops what the callable returns.
    template <class F>
    static R Invoke(F& f, Args&&... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, std::forward<Args>(args)...);
        } else {
            return std::invoke(f, std::forward<Args>(args)...);
        }
    }

    // One table per callable type: how to call, copy, move and destroy what
    // the room holds (the callable itself, or a pointer to it on the heap).
    struct Ops {
        R (*call)(void* room, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* room) noexcept;
    };

    template <class F>
    struct InPlace {
        static F& Get(void* room) { return *std::launder(static_cast<F*>(room)); }
        static R Call(void* room, Args&&... args) { return Invoke(Get(room), std::forward<Args>(args)...); }
        static void Copy(const void* from, void* to) { ::new (to) F(Get(const_cast<void*>(from))); }
        static void Move(void* from, void* to) noexcept {
            ::new (to) F(std::move(Get(from)));
            Get(from).~F();
        }
        static void Destroy(void* room) noexcept { Get(room).~F(); }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };

    template <class F>
    struct OnHeap {
        static F*& Get(void* room) { return *std::launder(static_cast<F**>(room)); }
        static R Call(void* room, Args&&... args) { return Invoke(*Get(room), std::forward<Args>(args)...); }
        static void Copy(const void* from, void* to) { ::new (to) F*(new F(*Get(const_cast<void*>(from)))); }
        static void Move(void* from, void* to) noexcept { ::new (to) F*(Get(from)); }
        static void Destroy(void* room) noexcept { delete Get(room); }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };

    template <class F, class A>
    void Emplace(A&& f) {
        if constexpr (FitsInPlace<F>()) {
            ::new (static_cast<void*>(&_room)) F(std::forward<A>(f));
            _ops = &InPlace<F>::ops;
        } else {
            ::new (static_cast<void*>(&_room)) F*(new F(std::forward<A>(f)));
            _ops = &OnHeap<F>::ops;
        }
    }

    void CopyFrom(const InlineFunction& other) {
        if (!other._ops) return;
        other._ops->copy(&other._room, &_room);
        _ops = other._ops;
    }
    void MoveFrom(InlineFunction& other) noexcept {
        if (!other._ops) return;
        other._ops->move(&other._room, &_room);
        _ops = std::exchange(other._ops, nullptr);
    }
    void Reset() noexcept {
        if (_ops) std::exchange(_ops, nullptr)->destroy(&_room);
    }

    const Ops* _ops = nullptr;
    alignas(void*) std::byte _room[Room < sizeof(void*) ? sizeof(void*) : Room];
};

}  // namespace platform
