// One simulated CPU and the virtual clock. Exactly one simulated thread runs at
// a time; it gives the CPU up only inside a blocking call (Block). When no
// thread is ready, the clock jumps to the next deadline of a blocked thread or
// to the next scheduled event of the simulation itself.
//
// Two times, as on the device: the running time (Now), which stands still
// while the device is suspended and is what the tick count, Sleep, timers,
// wait time-outs and the device's own events count; and the elapsed time
// (Elapsed), which goes on through a suspend and is the person's time, the
// journal's and what the system time moves with. They are equal until the
// first suspend.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "kernel/Fiber.h"

namespace sim {

struct Thread;
using Ms = uint64_t;
constexpr Ms kNever = UINT64_MAX;

// Thrown inside a simulated thread that is being ended from outside (its
// process exits or the device is torn down); caught at the thread's entry.
struct ThreadKilled {};

class Scheduler {
public:
    // A thread that makes this many device calls while the clock stands still
    // is in a busy loop: on the device its polling would use up real time, here
    // time moves only while threads block, so it would spin for ever. Real
    // work stays far below: filling a message queue to its bound of 10,000
    // takes some 40,000 calls.
    static constexpr uint64_t kBusyCallLimit = 1000000;

    Scheduler();
    ~Scheduler();

    Ms Now() const { return suspended_ ? suspendedAt_ - asleepMs_ : elapsed_ - asleepMs_; }
    Ms Elapsed() const { return elapsed_; }
    Thread* Current() const { return current_; }
    bool InThread() const { return current_ != nullptr; }

    // Thread side. Deadlines are in running time.
    // Gives up the CPU until another party calls MakeReady or the deadline is
    // reached. Throws ThreadKilled when the thread is being ended.
    void Block(Ms deadline = kNever);
    // Stays ready but lets every other ready thread run first.
    void Yield();
    // Counts a device call of the current thread; the call that reaches
    // kBusyCallLimit at one moment stops the thread for good (onBusyThread
    // says so first): it never returns, unless the thread is ended.
    void CountCall();

    // Either side.
    void MakeReady(Thread* thread);
    void Start(Thread* thread);

    // Events of the simulation itself (scripted input, key repeat, device
    // timers), at a moment of running time: an event that is due runs also
    // while the device is suspended, one that is not waits for the wake-up.
    // They run on the host context and must not block.
    using EventId = uint64_t;
    EventId At(Ms when, std::function<void()> action);
    void Cancel(EventId id);

    // Host side: runs threads and advances the clock until the elapsed time
    // `until` is reached and nothing is ready. Returns early when `stop`
    // answers true (checked whenever the CPU returns to the host).
    void RunUntil(Ms until, const std::function<bool()>& stop = {});
    // Runs ready threads without moving the clock.
    void RunReady();

    // While suspended, no thread runs and the running time stands still; the
    // elapsed time still moves, and events already due still run.
    void SetSuspended(bool suspended);
    bool Suspended() const { return suspended_; }

    // Takes the deadlines of finished threads out now rather than when they
    // come due, so that no deadline keeps a thread that ended waiting (one
    // killed by a restart, say) from being let go.
    void DropDeadlinesOfFinishedThreads();

    // Number of thread switches so far (for benchmarks and sanity checks).
    uint64_t Switches() const { return switches_; }

    // Called on the host context when a thread's fiber has finished.
    std::function<void(Thread*)> onThreadFinished;
    // Called on the busy thread itself, just before it is stopped.
    std::function<void(Thread*)> onBusyThread;

private:
    struct Deadline {
        Ms when;
        uint64_t sequence;
        Thread* thread;
        uint64_t token;
        bool operator>(const Deadline& other) const {
            return when != other.when ? when > other.when : sequence > other.sequence;
        }
    };
    struct Event {
        Ms when;
        uint64_t sequence;
        EventId id;
        bool operator>(const Event& other) const {
            return when != other.when ? when > other.when : sequence > other.sequence;
        }
    };

    void RunOne(Thread* thread);
    bool FireDue();
    // The elapsed time at which the next deadline or event is due.
    Ms NextDue();
    [[noreturn]] void StopBusyThread(Thread* thread);

    Ms elapsed_ = 0;
    Ms asleepMs_ = 0;     // running time lost to the suspends that have ended
    Ms suspendedAt_ = 0;  // elapsed time at which the current suspend began
    bool suspended_ = false;
    Thread* current_ = nullptr;
    Fiber host_;
    std::deque<Thread*> ready_;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<Deadline>> deadlines_;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    std::unordered_map<EventId, std::function<void()>> actions_;
    uint64_t sequence_ = 0;
    EventId nextEvent_ = 1;
    uint64_t switches_ = 0;
};

}  // namespace sim
