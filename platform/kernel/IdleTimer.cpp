// The system idle timer: programs reset it to keep the device from suspending
// itself. The device's own idle suspend comes with the power model; until
// then a reset is only remembered.
#include "sim/Device.h"

void WINAPI SystemIdleTimerReset() { sim::Dev().lastIdleReset = sim::Dev().Now(); }
