// The shell's and the device programs' share of the device: what the shell
// keeps that outlives one of its windows and that tests read.
#pragma once

#include <memory>

namespace sim {

struct ShellServices;  // notifications, device drivers, icons (shell/ShellServices.h)

struct ShellState {
    virtual ~ShellState() = default;
    // The sound volume that the volume buttons change, 0 to volumeMaximum
    // ([shell] volume and volume_maximum of the profile).
    int volume = 5;
    int volumeMaximum = 10;
    bool inputPanelUp = false;  // shell/InputPanel.h
    HWND taskBar = nullptr;     // the running shell's, repainted when the power changes
    std::shared_ptr<ShellServices> services;  // made on first use
};

}  // namespace sim
