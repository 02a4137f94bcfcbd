#include "service/actions/DisplayPower.h"

#include "config/ButtonConfig.h"
#include "service/ActionExecutor.h"
#include "service/ServiceState.h"
#include "service/WakeDetector.h"
#include "service/actions/ActionNotice.h"

enum { DPMS_VERSION = 1, KEEP_AWAKE_TEXT = 507, ROTATION_STEPS = 5, ORIENTATION_COUNT = 4 };

// The walk through the orientations, starting at 0 degrees, and each one's bit
// in the configuration's Orientation mask.
static const DWORD kForwardOrientations[ORIENTATION_COUNT] = {DMDO_0, DMDO_90, DMDO_180, DMDO_270};
static const DWORD kAllowedBits[ORIENTATION_COUNT] = {1, 2, 4, 8};

// Whether the screen's driver takes the escape; asked before every use, as
// drivers differ and some take only one of the two.
static bool EscapeSupported(HDC screen, DWORD escape) {
    return ExtEscape(screen, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, NULL) > 0;
}

bool DisplayIsOn() {
    bool on = true;
    HDC screen = GetDC(NULL);
    if (screen != NULL) {
        if (EscapeSupported(screen, GETPOWERMANAGEMENT)) {
            VIDEO_POWER_MANAGEMENT power = {};
            power.Length = sizeof power;
            if (ExtEscape(screen, GETPOWERMANAGEMENT, 0, NULL, sizeof power, reinterpret_cast<LPSTR>(&power)) > 0)
                on = power.PowerState != VideoPowerOff;
        }
        ReleaseDC(NULL, screen);
    }
    // Someone else (the power key, a wake-up) may have switched it on since.
    if (on) Service()->displayOffByService = false;
    return on;
}

void DisplaySetPower(bool on) {
    // Set even when the driver cannot switch, so that the timer keeps the device awake as asked.
    Service()->displayOffByService = !on;
    HDC screen = GetDC(NULL);
    if (screen == NULL) return;
    if (EscapeSupported(screen, SETPOWERMANAGEMENT)) {
        VIDEO_POWER_MANAGEMENT power = {};
        power.Length = sizeof power;
        power.DPMSVersion = DPMS_VERSION;
        power.PowerState = on ? VideoPowerOn : VideoPowerOff;
        ExtEscape(screen, SETPOWERMANAGEMENT, sizeof power, reinterpret_cast<LPCSTR>(&power), 0, NULL);
    }
    ReleaseDC(NULL, screen);
}

void DisplayToggle() { DisplaySetPower(!DisplayIsOn()); }

void PowerOff() {
    // Just after a wake-up the press that woke the device must not put it to sleep again.
    if (SampleWakeUp() || !DisplayIsOn()) {
        DisplaySetPower(true);
        return;
    }
    EmitKeystroke(VK_OFF);
}

void SoftReset() { KernelIoControl(IOCTL_HAL_REBOOT, NULL, 0, NULL, 0, NULL); }

static bool QueryOrientation(DWORD field, DEVMODE* mode) {
    DEVMODE query = {};
    query.dmSize = sizeof query;
    query.dmFields = field;
    if (ChangeDisplaySettingsEx(NULL, &query, NULL, CDS_TEST, NULL) != DISP_CHANGE_SUCCESSFUL) return false;
    *mode = query;
    return true;
}

static int OrientationIndex(DWORD orientation) {
    for (int i = 0; i < ORIENTATION_COUNT; ++i)
        if (kForwardOrientations[i] == orientation) return i;
    return -1;
}

void RotateScreen(bool backward) {
    DEVMODE mode;
    if (!QueryOrientation(DM_DISPLAYQUERYORIENTATION, &mode)) return;
    DWORD supported = mode.dmDisplayQueryOrientation;
    if (!QueryOrientation(DM_DISPLAYORIENTATION, &mode)) return;
    int index = OrientationIndex(mode.dmDisplayOrientation);
    if (index < 0) return;
    DWORD allowed = Service()->config.Orientation;
    int step = backward ? ORIENTATION_COUNT - 1 : 1;
    int found = -1;
    // Five steps come back round to the current orientation, which is set again when nothing else will do.
    for (int taken = 0; taken < ROTATION_STEPS && found < 0; ++taken) {
        index = (index + step) % ORIENTATION_COUNT;
        DWORD orientation = kForwardOrientations[index];
        if ((allowed & kAllowedBits[index]) != 0 && (orientation == DMDO_0 || (supported & orientation) != 0))
            found = index;
    }
    if (found < 0) return;
    DEVMODE change = {};
    change.dmSize = sizeof change;
    change.dmFields = DM_DISPLAYORIENTATION;
    change.dmDisplayOrientation = kForwardOrientations[found];
    ChangeDisplaySettingsEx(NULL, &change, NULL, CDS_RESET, NULL);
}

void KeepAwakeToggle() {
    ServiceState* service = Service();
    service->keepAwake = !service->keepAwake;
    // The notice stays for as long as keep-awake does, whatever the notify option says.
    if (service->keepAwake)
        AddActionNotice(NOTICE_KEEP_AWAKE, KEEP_AWAKE_TEXT, ICON_KEEP_AWAKE);
    else
        RemoveActionNotice(NOTICE_KEEP_AWAKE);
}

void PowerKeepAlive() {
    ServiceState* service = Service();
    DisplayIsOn();
    if (service->displayOffByService || service->keepAwake) SystemIdleTimerReset();
}
