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
    ResidentProcess(const ResidentProcess&) = delete;
    ResidentProcess& operator=(const ResidentProcess&) = delete;
    // Runs fn inside the process; aborts when fn blocks (it must not wait on
    // the clock or on other programs).
    void Run(std::function<void()> fn);

private:
    Device& device_;
    std::shared_ptr<Process> process_;
    std::shared_ptr<Thread> thread_;
    std::function<void()> work_;
};

}  // namespace sim
