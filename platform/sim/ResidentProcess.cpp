/*
 * Keeps one simulated thread waiting for work, passed to it through work_. Run sets work_, wakes
 * the thread and lets the scheduler run.
 */
#include "sim/ResidentProcess.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

ResidentProcess::ResidentProcess(Device& device, const std::wstring& imagePath) : device_(device) {
    process_ = device_.CreateProcess(imagePath, nullptr, L"");
    StartThread();
}

ResidentProcess::ResidentProcess(Device& device, std::shared_ptr<Process> process)
    : device_(device), process_(std::move(process)) {
    StartThread();
}

void ResidentProcess::StartThread() {
    thread_ = device_.CreateThreadIn(*process_, [this]() -> DWORD {
        for (;;) {
            while (!work_) device_.scheduler.Block();
            work_();
            // Cleared only after the call returns, so work_ still being set tells Run that the
            // work did not finish.
            work_ = nullptr;
        }
    });
    device_.scheduler.RunReady();
}

void ResidentProcess::Run(std::function<void()> fn) {
    work_ = std::move(fn);
    device_.scheduler.MakeReady(thread_.get());
    device_.scheduler.RunReady();
    if (work_) {
        std::fprintf(stderr, "sim: work given to a resident process blocked\n");
        std::abort();
    }
}

}  // namespace sim
