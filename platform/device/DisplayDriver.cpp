// The display driver: the escapes that switch the display's power, taken on
// the screen's device context (GetDC(NULL), gdi/DeviceContexts.cpp).
#include <cstring>
#include <sstream>

#include "device/DisplayState.h"
#include "gdi/GdiState.h"
#include "sim/Device.h"

namespace sim {

namespace {

// "90, 270" as a DMDO_ mask; 0 degrees is always there and has no bit.
DWORD OrientationMask(Device& device, const std::string& list) {
    // Splits at the commas and trims blanks around each angle: "90, 270" gives "90" and "270", so
    // the result is DMDO_90 | DMDO_270. Empty items are skipped, and an unknown angle is logged
    // and adds no bit, while the rest of the list still counts.
    DWORD mask = 0;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        size_t start = item.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        size_t end = item.find_last_not_of(" \t");
        std::string angle = item.substr(start, end - start + 1);
        if (angle == "0") continue;
        if (angle == "90") mask |= DMDO_90;
        else if (angle == "180") mask |= DMDO_180;
        else if (angle == "270") mask |= DMDO_270;
        else device.LogAs("device", "profile-error", "section=display key=orientations value=" + Quote(Widen(angle)));
    }
    return mask;
}

// Stand-by and suspend read "off" as well; the log line in ExtEscape adds the number, which keeps
// the three apart.
const char* PowerStateName(DWORD state) { return state == VideoPowerOn ? "on" : "off"; }

}  // namespace

namespace device {

// The state belongs to one boot: when bootCount has moved on, a new one is built from the profile
// and replaces the old. A reference from an earlier call must not be kept across a boot.
DisplayState& Display(Device& device) {
    if (!device.display || device.display->bootCount != device.bootCount) {
        // The event's id is kept in the old state, so it has to be cancelled before that state is
        // dropped.
        if (device.display && device.display->idleCheck != 0) device.scheduler.Cancel(device.display->idleCheck);
        auto state = std::make_shared<DisplayState>();
        state->bootCount = device.bootCount;
        state->powerEscapes = device.profile.Bool("display", "power_escapes", false);
        std::string orientations = device.profile.Get("display", "orientations");
        // Kept apart from the mask because "0" alone gives a rotating driver with an empty mask:
        // it takes the orientation calls but allows no angle beside 0.
        state->rotates = orientations.find_first_not_of(" \t") != std::string::npos;
        state->orientations = state->rotates ? OrientationMask(device, orientations) : 0;
        long long idleSeconds = device.profile.Int("power", "idle_suspend_s", 0);
        // Seconds become milliseconds, 60 giving 60000; zero and negative values both turn the
        // idle suspend off.
        state->idleSuspendMs = idleSeconds > 0 ? static_cast<Ms>(idleSeconds) * 1000 : 0;
        state->lastActivity = device.Now();
        device.display = state;
    }
    return *device.display;
}

// A state left from an earlier boot counts as none, so a turn made before a reboot does not show
// through until Display() rebuilds it.
DWORD CurrentOrientation(const Device& device) {
    if (!device.display || device.display->bootCount != device.bootCount) return DMDO_0;
    return device.display->orientation;
}

int OrientationDegrees(DWORD orientation) {
    switch (orientation) {
        case DMDO_0: return 0;
        case DMDO_90: return 90;
        case DMDO_180: return 180;
        case DMDO_270: return 270;
        default: return -1;
    }
}

// Stand-by and suspend count as not on. Unlike CurrentOrientation, this makes the state if there
// is none yet.
bool DisplayOn(Device& device) { return Display(device).powerState == VideoPowerOn; }

}  // namespace device
}  // namespace sim

// Answers as drivers do: above 0 done, 0 for an escape the driver does not
// implement, below 0 for a call it cannot take.
int WINAPI ExtEscape(HDC dc, int escape, int inputBytes, LPCSTR input, int outputBytes, LPSTR output) {
    sim::Device& device = sim::Dev();
    if (dc == nullptr || !sim::gdi::IsScreenDc(device, dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    sim::DisplayState& display = sim::device::Display(device);
    auto invalid = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    };
    switch (escape) {
        case QUERYESCSUPPORT: {
            // The input holds the number of the escape asked about. It is copied out because a
            // char buffer need not be aligned for a DWORD.
            if (input == nullptr || inputBytes < static_cast<int>(sizeof(DWORD))) return invalid();
            DWORD asked = 0;
            std::memcpy(&asked, input, sizeof asked);
            if (asked == QUERYESCSUPPORT) return 1;
            if (asked == GETPOWERMANAGEMENT || asked == SETPOWERMANAGEMENT) return display.powerEscapes ? 1 : 0;
            return 0;
        }
        case GETPOWERMANAGEMENT: {
            // Support is checked before the buffers, so a driver without the power escapes answers
            // 0 even when the arguments are bad.
            if (!display.powerEscapes) return 0;
            if (output == nullptr || outputBytes < static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) return invalid();
            VIDEO_POWER_MANAGEMENT record = {sizeof(VIDEO_POWER_MANAGEMENT), 1, display.powerState};
            std::memcpy(output, &record, sizeof record);
            return 1;
        }
        case SETPOWERMANAGEMENT: {
            if (!display.powerEscapes) return 0;
            if (input == nullptr || inputBytes < static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) return invalid();
            VIDEO_POWER_MANAGEMENT record;
            std::memcpy(&record, input, sizeof record);
            // A record longer than the structure is accepted, a shorter one is not. Both checks
            // come before the store, so a refused call leaves the power state as it was.
            if (record.Length < sizeof(VIDEO_POWER_MANAGEMENT) || record.PowerState < VideoPowerOn ||
                record.PowerState > VideoPowerOff)
                return invalid();
            // Stand-by and suspend leave the screen as dark as off.
            display.powerState = record.PowerState;
            device.Log("display-power", std::string("state=") + sim::PowerStateName(record.PowerState) +
                                            " value=" + std::to_string(record.PowerState));
            return 1;
        }
        default:
            device.NoteUnmodelled("ExtEscape", "escape " + std::to_string(escape));
            return 0;
    }
}
