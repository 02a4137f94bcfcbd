// A simulated thread's own stack and register state. Switching between fibers
// is what makes one simulated CPU cheap: a switch costs a function call, not a
// host thread hand-off.
#pragma once

#include <cstddef>
#include <functional>
#include <ucontext.h>

namespace sim {

class Fiber {
public:
    // The host context that runs the scheduler.
    Fiber();
    Fiber(std::function<void()> body, size_t stackBytes);
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Saves the current context into from and continues in to.
    static void Switch(Fiber& from, Fiber& to);

    bool Finished() const { return finished_; }

private:
    static void Trampoline(unsigned high, unsigned low);
    void Run();

    ucontext_t context_{};
    std::function<void()> body_;
    char* stack_ = nullptr;
    size_t stackBytes_ = 0;
    bool finished_ = false;
    Fiber* returnTo_ = nullptr;
    // Sanitizer bookkeeping for stack switches.
    void* fakeStack_ = nullptr;
    const void* ownStackBottom_ = nullptr;
    size_t ownStackSize_ = 0;
};

}  // namespace sim
