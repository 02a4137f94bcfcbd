#include "kernel/Fiber.h"

#include <cstdint>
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
extern "C" {
void __sanitizer_start_switch_fiber(void** fakeStackSave, const void* bottom, size_t size);
void __sanitizer_finish_switch_fiber(void* fakeStackSave, const void** bottomOld, size_t* sizeOld);
}
#endif

namespace sim {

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
    getcontext(&context_);
    context_.uc_stack.ss_sp = stack_;
    context_.uc_stack.ss_size = stackBytes_;
    context_.uc_link = nullptr;
    auto self = reinterpret_cast<uintptr_t>(this);
    makecontext(&context_, reinterpret_cast<void (*)()>(&Fiber::Trampoline), 2, static_cast<unsigned>(self >> 32),
                static_cast<unsigned>(self & 0xFFFFFFFFu));
}

Fiber::~Fiber() {
    if (stack_ != nullptr) munmap(stack_, stackBytes_);
}

void Fiber::Trampoline(unsigned high, unsigned low) {
    auto* self = reinterpret_cast<Fiber*>((static_cast<uintptr_t>(high) << 32) | low);
#ifdef SIM_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &self->returnTo_->ownStackBottom_, &self->returnTo_->ownStackSize_);
#endif
    self->Run();
}

void Fiber::Run() {
    body_();
    finished_ = true;
    // A finished fiber never runs again: hand the CPU back for good.
#ifdef SIM_ASAN
    __sanitizer_start_switch_fiber(nullptr, returnTo_->ownStackBottom_, returnTo_->ownStackSize_);
#endif
    setcontext(&returnTo_->context_);
}

void Fiber::Switch(Fiber& from, Fiber& to) {
    to.returnTo_ = &from;
#ifdef SIM_ASAN
    __sanitizer_start_switch_fiber(&from.fakeStack_, to.ownStackBottom_, to.ownStackSize_);
#endif
    swapcontext(&from.context_, &to.context_);
#ifdef SIM_ASAN
    __sanitizer_finish_switch_fiber(from.fakeStack_, nullptr, nullptr);
#endif
}

}  // namespace sim
