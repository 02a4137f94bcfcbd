// A simulated process that stays for many calls: each Run hands work to its
// one thread and returns when the work is done. Fuzzing and benchmarks use it
// so that an input costs no process start and no journal lines.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sim/Device.h"

namespace sim {

class ResidentProcess {
public:
    ResidentProcess(Device& device, const std::wstring& imagePath);
    // A thread of its own in a process that already runs, so that the work
    // sees that program's process-local state and may call its code.
    ResidentProcess(Device& device, std::shared_ptr<Process> process);
    ResidentProcess(const ResidentProcess&) = delete;
    ResidentProcess& operator=(const ResidentProcess&) = delete;
    // Runs fn inside the process; aborts when fn blocks (it may wait on a
    // thread that is ready, as a sent message does, but not on the clock or on
    // a program that waits itself).
    void Run(std::function<void()> fn);

private:
    void StartThread();

    Device& device_;
    std::shared_ptr<Process> process_;
    std::shared_ptr<Thread> thread_;
    std::function<void()> work_;
};

}  // namespace sim
