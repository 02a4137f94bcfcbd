// One simulated device for a whole fuzzing run: inputs are fed to the readers
// inside a simulated process, as the programs run them.
#pragma once

#include <cstdlib>
#include <string>

#include "sim/Device.h"

inline sim::Device& FuzzDevice(const char* name) {
    static sim::Device* device = [name] {
        auto* created = new sim::Device;
        std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/morvik-fuzz-" + name;
        std::string error;
        if (!created->Boot("minimal", folder, true, &error)) {
            std::fprintf(stderr, "fuzz: cannot boot the device: %s\n", error.c_str());
            std::abort();
        }
        return created;
    }();
    return *device;
}
