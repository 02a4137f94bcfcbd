// The system idle timer: programs reset it to keep the device from suspending
// itself (the idle count is the power model's, in device/Power.cpp).
#include "device/DisplayState.h"
#include "sim/Device.h"

void WINAPI SystemIdleTimerReset() {
    sim::Device& device = sim::Dev();
    device.lastIdleReset = device.Now();
    sim::device::IdleTimerReset(device);
}
