#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace platform {

// Returned by Event::Subscribe; pass it to Unsubscribe.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A multicast event. Raise() calls the handlers synchronously in subscription
// order. Handlers may subscribe and unsubscribe (themselves or others) while
// the event is being raised: a handler added during a raise is first called by
// the next raise; one removed during a raise is not called again, even later
// in the same raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) {
        Subscription s{_nextId++};
        _slots.push_back(Slot{s.id, std::move(handler), true});
        ++_live;
        return s;
    }

    void Unsubscribe(Subscription s) {
        for (auto& slot : _slots) {
            if (slot.id == s.id && slot.alive) {
                slot.alive = false;
                --_live;
                _dirty = true;
                break;
            }
        }
        Compact();
    }

    void UnsubscribeAll() {
        for (auto& slot : _slots) slot.alive = false;
        _live = 0;
        _dirty = true;
        Compact();
    }

    // Raises the event; nothing happens without subscribers.
    void Raise(Args... args) {
        if (_live == 0) return;
        ++_depth;
        const std::size_t n = _slots.size();
        try {
            for (std::size_t i = 0; i < n; ++i) {
                // A deque keeps references valid when handlers subscribe.
                Slot& slot = _slots[i];
                if (slot.alive) slot.handler(args...);
            }
        } catch (...) {
            --_depth;
            Compact();
            throw;
        }
        --_depth;
        Compact();
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    std::size_t SubscriberCount() const { return _live; }
    bool HasSubscribers() const { return _live != 0; }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        bool alive;
    };

    void Compact() {
        if (_depth != 0 || !_dirty) return;
        _dirty = false;
        _slots.erase(std::remove_if(_slots.begin(), _slots.end(), [](const Slot& s) { return !s.alive; }),
                     _slots.end());
    }

    std::deque<Slot> _slots;
    std::uint64_t _nextId = 1;
    std::size_t _live = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace platform
