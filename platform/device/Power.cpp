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
#include "kernel/Image.h"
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

// A shortcut's target as program path and arguments: a quoted path, or a path
// up to its ".exe".
bool SplitTarget(const std::string& target, std::string* path, std::string* arguments) {
    if (target.empty() || target[0] == ':') return false;
    size_t end;
    if (target[0] == '"') {
        end = target.find('"', 1);
        if (end == std::string::npos) return false;
        *path = target.substr(1, end - 1);
        ++end;
    } else {
        std::string lower = target;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        end = lower.find(".exe");
        end = end == std::string::npos ? target.size() : end + 4;
        *path = target.substr(0, end);
    }
    size_t start = target.find_first_not_of(' ', end);
    *arguments = start == std::string::npos ? "" : target.substr(start);
    return !path->empty();
}

bool ShortcutTarget(const std::string& content, std::string* target) {
    size_t hash = content.find('#');
    if (hash == 0 || hash == std::string::npos || hash > 6) return false;
    unsigned long length = 0;
    for (size_t i = 0; i < hash; ++i) {
        if (content[i] < '0' || content[i] > '9') return false;
        length = length * 10 + static_cast<unsigned long>(content[i] - '0');
    }
    std::string rest = content.substr(hash + 1);
    size_t lineEnd = rest.find_first_of("\r\n");
    if (lineEnd != std::string::npos) rest.resize(lineEnd);
    if (rest.size() > length) rest.resize(length);
    *target = rest;
    return !rest.empty();
}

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
    for (const std::wstring& name : names) {
        std::wstring shortcut = L"\\Windows\\StartUp\\" + name;
        std::string content, target, path, arguments;
        if (!storage::ReadWholeFile(device, shortcut, &content) || !ShortcutTarget(content, &target) ||
            !SplitTarget(target, &path, &arguments)) {
            device.LogAs("device", "startup-failed", "path=" + Quote(shortcut) + " error=" + std::to_string(ERROR_BAD_FORMAT));
            continue;
        }
        DWORD error = 0;
        if (!LaunchImage(device, Widen(path), Widen(arguments), &error))
            device.LogAs("device", "startup-failed", "path=" + Quote(shortcut) + " error=" + std::to_string(error));
    }
}

}  // namespace sim::device
