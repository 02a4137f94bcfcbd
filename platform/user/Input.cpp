// Hot keys, the keyboard state and the input path: every key event updates
// the key state, then goes to the hot key whose combination (virtual key plus
// the Alt, Ctrl, Shift and Win keys down at that moment) it is, else to the
// focus window of the foreground thread (or its active window), else nowhere.
// The pen's way is in Pen.cpp.
#include <algorithm>

#include "device/DisplayState.h"
#include "sim/Device.h"
#include "sim/Keys.h"
#include "user/UnregisterFunc1.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim {

namespace user {

namespace {

// Only these four bits take part in matching. MOD_KEYUP and MOD_HOLD ask how a hot key behaves,
// not which keys it needs, so CombinationOf drops them.
constexpr UINT kCombinationModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// Packs a key and its modifiers into one number to compare: the modifiers above bit 8, the virtual
// key in the low byte. Ctrl (0x2) with C (0x43) gives 0x0243.
UINT CombinationOf(UINT modifiers, UINT virtualKey) {
    return (modifiers & kCombinationModifiers) << 8 | (virtualKey & 0xFFu);
}

// The modifier a key is itself: its own press does not count as held.
UINT OwnModifier(BYTE key) {
    switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return MOD_SHIFT;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        return MOD_CONTROL;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return MOD_ALT;
    case VK_LWIN:
    case VK_RWIN:
        return MOD_WIN;
    default:
        return 0;
    }
}

// Reads the common and the sided key of each modifier, because SetKey carries a sided key over to
// its common one but not the other way: an injected VK_SHIFT moves only its own entry. The Windows
// key has no common key, so its two sides are all there is.
UINT ModifiersDown(const UserState& state) {
    auto down = [&state](int key) { return (state.keys[key] & 0x80) != 0; };
    UINT modifiers = 0;
    if (down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU)) modifiers |= MOD_ALT;
    if (down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL)) modifiers |= MOD_CONTROL;
    if (down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT)) modifiers |= MOD_SHIFT;
    if (down(VK_LWIN) || down(VK_RWIN)) modifiers |= MOD_WIN;
    return modifiers;
}

// Bit 0x80 is down, bit 0x01 the toggle. Callers that need the state from before the event must
// read it first, as KeyEvent does.
void SetKey(UserState& state, BYTE key, bool down) {
    bool wasDown = (state.keys[key] & 0x80) != 0;
    if (down) {
        // The toggle flips only when the key goes from up to down. A repeated press of a held Caps
        // Lock thus leaves it alone, where a flip on each repeat would switch it back and forth.
        if (!wasDown) state.keys[key] ^= 0x01;
        state.keys[key] |= 0x80;
    } else {
        state.keys[key] &= static_cast<BYTE>(~0x80);
    }
    // The sided keys also move their common key.
    auto both = [&state](int common, int left, int right) {
        // The common key stays down while either side is. With both Shift keys held, letting go of
        // the left one leaves VK_SHIFT down until the right one is up too.
        bool any = (state.keys[left] & 0x80) || (state.keys[right] & 0x80);
        if (any) state.keys[common] |= 0x80;
        else state.keys[common] &= static_cast<BYTE>(~0x80);
    };
    if (key == VK_LSHIFT || key == VK_RSHIFT) both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    if (key == VK_LCONTROL || key == VK_RCONTROL) both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    if (key == VK_LMENU || key == VK_RMENU) both(VK_MENU, VK_LMENU, VK_RMENU);
}

HotKey* FindCombination(UserState& state, UINT combination) {
    for (HotKey& hotKey : state.hotKeys)
        if (hotKey.Combination() == combination) return &hotKey;
    return nullptr;
}

// An entry is known by window and id. Without a window, ids belong to the thread that registered
// them, so two threads can both use id 1 and the thread must match as well.
HotKey* FindEntry(UserState& state, HWND window, int id, Thread* thread) {
    for (HotKey& hotKey : state.hotKeys)
        if (hotKey.window == window && hotKey.id == id && (window != nullptr || hotKey.thread == thread))
            return &hotKey;
    return nullptr;
}

std::string HolderText(const HotKey& hotKey) {
    std::string holder = hotKey.window != nullptr ? DescribeWindow(hotKey.window) : "window=thread title=\"\"";
    return holder + " process=" + (hotKey.process != nullptr ? hotKey.process->label : std::string("none"));
}

std::string HotKeyText(const HotKey& hotKey) {
    return HolderText(hotKey) + " id=" + std::to_string(hotKey.id) + " mods=" + Hex(hotKey.modifiers, 4) +
           " vk=" + Hex(hotKey.virtualKey, 2) + " key=" + KeyName(static_cast<BYTE>(hotKey.virtualKey));
}

// Reads the entry it is given, so callers journal first and erase afterwards.
void JournalRelease(Device& device, const HotKey& hotKey, const std::string& actor, const char* why) {
    device.LogAs(actor, "hotkey-release", HotKeyText(hotKey) + " by=" + why);
}

// Posts WM_HOTKEY with the modifiers in the low word of lParam and the virtual key in the high
// word: Ctrl+C arrives as 0x00430002. MOD_KEYUP as registered is a request, so it is taken out and
// put back only for a release, which lets the receiver tell the two apart.
void Report(const HotKey& hotKey, bool release) {
    if (hotKey.thread == nullptr) return;
    UINT modifiers = hotKey.modifiers & ~MOD_KEYUP;
    if (release) modifiers |= MOD_KEYUP;
    PostInternal(*hotKey.thread, hotKey.window, WM_HOTKEY, static_cast<WPARAM>(hotKey.id),
                 MAKELPARAM(modifiers, hotKey.virtualKey));
}

// The window that gets key messages: the focus window of the foreground
// thread, else that thread's active window.
HWND KeyTarget(UserState& state) {
    // The stored handles may outlive their windows, so each is looked up before it is used. A
    // focus window that is gone gives way to the active one, and a finished thread gets no keys.
    Window* foreground = FindWindowRecord(state.foreground);
    if (foreground == nullptr || foreground->thread == nullptr || foreground->thread->finished) return nullptr;
    ThreadUserState& queue = QueueOf(*foreground->thread);
    if (queue.focus != nullptr && FindWindowRecord(queue.focus) != nullptr) return queue.focus;
    if (queue.active != nullptr && FindWindowRecord(queue.active) != nullptr) return queue.active;
    return nullptr;
}

// Harmless for a key with no repeat pending, so PersonKey can call it on every press and release.
void StopRepeat(Device& device, BYTE key) {
    UserState& state = *device.user;
    auto found = state.repeats.find(key);
    if (found == state.repeats.end()) return;
    device.scheduler.Cancel(found->second);
    state.repeats.erase(found);
}

// Queues one repeat press, which queues the next when it runs, until StopRepeat cancels the
// pending one. The map holds one task per key, so a running chain must be stopped before another
// is started for the same key.
void ScheduleRepeat(Device& device, BYTE key, Ms delayMs) {
    UserState& state = *device.user;
    state.repeats[key] = device.scheduler.At(device.scheduler.Now() + delayMs, [&device, key] {
        // The keyboard driver does not run while the device sleeps.
        if (!device.scheduler.Suspended()) KeyEvent(device, key, true, true);
        // Read anew each round, so a changed profile takes effect on a held key. The floor of 1 ms
        // keeps a rate of 0 from putting the next repeat at the same instant.
        Ms rate = static_cast<Ms>(std::max<long long>(1, device.profile.Int("input", "repeat_rate_ms", 100)));
        ScheduleRepeat(device, key, rate);
    });
}

}  // namespace

// Queues an input message on the thread that owns the window, which must have one. At the queue
// limit the message is dropped without a word to the caller.
void PostInput(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadUserState& queue = QueueOf(*window.thread);
    if (queue.input.size() >= kPostedQueueLimit) return;
    Device& device = Dev();
    UserState& state = State();
    InputMessage entry;
    entry.message = MSG{window.handle, message, wParam, lParam,
                        static_cast<DWORD>(device.tickAtBoot + device.scheduler.Now()), state.lastPoint};
    // The whole key state travels with the message. The keyboard may have moved on by the time the
    // thread takes it, and the thread must see the keys as they were at this event.
    std::copy(std::begin(state.keys), std::end(state.keys), entry.keys.begin());
    queue.input.push_back(entry);
    Wake(queue, false);
}

// Drops each hot key bound to the window, whichever process registered it. Pass a real handle:
// null is how thread hot keys are stored, so it would match those of all threads.
void ReleaseWindowHotKeys(HWND window, const char* why) {
    Device& device = Dev();
    UserState& state = *device.user;
    for (auto it = state.hotKeys.begin(); it != state.hotKeys.end();) {
        if (it->window != window) {
            ++it;
            continue;
        }
        JournalRelease(device, *it, it->process != nullptr ? it->process->label : "device", why);
        it = state.hotKeys.erase(it);
    }
}

// Takes only the hot keys registered without a window; those with one go through
// ReleaseWindowHotKeys. The number released is added to *count, which the caller must have set
// beforehand.
void ReleaseThreadHotKeys(Device& device, Thread& thread, int* count) {
    UserState& state = *device.user;
    for (auto it = state.hotKeys.begin(); it != state.hotKeys.end();) {
        if (it->window != nullptr || it->thread != &thread) {
            ++it;
            continue;
        }
        ++*count;
        JournalRelease(device, *it, thread.process->label, "thread-end");
        it = state.hotKeys.erase(it);
    }
}

void KeyEvent(Device& device, BYTE key, bool down, bool repeat) {
    UserState& state = *device.user;
    // Taken before SetKey overwrites it: both PowerOnKey and the previous-state bit of lParam need
    // the state before this event.
    bool wasDown = (state.keys[key] & 0x80) != 0;
    device::PowerOnKey(device, key, down, wasDown);
    SetKey(state, key, down);
    // A modifier key is not its own modifier. Left Win pressed alone gives 0x005B, so it can be a
    // hot key with no modifiers, while F1 with Win held gives 0x0870.
    UINT combination = CombinationOf(ModifiersDown(state) & ~OwnModifier(key), key);
    UserState::Pressed& pressed = state.pressed[key];
    if (down) {
        if (HotKey* hotKey = FindCombination(state, combination)) {
            // Remembers which entry took the press, by window and id rather than by pointer, since
            // the list may change before the key comes up. A held key with repeat comes through
            // here each time and is reported again.
            pressed = UserState::Pressed{true, hotKey->window, hotKey->id};
            Report(*hotKey, false);
            return;
        }
        pressed = UserState::Pressed{};
    } else {
        HotKey* hotKey = nullptr;
        // For a hot key with a window, the release goes to the entry that took the press even if
        // the modifiers went up first: Ctrl down, F5 down, Ctrl up, F5 up still ends at the
        // Ctrl+F5 entry. The id may have been registered anew for another key meanwhile, hence the
        // check of the virtual key.
        if (pressed.asHotKey) {
            hotKey = FindEntry(state, pressed.window, pressed.id, nullptr);
            if (hotKey != nullptr && hotKey->virtualKey != key) hotKey = nullptr;
        }
        if (hotKey == nullptr) hotKey = FindCombination(state, combination);
        pressed = UserState::Pressed{};
        if (hotKey != nullptr) {
            // The release of a hot key never reaches the focus window, whether
            // or not its owner asked to hear of it.
            if (hotKey->modifiers & MOD_KEYUP) Report(*hotKey, true);
            return;
        }
    }
    HWND target = KeyTarget(state);
    Window* window = FindWindowRecord(target);
    if (window == nullptr) {
        // Repeats are not journaled, or one held key with no window to go to would add a line for
        // each repeat.
        if (!repeat) device.LogAs("device", "key-dropped", "vk=" + Hex(key, 2) + (down ? " down" : " up"));
        return;
    }
    // A key with Alt held (and Ctrl not) is a system key, the Alt key's own
    // release included; bit 29 of lParam says Alt is down.
    UINT held = ModifiersDown(state) | OwnModifier(key);
    bool system = (held & (MOD_ALT | MOD_CONTROL)) == MOD_ALT;
    LPARAM lParam = system ? 1 | (1L << 29) : 1;
    if (down) {
        // Bit 30 says the key was already down, which is how a window tells a repeat from a first
        // press.
        if (wasDown) lParam |= 1L << 30;
        PostInput(*window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, lParam);
    } else {
        // A release sets bit 30 (was down) and bit 31 (going up). With the repeat count of 1 that
        // makes 0xC0000001, or 0xE0000001 for a system key.
        lParam |= static_cast<LPARAM>(0xC0000000u);
        PostInput(*window, system ? WM_SYSKEYUP : WM_KEYUP, key, lParam);
    }
}

void PersonKey(Device& device, BYTE key, bool down, bool repeatWhileHeld) {
    // The application buttons come with the Windows key held around them.
    bool application = key >= VK_APP1 && key <= VK_APP6;
    if (down) {
        if (application) KeyEvent(device, VK_LWIN, true, false);
        KeyEvent(device, key, true, false);
        // Ends a chain left from an earlier press without a release; ScheduleRepeat would
        // overwrite its map entry and nothing could cancel it any more.
        StopRepeat(device, key);
        // The first repeat waits for the delay, later ones for the rate. With the defaults a held
        // key is pressed at 0, 500, 600 and 700 ms.
        if (repeatWhileHeld)
            ScheduleRepeat(device, key,
                           static_cast<Ms>(std::max<long long>(1, device.profile.Int("input", "repeat_delay_ms", 500))));
    } else {
        // The repeat stops before the release is sent, and the Windows key goes up last, so that
        // the release of an application button is matched with Win still held, as its press was.
        StopRepeat(device, key);
        KeyEvent(device, key, false, false);
        if (application) KeyEvent(device, VK_LWIN, false, false);
    }
}

}  // namespace user
}  // namespace sim

using sim::Dev;
using sim::HotKey;
using sim::Window;
using sim::user::FindWindowRecord;
using sim::user::State;

BOOL WINAPI RegisterHotKey(HWND handle, int id, UINT modifiers, UINT virtualKey) {
    sim::Device& device = Dev();
    sim::Thread* self = device.CurrentThread();
    sim::UserState& state = State();
    // A window hot key can be registered only by the thread that owns the window, as its messages
    // go to the calling thread's queue.
    if (handle != nullptr) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || window->thread != self) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    sim::user::QueueOf(*self);  // the hot key's messages need one
    HotKey wanted;
    wanted.window = handle;
    wanted.thread = self;
    wanted.process = self->process;
    wanted.id = id;
    // Cut to the widths WM_HOTKEY can carry: 16 bits of modifiers and one byte of key, so a
    // virtualKey of 0x143 is stored as 0x43.
    wanted.modifiers = modifiers & 0xFFFFu;
    wanted.virtualKey = virtualKey & 0xFFu;
    // Unknown modifier bits are noted, but the registration goes on.
    if (modifiers & ~(0x000Fu | MOD_KEYUP | MOD_HOLD))
        device.NoteUnmodelled("RegisterHotKey", "modifiers " + sim::Hex(modifiers, 4));
    auto refuse = [&](const std::string& details) {
        device.Log("hotkey-refused", details);
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    };
    // A fault set up for this call answers like a combination already taken, and leaves the table
    // as it was.
    if (device.faults.Fire("RegisterHotKey", "vk=" + sim::Hex(wanted.virtualKey, 2)))
        return refuse(sim::user::HotKeyText(wanted) + " reason=fault");
    HotKey* holder = sim::user::FindCombination(state, wanted.Combination());
    // The holder may be the very entry being registered again, for instance to add MOD_KEYUP. That
    // is no conflict; any other holder is, even one of the same process.
    if (holder != nullptr && !(holder->window == handle && holder->id == id && holder->thread == self)) {
        Window* holderWindow = FindWindowRecord(holder->window);
        return refuse(sim::user::HotKeyText(wanted) + " holder=" +
                      (holderWindow != nullptr ? sim::Narrow(holderWindow->windowClass->name) : std::string("thread")) +
                      " holder-process=" + (holder->process != nullptr ? holder->process->label : std::string("none")));
    }
    // The same window and id, or thread and id, replaces its entry in place, so an id never has
    // two combinations. This comes after the checks above: a refused call leaves the old
    // combination working.
    if (HotKey* own = sim::user::FindEntry(state, handle, id, self))
        *own = wanted;
    else
        state.hotKeys.push_back(wanted);
    device.Log("hotkey-register", sim::user::HotKeyText(wanted));
    return TRUE;
}

BOOL WINAPI UnregisterHotKey(HWND handle, int id) {
    sim::Device& device = Dev();
    sim::Thread* self = device.CurrentThread();
    sim::UserState& state = State();
    for (auto it = state.hotKeys.begin(); it != state.hotKeys.end(); ++it) {
        // With a window the calling thread does not matter, only its process, checked next.
        // Without one, only the caller's own thread hot keys are considered.
        if (it->window != handle || it->id != id || (handle == nullptr && it->thread != self)) continue;
        if (it->process != self->process) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        sim::user::JournalRelease(device, *it, device.ActorLabel(), "unregister");
        state.hotKeys.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
}

// Frees a combination by its keys alone, whoever holds it; the journal names the caller, not the
// holder, as the actor. The answer is TRUE even when nobody held the combination.
BOOL WINAPI SimUnregisterFunc1(UINT modifiers, UINT virtualKey) {
    sim::Device& device = Dev();
    sim::UserState& state = State();
    UINT combination = sim::user::CombinationOf(modifiers, virtualKey);
    for (auto it = state.hotKeys.begin(); it != state.hotKeys.end(); ++it) {
        if (it->Combination() != combination) continue;
        sim::user::JournalRelease(device, *it, device.ActorLabel(), "func1");
        state.hotKeys.erase(it);
        return TRUE;
    }
    return TRUE;
}

// Injected keys take the same path as a person's, hot keys included, but start no repeat: a key
// injected down stays down without further messages until it is injected up.
void WINAPI keybd_event(BYTE virtualKey, BYTE, DWORD flags, DWORD) {
    sim::Device& device = Dev();
    if (flags & ~(KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY | KEYEVENTF_SILENT))
        device.NoteUnmodelled("keybd_event", "flags " + sim::Hex(flags, 4));
    bool up = (flags & KEYEVENTF_KEYUP) != 0;
    device.Log("key-inject", "vk=" + sim::Hex(virtualKey, 2) + (up ? " up" : " down"));
    sim::user::KeyEvent(device, virtualKey, !up, false);
}

// Reads the keyboard itself, at once, without regard to what messages the caller has taken. Only
// the down bit is given, not the toggle.
SHORT WINAPI GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    return (State().keys[virtualKey] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

// The key state as the calling thread's input says it is: it moves as the
// thread takes key messages, not as the keyboard does.
SHORT WINAPI GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    sim::Thread* self = Dev().CurrentThread();
    // A caller that is not a device thread has no queue of its own and gets the keyboard's state
    // instead.
    BYTE state = self != nullptr ? sim::user::QueueOf(*self).keys[virtualKey] : State().keys[virtualKey];
    // Caps Lock switched on but not held gives 0x0001; held down as well, 0x8001.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}
