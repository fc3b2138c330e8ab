#pragma once
// A fixed set of auto-reset events that one thread can wait on together. Signalling an
// event leaves it set until a wait takes it; a wait takes exactly one event and resets it,
// so a wake-up is never lost and never seen twice. Waits name the events they care about
// in priority order: when several are set, the first named one is taken.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>

template <typename Event, std::size_t Count> class AutoResetEvents {
public:
    // Sets the event (it stays set until taken) and wakes the waiters.
    void Signal(Event event) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            set_[Index(event)] = true;
        }
        changed_.notify_all();
    }

    // Waits without timeout until one of events is set, takes it and returns it.
    Event WaitAny(std::initializer_list<Event> events) {
        std::unique_lock<std::mutex> guard(mutex_);
        for (;;) {
            for (Event e : events) {
                if (set_[Index(e)]) {
                    set_[Index(e)] = false;
                    return e;
                }
            }
            changed_.wait(guard);
        }
    }

    void Wait(Event event) { WaitAny({event}); }

    // Whether the event is set now, without taking it.
    bool IsSet(Event event) const {
        std::lock_guard<std::mutex> guard(mutex_);
        return set_[Index(event)];
    }

private:
    static std::size_t Index(Event e) { return static_cast<std::size_t>(e); }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<bool, Count> set_{};
};
