#include "service/PressRecognition.h"

#include "service/ActionExecutor.h"
#include "service/Countdown.h"
#include "service/HotKeyCapture.h"
#include "service/PressState.h"
#include "service/ServiceState.h"
#include "service/SystemClock.h"
#include "service/actions/BuiltInActions.h"
#include "service/windows/TaskManager.h"

enum { LOCK_RECHECK_MS = 3000, LOCKED_VALUE = 2, KEYCODE_UP_ARROW_KEYSTROKE = 0x0026 };

// The lock value is read again once LOCK_RECHECK_MS have passed since it was
// last read, however many questions came between: a remembered answer must
// not outlive a lock or an unlock that happened meanwhile.
struct LockState {
    ULONGLONG lastReadMs;
    bool read;
    bool locked;
};
PROCESS_LOCAL(LockState, g_lock);

static bool ReadLockValue() {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\System\\State", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG result = RegQueryValueExW(key, L"Lock", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && value == LOCKED_VALUE;
}

bool DeviceLocked() {
    LockState* lock = g_lock.Get();
    ULONGLONG now = SystemTimeMs();
    // A clock set back makes the difference wrap, which reads again.
    if (!lock->read || now - lock->lastReadMs >= LOCK_RECHECK_MS) {
        lock->locked = ReadLockValue();
        lock->read = true;
        lock->lastReadMs = now;
    }
    return lock->locked;
}

static const KeyBinding* Binding(int index) { return &Service()->config.keys[index]; }

static BYTE VirtualKeyOf(int index) { return static_cast<BYTE>(Binding(index)->keyCode & KEYCODE_VK_MASK); }

static void RunRecordedGesture() {
    PressState* press = Press();
    RunGesture(press->currentKey, press->gesture);
}

// Gestures that come due on the timer ask for the lock too: the device may
// have been locked since the button's last report.
static void RunRecordedGestureUnlessLocked() {
    if (DeviceLocked()) ResetPressForAction();
    else RunRecordedGesture();
}

// A Program hold may run while the button is down; a keystroke may not, since
// the button itself is still held; built-in actions that emit keys neither.
static bool HoldMayRunEarly(const ActionSlot* hold) {
    if (hold->kind == Program) return true;
    if (hold->kind == BuiltIn) return !BuiltInEmitsKeystroke(hold->code);
    return false;
}

static bool TriggersQuickSwitch(const KeyBinding* binding) {
    if ((Service()->config.Options & OPT_QUICK_SWITCH) == 0 || !TaskManagerIsOpen()) return false;
    if (binding->slots[0].kind == Keystroke && binding->slots[0].code == KEYCODE_UP_ARROW_KEYSTROKE) return false;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const ActionSlot* slot = &binding->slots[s];
        if (slot->kind == BuiltIn && (slot->code == BA_TASK_MANAGER || slot->code == BA_ACTION_MENU)) return true;
    }
    return false;
}

static void HandleRelease(int index, BYTE virtualKey) {
    PressState* press = Press();
    NoteButtonUp(index, virtualKey);
    if (press->keyDown && press->currentKey >= 0) {
        press->keyDown = false;
        DWORD held = GetTickCount() - press->pressTick;
        if (held > SHORT_PRESS_MS) {
            press->gesture = 3;
            RunRecordedGesture();
        } else {
            ++press->gesture;
            const KeyBinding* binding = Binding(press->currentKey);
            bool laterSlotsEmpty = true;
            for (int s = press->gesture + 1; s <= 2; ++s) laterSlotsEmpty = laterSlotsEmpty && IsEmptySlot(&binding->slots[s]);
            if (press->gesture >= 2 || laterSlotsEmpty) RunRecordedGesture();
            else press->pending = PENDING_TICKS;
        }
    }
    press->keyDown = false;
}

static void HandlePress(int index) {
    PressState* press = Press();
    const KeyBinding* binding = Binding(index);
    if (TriggersQuickSwitch(binding)) {
        if (press->holdFiredKey >= 0) TaskManagerKeepAlive();
        else TaskManagerStep();
        return;
    }
    // The keyboard driver repeats a held button's press: nothing new, and
    // nothing of another button while a hold that ran early is still down.
    if (press->holdFiredKey >= 0 || press->keyDown) return;
    press->pending = COUNTDOWN_IDLE;
    press->keyDown = true;
    press->currentKey = index;
    press->pressTick = GetTickCount();
    if (CountUsedSlots(binding) == 1 && (binding->keyCode == KEY_VOLUME_UP || binding->keyCode == KEY_VOLUME_DOWN)) {
        // Volume buttons with one action repeat it with every repeated report.
        press->gesture = 0;
        RunRecordedGesture();
    }
}

// On a locked device presses are ignored, and a release runs nothing of the
// button's own: a press seen before the lock is dropped with it. The left
// soft key's release still reaches the shell, which unlocks with it.
static void HandleWhileLocked(int index, bool up, BYTE virtualKey) {
    if (!up) return;
    NoteButtonUp(index, virtualKey);
    if (Press()->currentKey == index) ResetPressForAction();
    if (Binding(index)->keyCode == KEY_LEFT_SOFT) RunBuiltInAction(BA_LEFT_SOFT_KEY);
}

static bool WindowsKeyPressInProgress() {
    PressState* press = Press();
    return press->keyDown && press->currentKey >= 0 && VirtualKeyOf(press->currentKey) == VK_WINDOWS_KEY;
}

void HandleHotKey(WPARAM id, LPARAM lParam) {
    ServiceState* service = Service();
    if (service->suspended) return;
    int index = static_cast<int>(id & 0xFF);
    // A report queued before a reload may name a button that is gone.
    if (id < HOTKEY_ID_BASE || index >= service->config.keyCount) return;
    bool up = (LOWORD(lParam) & MOD_KEYUP) != 0;
    BYTE virtualKey = static_cast<BYTE>(HIWORD(lParam));
    PressState* press = Press();
    if (DeviceLocked()) {
        HandleWhileLocked(index, up, virtualKey);
        return;
    }
    if (virtualKey == VK_WINDOWS_KEY && press->winSwallowed) {
        if (up) NoteButtonUp(index, virtualKey);
        return;
    }
    if (virtualKey != VK_WINDOWS_KEY && WindowsKeyPressInProgress()) {
        // Another captured button while the Windows key is down: the Windows
        // key's own gesture is dropped, and so is all of it until it is up.
        ResetPressForAction();
        press->winSwallowed = true;
    }
    if (press->currentKey >= 0 && press->currentKey != index) ResetPressForAction();
    if (up) HandleRelease(index, virtualKey);
    else HandlePress(index);
}

// A release can go elsewhere: to a program that took the button meanwhile,
// or to the shell when the Windows key that an application button is reported
// with came up first. The device's key state tells that a button whose hold
// ran is up; forgetting it early is harmless, since nothing of it is pending.
static void ForgetLostHoldRelease() {
    PressState* press = Press();
    if (press->holdFiredKey < 0) return;
    BYTE virtualKey = VirtualKeyOf(press->holdFiredKey);
    if ((GetAsyncKeyState(virtualKey) & 0x8000) == 0) NoteButtonUp(press->holdFiredKey, virtualKey);
}

bool HeldButtonStillDown() {
    ForgetLostHoldRelease();
    PressState* press = Press();
    return (press->keyDown && press->currentKey >= 0) || press->holdFiredKey >= 0;
}

void PendingGestureTick() {
    PressState* press = Press();
    if (!CountdownDue(&press->pending)) return;
    press->pending = COUNTDOWN_IDLE;
    RunRecordedGestureUnlessLocked();
}

void HoldCheckTick() {
    ForgetLostHoldRelease();
    if (Service()->config.Options & OPT_HOLD_AT_RELEASE) return;
    PressState* press = Press();
    if (!press->keyDown || press->currentKey < 0) return;
    if (GetTickCount() - press->pressTick <= EARLY_HOLD_MS) return;
    if (!HoldMayRunEarly(&Binding(press->currentKey)->slots[3])) return;
    press->holdFiredKey = press->currentKey;
    press->gesture = 3;
    RunRecordedGestureUnlessLocked();
}

static int KeyCodeAt(int index) { return index >= 0 ? Binding(index)->keyCode : -1; }

static int IndexOfKeyCode(int keyCode) {
    if (keyCode < 0) return -1;
    const ButtonConfig* config = &Service()->config;
    for (int i = 0; i < config->keyCount; ++i)
        if (config->keys[i].keyCode == keyCode) return i;
    return -1;
}

PressedButtons PressedButtonsBeforeReload() {
    PressState* press = Press();
    PressedButtons before = {KeyCodeAt(press->currentKey), KeyCodeAt(press->holdFiredKey)};
    return before;
}

void FollowPressedButtonsAfterReload(PressedButtons before) {
    PressState* press = Press();
    press->holdFiredKey = IndexOfKeyCode(before.holdFiredKeyCode);
    if (before.currentKeyCode < 0) return;
    press->currentKey = IndexOfKeyCode(before.currentKeyCode);
    // The pressed button is gone: its gesture goes with it, and nothing of
    // the button now at its place runs.
    if (press->currentKey < 0) ResetPressForAction();
}
