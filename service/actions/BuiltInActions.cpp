/*
 * Carries out a built-in action by its number, along one of three routes. Device toggles run at
 * once under the shared busy flag, tool windows are requested by a message posted to the main
 * window, and the remaining actions run directly on the calling thread. RunBuiltInAction picks the
 * route after rejecting unknown numbers; the switches below it do the work, mostly by calling the
 * modules for display, radios, sound, windows and keys.
 */
#include "service/actions/BuiltInActions.h"

#include "config/CheckedFormat.h"
#include "config/ControlMessages.h"
#include "config/LanguageFile.h"
#include "service/ActionExecutor.h"
#include "service/ServiceState.h"
#include "service/actions/ActionNotice.h"
#include "service/actions/Bluetooth.h"
#include "service/actions/CameraToggle.h"
#include "service/actions/DisplayPower.h"
#include "service/actions/Radios.h"
#include "service/actions/ShellKeys.h"
#include "service/actions/Sound.h"
#include "service/actions/WindowActions.h"

enum { UNKNOWN_ACTION_TEXT = 550, ERROR_CAPTION = 551, UNKNOWN_TEXT_CHARS = 64 };

// The language string of each action's name, by number.
static const WORD kActionNames[BA_COUNT] = {
    312, 210, 211, 220, 221, 222, 223, 224, 208, 209,  // 0 to 9
    225, 226, 227, 228, 229, 230, 231, 232, 233, 235,  // 10 to 19
    236, 237, 234, 238, 212, 213, 214, 215, 150, 151,  // 20 to 29
    152, 244, 245, 246, 247, 248, 249, 218             // 30 to 37
};

// Code 37 gives string 218, the last entry; 38 and above give 550 and never index the table.
WORD BuiltInActionName(WORD code) {
    return code < BA_COUNT ? kActionNames[code] : static_cast<WORD>(UNKNOWN_ACTION_TEXT);
}

// Actions that go through PostShellKey, such as the volume and soft keys, are not counted here,
// and neither are unknown numbers. An action newly built on EmitKeystroke has to be added to this
// list.
bool BuiltInEmitsKeystroke(WORD code) {
    switch (code) {
        case BA_WINDOWS_KEY:
        case BA_SELECT_ALL:
        case BA_COPY:
        case BA_CUT:
        case BA_PASTE:
        case BA_POWER_OFF:
        case BA_KEY_F22:
        case BA_SPEAKERPHONE_TOGGLE:
            return true;
        default:
            return false;
    }
}

// The device toggles that must not overlap each other or a tool window.
static bool IsGuarded(WORD code) {
    return code == BA_DISPLAY_TOGGLE || code == BA_BLUETOOTH_TOGGLE || code == BA_SOUND_TOGGLE ||
           code == BA_WLAN_TOGGLE;
}

// Tool windows open from the message loop, never inside the handling of a hot key.
static UINT ToolWindowMessage(WORD code) {
    // Zero means that the action has no tool window, which sends RunBuiltInAction on to RunPlain.
    switch (code) {
        case BA_TASK_MANAGER: return WM_BTN_TASK_MANAGER;
        case BA_MEMORY: return WM_BTN_MEMORY;
        case BA_UPTIME: return WM_BTN_UPTIME;
        case BA_DATE_TIME: return WM_BTN_DATE_TIME;
        case BA_ACTION_MENU: return WM_BTN_ACTION_MENU;
        default: return 0;
    }
}

static void ShowUnknownAction(WORD code) {
    WCHAR text[UNKNOWN_TEXT_CHARS];
    FormatArg number = IntegerArg(code);
    FormatString(text, UNKNOWN_TEXT_CHARS, UNKNOWN_ACTION_TEXT, &number, 1);
    // The box is modal, so the caller gets its 0 only after the person has closed it.
    MessageBoxW(NULL, text, GetString(ERROR_CAPTION), MB_ICONSTOP | MB_TOPMOST);
}

// The notice text tells what is about to happen, so it is chosen before the change.
static void BluetoothAction() {
    DWORD start = BeginActionNotice(NOTICE_BLUETOOTH, BluetoothIsOn() ? 502 : 501);
    BluetoothToggle();
    // With notices on, this waits out the rest of the three seconds counted from start: a toggle
    // that took one second is followed by about two more of waiting.
    EndActionNotice(NOTICE_BLUETOOTH, start);
}

static void WlanAction() {
    // The state is read before WlanToggle changes it, as the text depends on the old state.
    DWORD start = BeginActionNotice(NOTICE_WLAN, WlanIsOn() ? 509 : 508);
    WlanToggle();
    EndActionNotice(NOTICE_WLAN, start);
}

// The restart normally never returns, so the notice stays up until the device goes down.
static void SoftResetAction() {
    DWORD start = BeginActionNotice(NOTICE_SOFT_RESET, 505);
    SoftReset();
    // Reached only if the restart call came back; the notice is then taken down like the others.
    EndActionNotice(NOTICE_SOFT_RESET, start);
}

static void DisconnectAction() {
    DWORD start = BeginActionNotice(NOTICE_DISCONNECT, 506);
    HangUpAllConnections();
    EndActionNotice(NOTICE_DISCONNECT, start);
}

// Has to handle the same codes as IsGuarded: one listed there but not here would do nothing and
// still be reported as done.
static void RunGuarded(WORD code) {
    switch (code) {
        case BA_DISPLAY_TOGGLE: DisplayToggle(); break;
        case BA_BLUETOOTH_TOGGLE: BluetoothAction(); break;
        // Shows its own notice, and none where the device has no sound settings to switch.
        case BA_SOUND_TOGGLE: SoundProfileToggle(); break;
        case BA_WLAN_TOGGLE: WlanAction(); break;
        default: break;
    }
}

static void RunPlain(WORD code) {
    switch (code) {
        case BA_NONE: break;
        case BA_VOLUME_UP: PostShellKey(VK_TVOLUMEUP, 0, 2, 3); break;
        case BA_VOLUME_DOWN: PostShellKey(VK_TVOLUMEDOWN, 0, 3, 4); break;
        case BA_CLOSE_APP: CloseForegroundApp(); break;
        case BA_MINIMIZE_APP: MinimizeForegroundWindow(); break;
        case BA_SHELL_WIN_F6: ShellWinF6(); break;
        case BA_WINDOWS_KEY: EmitKeystroke(KEYCODE_WIN); break;
        case BA_LEFT_SOFT_KEY: PostShellKey(VK_TSOFT1, 0, 0x70, 0); break;
        case BA_RIGHT_SOFT_KEY: PostShellKey(VK_TSOFT2, 0, 0x71, 1); break;
        case BA_SHOW_DESKTOP: ShowDesktop(); break;
        // Virtual-key codes of letters equal their capital ASCII characters, so 'A' can be
        // combined with the modifier directly; a small letter would name another key.
        case BA_SELECT_ALL: EmitKeystroke(KEYCODE_CTRL | 'A'); break;
        case BA_COPY: EmitKeystroke(KEYCODE_CTRL | 'C'); break;
        case BA_CUT: EmitKeystroke(KEYCODE_CTRL | 'X'); break;
        case BA_PASTE: EmitKeystroke(KEYCODE_CTRL | 'V'); break;
        case BA_SOFT_RESET: SoftResetAction(); break;
        case BA_POWER_OFF: PowerOff(); break;
        case BA_ROTATE: RotateScreen(false); break;
        case BA_DISCONNECT_DATA: DisconnectAction(); break;
        case BA_KEEP_AWAKE_TOGGLE: KeepAwakeToggle(); break;
        case BA_CONNECT_DATA: ConnectData(); break;
        case BA_DATA_TOGGLE:
            // The hang-up is tried first and its result decides: only when it reports false is a
            // connection made, so one press never does both.
            if (!HangUpAllConnections()) ConnectData();
            break;
        case BA_PREVIOUS_TASK: SwitchToPreviousTask(); break;
        case BA_ROTATE_BACK: RotateScreen(true); break;
        case BA_TALK_KEY: PostShellKey(VK_TTALK, 0, 1, 7); break;
        case BA_END_KEY: PhoneEndKey(); break;
        case BA_KEY_F22: EmitKeystroke(VK_F22); break;
        case BA_SPEAKERPHONE_TOGGLE: SpeakerphoneToggle(); break;
        case BA_CAMERA_DEVICE_TOGGLE: CameraDeviceToggle(); break;
        case BA_PHONE_RADIO_TOGGLE: PhoneRadioToggle(); break;
        // Guarded and tool window codes never get this far. A new action without a case ends here
        // silently, although RunBuiltInAction returns 1 for it.
        default: break;
    }
}

int RunBuiltInAction(WORD code) {
    // WORD is unsigned, so this one comparison covers every number outside the table.
    if (code >= BA_COUNT) {
        ShowUnknownAction(code);
        return 0;
    }
    ServiceState* service = Service();
    if (IsGuarded(code)) {
        // A plain flag, not a lock: the request is dropped, and still counts as done.
        if (service->busy) return 1;
        // Stays set during the notice's wait as well, so a Bluetooth or WLAN toggle with notices
        // on holds it for about three seconds at least.
        service->busy = true;
        RunGuarded(code);
        service->busy = false;
        return 1;
    }
    UINT message = ToolWindowMessage(code);
    if (message != 0) {
        PostMessageW(service->mainWindow, message, 0, 0);
        return 1;
    }
    RunPlain(code);
    // The 1 says that the number was known, not that the action succeeded; RunPlain reports no
    // outcome.
    return 1;
}
