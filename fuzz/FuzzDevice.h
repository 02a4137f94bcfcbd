// One simulated device and one resident process for a whole fuzzing run:
// every input is handed to the readers inside that process, as the programs
// run them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/Device.h"
#include "sim/ResidentProcess.h"

class FuzzProcess {
public:
    explicit FuzzProcess(const char* name) {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/morvik-fuzz-" + name;
        std::string error;
        if (!device_.Boot("minimal", folder, true, &error)) {
            std::fprintf(stderr, "fuzz: cannot boot the device: %s\n", error.c_str());
            std::abort();
        }
        process_ = std::make_unique<sim::ResidentProcess>(device_, L"\\Windows\\fuzz.exe");
    }
    sim::Device& Device() { return device_; }
    // Runs one input. Nothing reads the journal of a fuzzing run, and a run of
    // millions of inputs must not hold every file write of every one. Each
    // input comes a millisecond after the one before: the device takes a
    // million calls at one moment for a thread's busy loop, and stops it.
    void Run(std::function<void()> fn) {
        process_->Run(std::move(fn));
        device_.journal.KeepFrom(device_.journal.Size());
        device_.RunFor(1);
    }

private:
    sim::Device device_;
    std::unique_ptr<sim::ResidentProcess> process_;
};
