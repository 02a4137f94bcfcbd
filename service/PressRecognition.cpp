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

struct LockState {
    ULONGLONG lastQuestionMs;
    bool asked;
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
    if (!lock->asked || now - lock->lastQuestionMs >= LOCK_RECHECK_MS) lock->locked = ReadLockValue();
    // Every question restarts the wait, so a burst of reports reads once.
    lock->asked = true;
    lock->lastQuestionMs = now;
    return lock->locked;
}

static const KeyBinding* Binding(int index) { return &Service()->config.keys[index]; }

static BYTE VirtualKeyOf(int index) { return static_cast<BYTE>(Binding(index)->keyCode & KEYCODE_VK_MASK); }

static void RunRecordedGesture() {
    PressState* press = Press();
    RunGesture(press->currentKey, press->gesture);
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

static void HandleRelease() {
    PressState* press = Press();
    press->holdFired = false;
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
        if (press->holdFired) TaskManagerKeepAlive();
        else TaskManagerStep();
        return;
    }
    // The keyboard driver repeats a held button's press: nothing new.
    if (press->holdFired || press->keyDown) return;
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
        if (!up || Binding(index)->keyCode != KEY_LEFT_SOFT) return;
        RunBuiltInAction(BA_LEFT_SOFT_KEY);
    }
    if (virtualKey == VK_WINDOWS_KEY && press->winSwallowed) return;
    if (virtualKey != VK_WINDOWS_KEY && press->currentKey >= 0 && VirtualKeyOf(press->currentKey) == VK_WINDOWS_KEY) {
        // Another captured button while the Windows key is down: the Windows
        // key's own gesture is dropped, and its release ignored.
        ResetPressFully();
        press->winSwallowed = true;
    }
    if (press->currentKey >= 0 && press->currentKey != index) ResetPressFully();
    if (up) HandleRelease();
    else HandlePress(index);
}

void PendingGestureTick() {
    PressState* press = Press();
    if (!CountdownDue(&press->pending)) return;
    press->pending = COUNTDOWN_IDLE;
    RunRecordedGesture();
}

void HoldCheckTick() {
    if (Service()->config.Options & OPT_HOLD_AT_RELEASE) return;
    PressState* press = Press();
    if (!press->keyDown || press->currentKey < 0) return;
    if (GetTickCount() - press->pressTick <= EARLY_HOLD_MS) return;
    if (!HoldMayRunEarly(&Binding(press->currentKey)->slots[3])) return;
    press->holdFired = true;
    press->gesture = 3;
    RunRecordedGesture();
}
