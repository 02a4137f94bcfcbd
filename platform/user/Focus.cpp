// Activation, focus and capture. The device has one foreground window; each
// thread has its own active and focus windows, and a thread that loses the
// foreground loses both. WM_ACTIVATE and the focus messages go to windows of
// the calling thread directly and to other threads as queued sent messages.
#include <algorithm>

#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {
bool SelfOrDescendant(HWND ancestor, HWND window) { return window == ancestor || IsDescendant(ancestor, window); }

ThreadUserState* QueueOfWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr || window->thread->finished) return nullptr;
    return &QueueOf(*window->thread);
}
}  // namespace

std::shared_ptr<SentMessage> SetFocusOf(ThreadUserState& queue, HWND window) {
    HWND old = queue.focus;
    if (old == window) return nullptr;
    queue.focus = window;
    std::shared_ptr<SentMessage> last;
    if (old != nullptr && FindWindowRecord(old) != nullptr)
        last = SendNotify(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr && FindWindowRecord(window) != nullptr)
        last = SendNotify(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return last;
}

// Makes a window of its thread the active one, with the messages; the focus
// moves into it unless it is there already.
void ActivateInThread(ThreadUserState& queue, HWND window, HWND other) {
    HWND previous = queue.active;
    if (previous == window) {
        if (queue.focus == nullptr || !SelfOrDescendant(window, queue.focus)) SetFocusOf(queue, window);
        return;
    }
    if (previous != nullptr && FindWindowRecord(previous) != nullptr) {
        queue.active = nullptr;
        SendNotify(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
        if (queue.focus != nullptr && SelfOrDescendant(previous, queue.focus)) SetFocusOf(queue, nullptr);
    }
    if (FindWindowRecord(window) == nullptr) return;
    queue.active = window;
    SendNotify(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
               reinterpret_cast<LPARAM>(previous != nullptr ? previous : other));
    if (queue.active == window && (queue.focus == nullptr || !SelfOrDescendant(window, queue.focus)))
        SetFocusOf(queue, window);
}

void MakeForeground(HWND window) {
    UserState& state = State();
    HWND old = state.foreground;
    if (old == window) {
        if (ThreadUserState* queue = QueueOfWindow(window)) ActivateInThread(*queue, window, nullptr);
        return;
    }
    state.foreground = window;
    if (Window* record = FindWindowRecord(window)) JournalWindow(*record, "window-foreground");
    ForegroundChanged();
    ThreadUserState* oldQueue = QueueOfWindow(old);
    ThreadUserState* newQueue = QueueOfWindow(window);
    std::shared_ptr<SentMessage> deactivation;  // the last message that tells the old thread, when queued
    if (oldQueue != nullptr && oldQueue != newQueue) {
        // The thread that had the foreground loses its activation and focus.
        HWND active = oldQueue->active;
        oldQueue->active = nullptr;
        if (active != nullptr && FindWindowRecord(active) != nullptr)
            deactivation = SendNotify(active, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
        if (auto killFocus = SetFocusOf(*oldQueue, nullptr)) deactivation = killFocus;
    }
    if (newQueue == nullptr || state.foreground != window) return;
    // As on the device, the window that leaves hears of it before the one that
    // comes, whichever thread runs first (raising the new one woke its thread).
    QueueBehind(*newQueue, deactivation);
    if (state.foreground == window && FindWindowRecord(window) != nullptr) ActivateInThread(*newQueue, window, old);
}

// The window that leaves hands the activation to its owner when the owner
// can take it, else to the topmost window that can.
void ActivateNext(HWND leaving) {
    UserState& state = State();
    if (Window* window = FindWindowRecord(leaving); window != nullptr && window->owner != nullptr) {
        Window* owner = FindWindowRecord(window->owner);
        if (owner != nullptr && CanActivate(*owner)) {
            MakeForeground(owner->handle);
            return;
        }
    }
    for (HWND handle : state.topLevel) {
        if (handle == leaving) continue;
        Window* window = FindWindowRecord(handle);
        if (window != nullptr && CanActivate(*window)) {
            MakeForeground(handle);
            return;
        }
    }
    MakeForeground(nullptr);
}

void DeactivateForDestroy(HWND handle) {
    UserState& state = State();
    if (state.foreground == handle) ActivateNext(handle);
    if (ThreadUserState* queue = QueueOfWindow(handle)) {
        if (queue->focus != nullptr && SelfOrDescendant(handle, queue->focus)) SetFocusOf(*queue, nullptr);
        if (queue->active == handle) queue->active = nullptr;
    }
    if (state.capture != nullptr && SelfOrDescendant(handle, state.capture)) state.capture = nullptr;
}

void OnWindowGone(Window& window) {
    UserState& state = State();
    HWND handle = window.handle;
    if (state.foreground == handle) state.foreground = nullptr;
    if (state.capture == handle) state.capture = nullptr;
    for (auto& pressed : state.pressed)
        if (pressed.window == handle) pressed = UserState::Pressed{};
    if (window.thread != nullptr && window.thread->user) {
        ThreadUserState& queue = *window.thread->user;
        if (queue.active == handle) queue.active = nullptr;
        if (queue.focus == handle) queue.focus = nullptr;
        auto forWindow = [handle](const MSG& message) { return message.hwnd == handle; };
        auto inputForWindow = [handle](const InputMessage& input) { return input.message.hwnd == handle; };
        queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(), forWindow), queue.posted.end());
        queue.input.erase(std::remove_if(queue.input.begin(), queue.input.end(), inputForWindow), queue.input.end());
    }
}

}  // namespace sim::user

using sim::Dev;
using sim::Window;
using sim::user::FindWindowRecord;
using sim::user::State;

HWND WINAPI GetForegroundWindow() { return State().foreground; }

BOOL WINAPI SetForegroundWindow(HWND handle) {
    HWND top = sim::user::TopLevelOf(handle);
    Window* window = FindWindowRecord(top);
    if (window == nullptr || window->thread == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Raised without activating it on its own: the foreground change below
    // deactivates the old window first.
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (FindWindowRecord(top) == nullptr) return FALSE;
    sim::user::MakeForeground(top);
    return TRUE;
}

HWND WINAPI GetActiveWindow() {
    sim::Thread* self = Dev().CurrentThread();
    return self == nullptr ? nullptr : sim::user::QueueOf(*self).active;
}

HWND WINAPI SetActiveWindow(HWND handle) {
    sim::Thread* self = Dev().CurrentThread();
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    HWND previous = queue.active;
    HWND top = sim::user::TopLevelOf(handle);
    Window* window = FindWindowRecord(top);
    if (window == nullptr || window->thread != self) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    sim::UserState& state = State();
    Window* foreground = FindWindowRecord(state.foreground);
    // A thread that has the foreground (or when nobody has it) moves it; a
    // thread in the background only changes its own active window.
    if (foreground == nullptr || foreground->thread == self)
        sim::user::MakeForeground(top);
    else
        sim::user::ActivateInThread(queue, top, nullptr);
    return previous;
}

HWND WINAPI GetFocus() {
    sim::Thread* self = Dev().CurrentThread();
    return self == nullptr ? nullptr : sim::user::QueueOf(*self).focus;
}

HWND WINAPI SetFocus(HWND handle) {
    sim::Thread* self = Dev().CurrentThread();
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    HWND previous = queue.focus;
    if (handle == nullptr) {
        sim::user::SetFocusOf(queue, nullptr);
        return previous;
    }
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread != self) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND top = sim::user::TopLevelOf(handle);
    if (queue.active != top) SetActiveWindow(top);
    if (FindWindowRecord(handle) == nullptr) return previous;
    sim::user::SetFocusOf(queue, handle);
    return previous;
}

HWND WINAPI GetCapture() {
    sim::UserState& state = State();
    Window* window = FindWindowRecord(state.capture);
    if (window == nullptr || window->thread != Dev().CurrentThread()) return nullptr;
    return state.capture;
}

HWND WINAPI SetCapture(HWND handle) {
    sim::UserState& state = State();
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous = state.capture;
    state.capture = handle;
    if (previous != nullptr && previous != handle && FindWindowRecord(previous) != nullptr)
        sim::user::SendNotify(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previous;
}

BOOL WINAPI ReleaseCapture() {
    sim::UserState& state = State();
    HWND previous = state.capture;
    state.capture = nullptr;
    if (previous != nullptr && FindWindowRecord(previous) != nullptr)
        sim::user::SendNotify(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
