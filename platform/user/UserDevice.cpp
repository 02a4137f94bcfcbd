// The user subsystem's hooks into the device: boot, the end of a thread and
// of a process (with the accounting of what was left behind).
#include <algorithm>

#include "sim/Device.h"
#include "user/MenuState.h"
#include "user/UserInternal.h"
#include "user/UserState.h"
#include "user/controls/Control.h"

namespace sim::user {

void ReleaseThreadHotKeys(Device& device, Thread& thread, int* count);

void Boot(Device& device) {
    // The state comes first; until it exists, the two end hooks below return at once.
    device.user = std::make_unique<UserState>();
    CreateSystemDesktop(device);
    RegisterDialogClass();
    RegisterControlClasses();
}

// A thread's windows, timers and hot keys end with it, without messages;
// whoever waits on a message sent to it gets 0.
void OnThreadEnd(Device& device, Thread& thread) {
    if (!device.user) return;
    UserState& state = *device.user;
    // Handles are gathered before any window is freed, so that no loop walks state.windows while
    // freeing changes it. Windows without a parent go first.
    std::vector<HWND> windows;
    for (auto& [value, window] : state.windows)
        if (window->thread == &thread && window->parent == nullptr) windows.push_back(window->handle);
    for (auto& [value, window] : state.windows)
        if (window->thread == &thread && window->parent != nullptr) windows.push_back(window->handle);
    for (HWND handle : windows) FreeSilently(handle, true);
    // One account per process, created on first use; it adds up over the threads that end until
    // OnProcessEnd takes it.
    UserAccount& account = state.abandoned[thread.process];
    if (thread.user) {
        ThreadUserState& queue = *thread.user;
        account.timers += static_cast<int>(queue.timers.size());
        queue.timers.clear();
        auto release = [&device](const std::shared_ptr<SentMessage>& sent) {
            // The answer and the done mark are set before the sender is made ready, so it finds
            // both when it runs. A message without a sender has nobody to wake.
            sent->result = 0;
            sent->done = true;
            if (sent->sender != nullptr) device.scheduler.MakeReady(sent->sender);
        };
        for (auto& sent : queue.sent) release(sent);
        // Messages in both lists are released, so that no sender keeps waiting on a thread that is
        // gone.
        for (auto& sent : queue.running) release(sent);
        queue.sent.clear();
        queue.running.clear();
    }
    ReleaseThreadHotKeys(device, thread, &account.hotKeys);
    // Another window is brought forward only if freeing the windows left no foreground window.
    if (state.foreground == nullptr) ActivateNext(nullptr);
    // Comes last because the queue used above lives in it. OnProcessEnd then skips this thread and
    // does not count its timers twice.
    thread.user.reset();
}

void OnProcessEnd(Device& device, Process& process, LeakReport& leaks) {
    if (!device.user) return;
    UserState& state = *device.user;
    std::vector<HWND> windows;
    for (auto& [value, window] : state.windows)
        if (window->process == &process && window->parent == nullptr) windows.push_back(window->handle);
    for (auto& [value, window] : state.windows)
        if (window->process == &process && window->parent != nullptr) windows.push_back(window->handle);
    for (HWND handle : windows) FreeSilently(handle, true);
    // A copy, since the entry is erased on the next line. If ended threads left 3 timers and a
    // remaining one holds 1, the report gets 4.
    UserAccount account = state.abandoned[&process];
    state.abandoned.erase(&process);
    for (auto& thread : process.threads)
        if (thread->user) {
            account.timers += static_cast<int>(thread->user->timers.size());
            thread->user->timers.clear();
        }
    for (auto it = state.hotKeys.begin(); it != state.hotKeys.end();) {
        if (it->process != &process) {
            ++it;
            continue;
        }
        ++account.hotKeys;
        // Erasing yields the next position, so the iterator is advanced only for keys of other
        // processes.
        it = state.hotKeys.erase(it);
    }
    FreeClassesOf(process, &account.classes);
    leaks.menus += ReleaseMenusOf(device, process.id);
    leaks.windows += account.windows;
    leaks.classes += account.classes;
    leaks.timers += account.timers;
    leaks.hotKeys += account.hotKeys;
}

}  // namespace sim::user
