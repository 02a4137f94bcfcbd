#include "service/ActionExecutor.h"

#include "service/PhoneWait.h"
#include "service/PressState.h"
#include "service/ServiceState.h"
#include "service/SystemClock.h"
#include "service/actions/BuiltInActions.h"

enum { CALL_CHECK_REUSE_MS = 3000 };

// The TAPI walk blocks the main thread, so a burst of volume presses asks
// the telephony service once; the answer is asked for again once
// CALL_CHECK_REUSE_MS have passed since it was taken, however many presses
// came between, so that it never outlives a call that began or ended.
struct CallCheckCache {
    bool inCall;
    bool checked;
    ULONGLONG lastCheckMs;
};
PROCESS_LOCAL(CallCheckCache, g_callCheck);

static bool VoiceCallCached() {
    CallCheckCache* cache = g_callCheck.Get();
    ULONGLONG now = SystemTimeMs();
    // A clock set back makes the difference wrap, which asks again: safer
    // than trusting an answer of unknown age.
    if (!cache->checked || now - cache->lastCheckMs > CALL_CHECK_REUSE_MS) {
        cache->inCall = VoiceCallExists();
        cache->checked = true;
        cache->lastCheckMs = now;
    }
    return cache->inCall;
}

static bool DesktopInFront() {
    HWND desktop = GetDesktopWindow();
    return desktop != NULL && desktop == GetForegroundWindow();
}

static bool PhoneApplicationInFront() {
    HWND front = GetForegroundWindow();
    return front != NULL && IsPhoneApplicationWindow(front);
}

// The situations, in their order, in which a volume button keeps its
// ordinary meaning; the call check comes last because it is the costly one.
static bool VolumeKeepsItsMeaning(WORD vOptions) {
    if ((vOptions & VOPT_ON_DESKTOP) != 0 && DesktopInFront()) return true;
    if ((vOptions & VOPT_IN_PHONE_APP) != 0 && PhoneApplicationInFront()) return true;
    if ((vOptions & VOPT_IN_CALL) != 0 && VoiceCallCached()) return true;
    return false;
}

static int RunSlot(const ActionSlot* slot) {
    switch (slot->kind) {
        case Keystroke: return EmitKeystroke(slot->code);
        case Program: return StartProgram(slot->programPath, slot->programArgs);
        case BuiltIn: return RunBuiltInAction(slot->code);
        default: return 0;
    }
}

int RunGesture(int keyIndex, int gesture) {
    ServiceState* service = Service();
    bool known = keyIndex >= 0 && keyIndex < service->config.keyCount && gesture >= 0 && gesture < SLOT_COUNT;
    WORD keyCode = 0;
    // Taken before the action: an action may run a message loop (a message
    // box, a shell key's pause) in which a reload refills the configuration.
    // The program's strings are used up before any such loop runs.
    ActionSlot slot;
    if (known) {
        keyCode = service->config.keys[keyIndex].keyCode;
        slot = service->config.keys[keyIndex].slots[gesture];
    }
    ResetPressForAction();
    if (!known) return 0;

    const ButtonConfig* config = &service->config;
    if (keyCode == KEY_END && (config->Options & OPT_END_HANGS_UP) != 0) {
        if (DropVoiceCalls()) return 1;
    } else if ((keyCode == KEY_VOLUME_UP || keyCode == KEY_VOLUME_DOWN) && config->VOptions != 0) {
        if (VolumeKeepsItsMeaning(config->VOptions)) {
            RunBuiltInAction(keyCode == KEY_VOLUME_UP ? BA_VOLUME_UP : BA_VOLUME_DOWN);
            return 1;
        }
    }
    return RunSlot(&slot);
}
