#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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
        // During a raise the handlers being called stay where they are: a new
        // one waits aside until the raise ends.
        std::vector<Slot>& into = _depth == 0 ? _slots : _added;
        if (into.capacity() == 0) into.reserve(2);  // most events have one or two
        into.push_back(Slot{s.id, std::move(handler), true});
        ++_live;
        if (_depth != 0) _dirty = true;
        return s;
    }

    void Unsubscribe(Subscription s) {
        for (std::vector<Slot>* list : {&_slots, &_added})
            for (auto& slot : *list) {
                if (slot.id == s.id && slot.alive) {
                    slot.alive = false;
                    --_live;
                    _dirty = true;
                    Compact();
                    return;
                }
            }
    }

    void UnsubscribeAll() {
        for (auto& slot : _slots) slot.alive = false;
        for (auto& slot : _added) slot.alive = false;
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
                // Valid throughout: subscriptions made now go to _added.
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
        for (Slot& slot : _added)
            if (slot.alive) _slots.push_back(std::move(slot));
        _added.clear();
    }

    // Plain lists, not a deque: an event costs nothing until someone
    // subscribes, and figures carry several.
    std::vector<Slot> _slots;
    std::vector<Slot> _added;  // subscribed during a raise, in order
    std::uint64_t _nextId = 1;
    std::size_t _live = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace platform
