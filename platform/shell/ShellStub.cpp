// Placeholder hooks until the shell and the device's own programs land.
#include "shell/ShellState.h"
#include "sim/Device.h"

namespace sim::shell {
void Boot(Device& device) { device.shell = std::make_unique<ShellState>(); }
void OnProcessEnd(Device&, Process&, LeakReport&) {}
}  // namespace sim::shell
