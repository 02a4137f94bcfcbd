#include "kernel/Fiber.h"

#include <boost/context/detail/fcontext.hpp>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define SIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_ASAN 1
#endif
#endif

#ifdef SIM_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Boost.Context's fcontext: make_fcontext prepares a context at the top of a
// stack that starts in a function which must never return; jump_fcontext saves
// the callee-saved registers and the stack pointer, continues in the given
// context and returns, once something jumps back, that party's context and the
// pointer it passed. Unlike swapcontext it leaves the signal mask alone, so no
// system call is made; the simulation uses no signals. A context is good for one
// jump only: after it, the suspended party is known by what the jump returned.
//
// The pointer passed with every jump is the fiber being entered.
namespace context = boost::context::detail;

namespace sim {

namespace {
// Memory that was a stack keeps the sanitizer's marks of the frames that never
// returned (a fiber ends by jumping away, and one may be dropped while blocked),
// and fresh mappings can land where such a stack was. A stack starts and leaves
// without marks, as the sanitizer's own swapcontext clears them.
void ClearStackMarks(char* stack, size_t bytes) {
#ifdef SIM_ASAN
    __asan_unpoison_memory_region(stack, bytes);
#else
    (void)stack;
    (void)bytes;
#endif
}
}  // namespace

// A context is used up by the jump to it.
void* Fiber::TakeContext(Fiber& fiber) {
    void* context = fiber.context_;
    fiber.context_ = nullptr;
    return context;
}

struct FiberEntry {
    static void Enter(context::transfer_t from) noexcept {
        auto* self = static_cast<Fiber*>(from.data);
#ifdef SIM_ASAN
        __sanitizer_finish_switch_fiber(nullptr, &self->returnTo_->ownStackBottom_, &self->returnTo_->ownStackSize_);
#endif
        self->Arrived(from.fctx);
        self->Run();
    }
};

Fiber::Fiber() = default;

Fiber::Fiber(std::function<void()> body, size_t stackBytes) : body_(std::move(body)), stackBytes_(stackBytes) {
    void* memory = mmap(nullptr, stackBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "sim: cannot map a thread stack of %zu bytes\n", stackBytes_);
        std::abort();
    }
    stack_ = static_cast<char*>(memory);
    ownStackBottom_ = stack_;
    ownStackSize_ = stackBytes_;
    ClearStackMarks(stack_, stackBytes_);
    // The stack grows down from its end.
    context_ = context::make_fcontext(stack_ + stackBytes_, stackBytes_, &FiberEntry::Enter);
}

Fiber::~Fiber() {
    if (stack_ == nullptr) return;
    ClearStackMarks(stack_, stackBytes_);
    munmap(stack_, stackBytes_);
}

void Fiber::Arrived(void* jumperContext) { returnTo_->context_ = jumperContext; }

void Fiber::Run() {
    body_();
    finished_ = true;
    // A finished fiber never runs again: hand the CPU back for good.
    Fiber& back = *returnTo_;
    back.returnTo_ = this;
    void* target = TakeContext(back);
#ifdef SIM_ASAN
    // From here on this fiber's frames are gone for the sanitizer: nothing may
    // touch a local in memory.
    __sanitizer_start_switch_fiber(nullptr, back.ownStackBottom_, back.ownStackSize_);
#endif
    context::jump_fcontext(target, &back);
    std::abort();
}

void Fiber::Switch(Fiber& from, Fiber& to) {
    to.returnTo_ = &from;
#ifdef SIM_ASAN
    __sanitizer_start_switch_fiber(&from.fakeStack_, to.ownStackBottom_, to.ownStackSize_);
#endif
    context::transfer_t resumed = context::jump_fcontext(TakeContext(to), &to);
#ifdef SIM_ASAN
    __sanitizer_finish_switch_fiber(from.fakeStack_, nullptr, nullptr);
#endif
    from.Arrived(resumed.fctx);
}

}  // namespace sim
