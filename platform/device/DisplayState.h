// The display's and the power manager's share of the device: the display
// driver's power state and orientation, and the idle timer that suspends the
// device after a while without input. The profile says what the driver can
// do ([display]) and how long the device waits ([power]); every boot starts
// with the display on, at 0 degrees, and the idle count from the boot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "MorvikPlatform.h"
#include "kernel/Scheduler.h"

namespace sim {

class Device;
namespace gdi {
struct GdiState;  // the framebuffer and the GDI objects (gdi/GdiState.h)
}

struct DisplayState {
    uint32_t bootCount = 0;       // the boot the state was made for
    bool powerEscapes = false;    // [display] power_escapes: GET/SETPOWERMANAGEMENT
    DWORD powerState = VideoPowerOn;
    bool rotates = false;         // [display] orientations given: the driver rotates
    DWORD orientations = 0;       // DMDO_ mask of the angles beside 0 degrees
    DWORD orientation = DMDO_0;
    Ms idleSuspendMs = 0;         // [power] idle_suspend_s; 0: never
    Ms lastActivity = 0;          // last input or SystemIdleTimerReset
    Scheduler::EventId idleCheck = 0;
    std::shared_ptr<gdi::GdiState> drawing;  // made by gdi/ on first use
};

namespace device {

// The device's display and power, (re)made from the profile on first use after a boot.
DisplayState& Display(Device& device);
// The orientation as DMDO_ value, without making the state (0 before first use).
DWORD CurrentOrientation(const Device& device);
int OrientationDegrees(DWORD orientation);  // 0, 90, 180, 270; -1 for anything else
bool DisplayOn(Device& device);

// The hooks of the power model: at every boot (starts the idle count), at a
// wake-up (display on again, idle count from now), at every key event (input
// is activity; the power key suspends an awake device and wakes a sleeping
// one), at a tap, and when a program resets the idle timer.
void PowerBoot(Device& device);
void PowerOnWake(Device& device);
void PowerOnKey(Device& device, BYTE virtualKey, bool down, bool wasDown);
void PowerOnTap(Device& device);
void IdleTimerReset(Device& device);

// Suspends the device as the power manager does (journaled as `suspend by=<why>`).
void PowerSuspend(Device& device, const std::string& why);

// Starts what the shortcuts in \Windows\StartUp name, in name order.
void StartStartUpFolder(Device& device);

}  // namespace device
}  // namespace sim
