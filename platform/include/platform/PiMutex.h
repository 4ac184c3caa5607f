#pragma once
// Locks that a real-time thread shares with ordinary threads.
//
// A priority-inheriting mutex (PTHREAD_PRIO_INHERIT): while a thread of
// higher priority waits for it, the holder runs at that priority, so a
// screen or storage thread holding the lock cannot be kept off the
// processor by busy ordinary threads while the tick waits. Where the
// system has no priority-inheriting mutexes it is an ordinary one.
//
// Both kinds meet the standard's Lockable requirements (std::lock_guard,
// std::unique_lock). They are never destroyed: the unit's locks are used by
// threads that run until the process ends.
//
// Device and host alike (both Linux). Thread: any thread.

#include <pthread.h>

namespace platform {

class PiMutex {
public:
    PiMutex() : PiMutex(false) {}
    PiMutex(const PiMutex &) = delete;
    PiMutex &operator=(const PiMutex &) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex_); }

protected:
    explicit PiMutex(bool recursive);

private:
    pthread_mutex_t mutex_;
};

// The same, taken again by the thread that holds it without blocking; as
// often unlocked as locked.
class PiRecursiveMutex : public PiMutex {
public:
    PiRecursiveMutex() : PiMutex(true) {}
};

} // namespace platform
