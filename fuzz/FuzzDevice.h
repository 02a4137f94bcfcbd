// One simulated device and one resident process for a whole fuzzing run:
// every input is handed to the readers inside that process, as the programs
// run them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "sim/Device.h"
#include "sim/ResidentProcess.h"

class FuzzProcess {
public:
    // A device folder of this process's own: a fuzzing run and the replays of
    // the tests (of this build tree or another) may run at the same time, and
    // a fresh boot empties the folder.
    explicit FuzzProcess(const char* name) {
        const char* tmp = std::getenv("TMPDIR");
        folder_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/morvik-fuzz-" + name + "-" + std::to_string(getpid());
        std::string error;
        if (!device_->Boot("minimal", folder_, true, &error)) {
            std::fprintf(stderr, "fuzz: cannot boot the device: %s\n", error.c_str());
            std::abort();
        }
        process_ = std::make_unique<sim::ResidentProcess>(*device_, L"\\Windows\\fuzz.exe");
    }
    sim::Device& Device() { return *device_; }
    // Runs one input. Nothing reads the journal of a fuzzing run, and a run of
    // millions of inputs must not hold every file write of every one. Each
    // input comes a millisecond after the one before: the device takes a
    // million calls at one moment for a thread's busy loop, and stops it.
    void Run(std::function<void()> fn) {
        process_->Run(std::move(fn));
        device_->journal.KeepFrom(device_->journal.Size());
        device_->RunFor(1);
    }

    ~FuzzProcess() {
        process_.reset();
        device_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
    std::unique_ptr<sim::Device> device_ = std::make_unique<sim::Device>();
    std::unique_ptr<sim::ResidentProcess> process_;
};
