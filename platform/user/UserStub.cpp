// Placeholder hooks until the user subsystem lands.
#include "sim/Device.h"
#include "user/UserState.h"

namespace sim::user {
void Boot(Device& device) { device.user = std::make_unique<UserState>(); }
void OnThreadEnd(Device&, Thread&) {}
void OnProcessEnd(Device&, Process&, LeakReport&) {}
void PersonKey(Device&, BYTE, bool, bool) {}
void PersonTap(Device&, int, int) {}
void PersonAnswer(Device&, int) {}
int OpenMessageBoxes(const Device&) { return 0; }
}  // namespace sim::user
