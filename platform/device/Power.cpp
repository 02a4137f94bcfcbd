// The power manager: the device suspends itself after [power] idle_suspend_s
// seconds without input (keys, injected keys, taps) or a SystemIdleTimerReset;
// the power key suspends an awake device and wakes a sleeping one; at a
// wake-up the display driver powers the display up again.
//
// The idle count is one simulation event at the moment the device would
// suspend. Input only moves the moment of the last activity; the event, when
// it comes, looks again and waits on when there was activity since. Idle
// time is running time (scheduler.Now()): a suspend is not idleness.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "device/DisplayState.h"
#include "shell/ShellOpen.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::device {

namespace {

void CheckIdle(Device& device, uint32_t boot);

void ScheduleIdleCheck(Device& device, DisplayState& display) {
    if (display.idleCheck != 0) device.scheduler.Cancel(display.idleCheck);
    display.idleCheck = 0;
    if (display.idleSuspendMs == 0) return;
    uint32_t boot = device.bootCount;
    display.idleCheck = device.scheduler.At(display.lastActivity + display.idleSuspendMs,
                                            [&device, boot] { CheckIdle(device, boot); });
}

void CheckIdle(Device& device, uint32_t boot) {
    if (device.bootCount != boot) return;
    DisplayState& display = Display(device);
    display.idleCheck = 0;
    // Asleep already: the wake-up starts the count again.
    if (device.Asleep()) return;
    if (device.scheduler.Now() < display.lastActivity + display.idleSuspendMs) {
        ScheduleIdleCheck(device, display);
        return;
    }
    PowerSuspend(device, "idle idle_s=" + std::to_string(display.idleSuspendMs / 1000));
}

void NoteActivity(Device& device) { Display(device).lastActivity = device.scheduler.Now(); }

}  // namespace

void PowerBoot(Device& device) {
    DisplayState& display = Display(device);
    display.lastActivity = device.scheduler.Now();
    ScheduleIdleCheck(device, display);
}

void PowerOnWake(Device& device) {
    DisplayState& display = Display(device);
    if (display.powerState != VideoPowerOn) {
        display.powerState = VideoPowerOn;
        device.LogAs("device", "display-power", "state=on value=1 by=wake");
    }
    display.lastActivity = device.scheduler.Now();
    ScheduleIdleCheck(device, display);
}

void PowerOnKey(Device& device, BYTE virtualKey, bool down, bool wasDown) {
    NoteActivity(device);
    if (virtualKey != VK_OFF || !down || wasDown) return;
    // The power manager acts once the key's sender (a thread, or the person's
    // key path) is done with the key, never inside it.
    uint32_t boot = device.bootCount;
    bool asleep = device.Asleep();
    device.scheduler.At(device.scheduler.Now(), [&device, boot, asleep] {
        if (device.bootCount != boot || device.Asleep() != asleep) return;
        if (!asleep) {
            PowerSuspend(device, "power-key");
            return;
        }
        // As the person's Wake, but from inside the clock's run, which goes on by itself.
        device.LogAs("person", "wake", "");
        device.scheduler.SetSuspended(false);
        PowerOnWake(device);
    });
}

void PowerOnTap(Device& device) { NoteActivity(device); }

void IdleTimerReset(Device& device) {
    NoteActivity(device);
    device.Log("idle-reset", "");
}

void PowerSuspend(Device& device, const std::string& why) {
    if (device.Asleep()) return;
    device.LogAs("device", "suspend", "by=" + why);
    device.scheduler.SetSuspended(true);
}

void StartStartUpFolder(Device& device) {
    std::error_code failure;
    std::filesystem::path folder = device.HostPath(L"\\Windows\\StartUp");
    if (!std::filesystem::is_directory(folder, failure)) return;
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
        if (entry.is_regular_file(failure)) names.push_back(Widen(entry.path().filename().string()));
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) { return LowerNoCase(a) < LowerNoCase(b); });
    // Each entry is opened as the shell opens a file: a shortcut starts its target.
    for (const std::wstring& name : names) {
        std::wstring entry = L"\\Windows\\StartUp\\" + name;
        DWORD error = 0;
        if (!shell::OpenAsShell(device, entry, L"", &error))
            device.LogAs("device", "startup-failed", "path=" + Quote(entry) + " error=" + std::to_string(error));
    }
}

}  // namespace sim::device
