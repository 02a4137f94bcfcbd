// A simulated thread's own stack and register state. Switching between fibers
// is what makes one simulated CPU cheap: a switch saves and restores a few
// registers in user space, with no system call and no host thread hand-off.
#pragma once

#include <cstddef>
#include <functional>

namespace sim {

class Fiber {
public:
    // The host context that runs the scheduler.
    Fiber();
    Fiber(std::function<void()> body, size_t stackBytes);
    // Frees the stack. A fiber that has not finished is not unwound: nothing
    // runs on its stack again.
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Saves the current context into from and continues in to.
    static void Switch(Fiber& from, Fiber& to);

    bool Finished() const { return finished_; }

private:
    friend struct FiberEntry;

    [[noreturn]] void Run();
    // Called on arrival in a fiber: the one that jumped here is suspended at
    // jumperContext.
    void Arrived(void* jumperContext);
    static void* TakeContext(Fiber& fiber);

    // The suspended context, valid while this fiber is not running.
    void* context_ = nullptr;
    std::function<void()> body_;
    char* stack_ = nullptr;
    size_t stackBytes_ = 0;
    bool finished_ = false;
    // The fiber that last switched to this one, where it goes back to.
    Fiber* returnTo_ = nullptr;
    // Sanitizer bookkeeping for stack switches.
    void* fakeStack_ = nullptr;
    const void* ownStackBottom_ = nullptr;
    size_t ownStackSize_ = 0;
};

}  // namespace sim
