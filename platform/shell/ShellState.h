// The shell's and the device programs' share of the device.
#pragma once

namespace sim {

struct ShellState {
    virtual ~ShellState() = default;
};

}  // namespace sim
