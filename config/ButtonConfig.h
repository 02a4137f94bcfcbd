// The configuration record: every captured button with its four gestures,
// the option bits, the action menu and the task manager's exceptions.
#ifndef MORVIK_CONFIG_BUTTONCONFIG_H
#define MORVIK_CONFIG_BUTTONCONFIG_H

#include "MorvikPlatform.h"

enum { MAX_KEYS = 31, SLOT_COUNT = 4, MAX_MENU_ACTIONS = 20, MAX_TM_EXCEPTIONS = 30, MAX_EXEC = 31 };

// Key code: virtual key in the low byte, modifier bits above.
enum {
    KEYCODE_VK_MASK = 0x00FF,
    KEYCODE_HOLD_FLAG = 0x0100,
    KEYCODE_SHIFT = 0x1000,
    KEYCODE_CTRL = 0x2000,
    KEYCODE_WIN = 0x4000,
    KEYCODE_ALT = 0x8000
};

// Key codes the service gives a meaning of its own (whole 16-bit values).
enum {
    KEY_LEFT_SOFT = 0x0070,
    KEY_TALK = 0x0072,
    KEY_END = 0x0073,
    KEY_VOLUME_UP = 0x0075,
    KEY_VOLUME_DOWN = 0x0076,
    VK_WINDOWS_KEY = 0x5B
};

typedef signed char ActionKind;
enum { Keystroke = 1, Program = 2, BuiltIn = 3, Inert = 4 };

enum {
    OPT_HOLD_AT_RELEASE = 0x0001,
    OPT_NOTIFY = 0x0002,
    OPT_END_HANGS_UP = 0x0004,
    OPT_CLOCK_ON_WAKE = 0x0008,
    OPT_QUICK_SWITCH = 0x0010
};

enum { VOPT_IN_CALL = 0x0001, VOPT_IN_PHONE_APP = 0x0002, VOPT_ON_DESKTOP = 0x0004 };

struct ActionSlot {
    ActionKind kind;
    WORD code;
    WCHAR* programPath;  // owned; Program slots only
    WCHAR* programArgs;  // owned; null when there are none
};

struct KeyBinding {
    WORD keyCode;
    ActionSlot slots[SLOT_COUNT];  // single, double, triple press, hold
};

struct ExecEntry {
    WORD id;
    WCHAR path[MAX_PATH];
    WCHAR args[MAX_PATH];
};

struct ButtonConfig {
    WORD Language;
    WORD VOptions;
    WORD Options;
    WORD Orientation;
    WORD ChargeSensor;
    WORD CriticalCharge;
    SHORT Temp0C;
    SHORT Temp100C;
    WORD TempScale;
    WORD keyCount;
    KeyBinding keys[MAX_KEYS];
    ActionSlot MenuActions[MAX_MENU_ACTIONS];
    WCHAR* tmExceptions[MAX_TM_EXCEPTIONS + 1];  // owned; at most 30 filled
};

// Frees what the record owns, zero-fills it and sets the defaults.
void ResetConfig(ButtonConfig* config);
// Frees what the record owns and leaves it zero-filled (at program exit).
void FreeConfig(ButtonConfig* config);
// Gives a Program slot its own copies of path and arguments; other kinds get none.
void AttachProgram(ActionSlot* slot, const WCHAR* path, const WCHAR* args);
void ResetSlot(ActionSlot* slot);
void AppendMenuAction(ButtonConfig* config, WORD code);
int CountUsedSlots(const KeyBinding* binding);
// An empty slot: a built-in action with number 0.
bool IsEmptySlot(const ActionSlot* slot);
// Heap copy of a text (LocalAlloc), or null for null.
WCHAR* CopyText(const WCHAR* text);

#endif
