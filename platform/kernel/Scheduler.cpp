/*
 * Switches between the host context and one fiber per simulated thread, and moves the clock on
 * when no thread can run. RunUntil drives it: it drains ready_, fires what is due, then jumps to
 * the moment NextDue gives. A thread comes back to the host through Block, Yield or its end, and
 * MakeReady puts it in ready_ again. Its wakeToken tells a live deadline from one left by an
 * earlier wait. Its scheduled count equals its entries in ready_ and deadlines_, so whatever
 * pushes or pops an entry must adjust it.
 */
#include "kernel/Scheduler.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/Process.h"

namespace sim {

namespace {
constexpr size_t kThreadStackBytes = 1024 * 1024;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::Start(Thread* thread) {
    Thread* self = thread;
    thread->fiber = std::make_unique<Fiber>(
        [self] {
            try {
                // A thread killed before its first turn ends here without entering its body.
                if (self->killed) throw ThreadKilled{};
                self->exitCode = self->body();
            } catch (const ThreadKilled&) {
                // An exit code set before the kill stays; STILL_ACTIVE becomes 0, so that a
                // finished thread does not look alive.
                if (self->exitCode == STILL_ACTIVE) self->exitCode = 0;
            }
            self->finished = true;
        },
        kThreadStackBytes);
    thread->started = true;
    thread->blocked = true;  // so that MakeReady queues it
    MakeReady(thread);
}

void Scheduler::MakeReady(Thread* thread) {
    // A second wake before the thread has run does nothing, so ready_ holds a thread at most once.
    if (thread->finished || thread->queued || !thread->blocked) return;
    thread->blocked = false;
    thread->queued = true;
    // Makes a deadline of the wait now ending stale: one pushed with token 3 no longer matches
    // once the token is 4.
    ++thread->wakeToken;
    ++thread->scheduled;
    ready_.push_back(thread);
}

void Scheduler::Block(Ms deadline) {
    Thread* self = current_;
    if (self == nullptr) {
        std::fprintf(stderr, "sim: a blocking call was made outside a simulated thread\n");
        std::abort();
    }
    if (self->killed) throw ThreadKilled{};
    // Must be set before the switch, or MakeReady would ignore the wake-up.
    self->blocked = true;
    if (deadline != kNever) {
        ++self->scheduled;
        deadlines_.push(Deadline{deadline, sequence_++, self, self->wakeToken});
    }
    Fiber::Switch(*self->fiber, host_);
    // Back on this thread: the scheduler set current_ before switching here.
    if (self->killed) throw ThreadKilled{};
}

void Scheduler::Yield() {
    Thread* self = current_;
    if (self == nullptr) return;
    // MakeReady passes over a thread that is not blocked; marked so, this one goes to the back of
    // ready_.
    self->blocked = true;
    MakeReady(self);
    Fiber::Switch(*self->fiber, host_);
    if (self->killed) throw ThreadKilled{};
}

void Scheduler::CountCall() {
    Thread* self = current_;
    // A busy thread is no longer counted, so device calls made from onBusyThread cannot start a
    // second stop.
    if (self == nullptr || self->busy || self->killed) return;
    if (self->callMoment != elapsed_) {
        self->callMoment = elapsed_;
        self->callsAtMoment = 0;
    }
    if (++self->callsAtMoment >= kBusyCallLimit) StopBusyThread(self);
}

void Scheduler::StopBusyThread(Thread* thread) {
    thread->busy = true;
    if (onBusyThread) onBusyThread(thread);
    // Whatever wakes it (a message, a signalled object) finds it stopped; only
    // its end (ThreadKilled from Block) takes it off this stack.
    for (;;) Block();
}

Scheduler::EventId Scheduler::At(Ms when, std::function<void()> action) {
    EventId id = nextEvent_++;
    actions_.emplace(id, std::move(action));
    Ms now = Now();
    // A moment already past becomes now, and the sequence number keeps events of one moment in the
    // order they were added.
    events_.push(Event{when < now ? now : when, sequence_++, id});
    return id;
}

// The entry in events_ stays behind; NextDue and FireDue skip an id that has no action.
void Scheduler::Cancel(EventId id) { actions_.erase(id); }

void Scheduler::DropDeadlinesOfFinishedThreads() {
    // A priority queue cannot be searched, so it is emptied and refilled; kept entries hold their
    // sequence numbers and so their order.
    std::vector<Deadline> kept;
    kept.reserve(deadlines_.size());
    for (; !deadlines_.empty(); deadlines_.pop()) {
        const Deadline& deadline = deadlines_.top();
        if (deadline.thread->finished) --deadline.thread->scheduled;
        else kept.push_back(deadline);
    }
    for (const Deadline& deadline : kept) deadlines_.push(deadline);
}

void Scheduler::SetSuspended(bool suspended) {
    // A repeated suspend must not move suspendedAt_. With a first suspend at elapsed 1000 and the
    // wake-up at 1500, asleepMs_ becomes 500 and Now goes on from 1000.
    if (suspended == suspended_) return;
    if (suspended)
        suspendedAt_ = elapsed_;
    else
        asleepMs_ += elapsed_ - suspendedAt_;
    suspended_ = suspended;
}

void Scheduler::RunOne(Thread* thread) {
    thread->queued = false;
    current_ = thread;
    ++switches_;
    Fiber::Switch(host_, *thread->fiber);
    current_ = nullptr;
    if (thread->fiber->Finished() || thread->finished) {
        thread->finished = true;
        // Nothing runs on the stack any more: give it back now rather than
        // with the process record, which outlives its threads.
        thread->fiber.reset();
        thread->body = nullptr;
        if (onThreadFinished) onThreadFinished(thread);
    }
}

void Scheduler::RunReady() {
    // Tested before each turn: when a thread suspends the device, the others stay queued until the
    // wake-up.
    while (!suspended_ && !ready_.empty()) {
        Thread* thread = ready_.front();
        ready_.pop_front();
        --thread->scheduled;
        if (thread->finished) continue;
        RunOne(thread);
    }
}

Ms Scheduler::NextDue() {
    while (!deadlines_.empty()) {
        const Deadline& top = deadlines_.top();
        if (top.thread->finished || !top.thread->blocked || top.token != top.thread->wakeToken) {
            --top.thread->scheduled;
            deadlines_.pop();
            continue;
        }
        break;
    }
    while (!events_.empty() && actions_.find(events_.top().id) == actions_.end()) events_.pop();
    // Asleep, the running time stands still: only what is due already comes
    // before the wake-up (and thread deadlines not even that, see FireDue).
    if (suspended_) return !events_.empty() && events_.top().when <= Now() ? elapsed_ : kNever;
    Ms next = kNever;
    if (!deadlines_.empty()) next = deadlines_.top().when;
    if (!events_.empty() && events_.top().when < next) next = events_.top().when;
    // Deadlines are in running time, the result in elapsed time: due at 2000 after 500 ms asleep
    // gives 2500. The test keeps the sum from wrapping.
    return next > kNever - asleepMs_ ? kNever : next + asleepMs_;
}

// Fires everything due at the running time: simulation events first (in their
// order), then thread deadlines. Returns true when anything fired.
bool Scheduler::FireDue() {
    bool fired = false;
    Ms now = Now();
    while (!events_.empty() && events_.top().when <= now) {
        Event event = events_.top();
        events_.pop();
        auto found = actions_.find(event.id);
        if (found == actions_.end()) continue;
        // Taken out before it runs, because the action may itself call At or Cancel and so change
        // actions_.
        auto action = std::move(found->second);
        actions_.erase(found);
        action();
        fired = true;
    }
    // Tested after the events, since one of them may have suspended or woken the device.
    if (!suspended_) {
        while (!deadlines_.empty() && deadlines_.top().when <= now) {
            Deadline deadline = deadlines_.top();
            deadlines_.pop();
            Thread* thread = deadline.thread;
            --thread->scheduled;
            if (thread->finished || !thread->blocked || deadline.token != thread->wakeToken) continue;
            MakeReady(thread);
            fired = true;
        }
    }
    return fired;
}

void Scheduler::RunUntil(Ms until, const std::function<bool()>& stop) {
    for (;;) {
        RunReady();
        if (stop && stop()) return;
        FireDue();
        if (!ready_.empty() && !suspended_) continue;
        Ms next = NextDue();
        if (next > until || next == kNever) {
            // Nothing more is due by then, so the clock goes straight to the end; without an end
            // it stays where it is.
            if (until != kNever && until > elapsed_) elapsed_ = until;
            FireDue();
            if (!ready_.empty() && !suspended_) continue;
            return;
        }
        if (next > elapsed_) elapsed_ = next;
    }
}

}  // namespace sim
