// The numbered built-in actions and what they share.
#ifndef MORVIK_SERVICE_ACTIONS_BUILTINACTIONS_H
#define MORVIK_SERVICE_ACTIONS_BUILTINACTIONS_H

#include "MorvikPlatform.h"

enum BuiltInAction {
    BA_NONE = 0,
    BA_VOLUME_UP = 1,
    BA_VOLUME_DOWN = 2,
    BA_CLOSE_APP = 3,
    BA_MINIMIZE_APP = 4,
    BA_SHELL_WIN_F6 = 5,
    BA_WINDOWS_KEY = 6,
    BA_TASK_MANAGER = 7,
    BA_LEFT_SOFT_KEY = 8,
    BA_RIGHT_SOFT_KEY = 9,
    BA_DISPLAY_TOGGLE = 10,
    BA_BLUETOOTH_TOGGLE = 11,
    BA_SOUND_TOGGLE = 12,
    BA_SHOW_DESKTOP = 13,
    BA_SELECT_ALL = 14,
    BA_COPY = 15,
    BA_CUT = 16,
    BA_PASTE = 17,
    BA_MEMORY = 18,
    BA_SOFT_RESET = 19,
    BA_POWER_OFF = 20,
    BA_ROTATE = 21,
    BA_UPTIME = 22,
    BA_DISCONNECT_DATA = 23,
    BA_KEEP_AWAKE_TOGGLE = 24,
    BA_DATE_TIME = 25,
    BA_WLAN_TOGGLE = 26,
    BA_ACTION_MENU = 27,
    BA_CONNECT_DATA = 28,
    BA_DATA_TOGGLE = 29,
    BA_PREVIOUS_TASK = 30,
    BA_ROTATE_BACK = 31,
    BA_TALK_KEY = 32,
    BA_END_KEY = 33,
    BA_KEY_F22 = 34,
    BA_SPEAKERPHONE_TOGGLE = 35,
    BA_CAMERA_DEVICE_TOGGLE = 36,
    BA_PHONE_RADIO_TOGGLE = 37,
    BA_COUNT = 38
};

// Runs the action on the calling thread: 1 for every number from 0 to 37,
// 0 (after an error box) for any other.
int RunBuiltInAction(WORD code);
// The language string number of the action's name (550 above 37).
WORD BuiltInActionName(WORD code);
// Built-in actions that emit keystrokes may not run early as a hold.
bool BuiltInEmitsKeystroke(WORD code);

#endif
