// Message queues: sending, posting, retrieval in the device's order, dispatch,
// the quit flag and timers.
//
// Retrieval order: messages sent from other threads (run inside the call,
// never returned), posted messages in order, the quit flag, input, WM_PAINT
// (made up while a window has an update region), WM_TIMER (made up while a
// timer is due). A timer is due when its next moment has come; taking its
// WM_TIMER moves the next moment to the first period boundary after now, so
// missed periods are never made up.
#include <algorithm>

#include "sim/Device.h"
#include "user/KeyboardLayout.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim {

namespace user {

namespace {

// Adds the boot tick to the scheduler's time and cuts the sum to 32 bits, so it wraps as a tick
// count does: a sum of 4294967301 comes out as 5.
DWORD TickNow() {
    Device& device = Dev();
    return static_cast<DWORD>(device.tickAtBoot + device.scheduler.Now());
}

// A 0..0 range means no filter at all. Both ends are inclusive otherwise, and a first above a
// nonzero last matches nothing.
bool InRange(const Filter& filter, UINT message) {
    return (filter.first == 0 && filter.last == 0) || (message >= filter.first && message <= filter.last);
}

// The thread-only test comes first because such a filter carries no window: without it the null
// test below would let every window's messages through. A null filter window accepts window and
// thread messages alike.
bool ForWindow(const Filter& filter, HWND window) {
    if (filter.threadOnly) return window == nullptr;
    if (filter.window == nullptr) return true;
    return window == filter.window || IsDescendant(filter.window, window);
}

bool Matches(const Filter& filter, const MSG& message) {
    return InRange(filter, message.message) && ForWindow(filter, message.hwnd);
}

// Takes the oldest match, which need not be the front of the queue: entries the filter rejects
// stay in place and keep their order. The entry is copied out before the erase invalidates the
// iterator.
bool TakePosted(ThreadUserState& queue, const Filter& filter, bool remove, MSG* message) {
    auto& list = queue.posted;
    auto found = std::find_if(list.begin(), list.end(), [&](const MSG& entry) { return Matches(filter, entry); });
    if (found == list.end()) return false;
    *message = *found;
    if (remove) list.erase(found);
    return true;
}

// Taking an input message brings the thread's key state to that moment.
bool TakeInput(ThreadUserState& queue, const Filter& filter, bool remove, MSG* message) {
    auto& list = queue.input;
    auto matches = [&filter](const InputMessage& entry) { return Matches(filter, entry.message); };
    auto found = std::find_if(list.begin(), list.end(), matches);
    if (found == list.end()) return false;
    *message = found->message;
    if (remove) {
        // The key state is the snapshot stored with the message, so a peek that leaves the message
        // queued leaves the thread's key state alone too.
        queue.keys = found->keys;
        list.erase(found);
    }
    return true;
}

// Timers already due are left out on purpose. A thread waits after TakeMessage found nothing, so a
// due timer here is one its filter rejects, and counting it would end each wait at once. With now
// at 100 and timers at 90 and 130 the answer is 130; with no later timer it is kNever.
Ms NextTimerMoment(const ThreadUserState& queue, Ms now) {
    Ms next = kNever;
    for (const Timer& timer : queue.timers)
        if (timer.next > now && timer.next < next) next = timer.next;
    return next;
}

// Writes nothing when there is no current process or the target belongs to the sender's own. A
// null target stands for a broadcast and is logged whenever there is a sender.
void JournalCrossProcess(const char* kind, const Window* target, UINT message, WPARAM wParam, LPARAM lParam,
                         const char* suffix = "") {
    Device& device = Dev();
    Process* sender = device.CurrentProcess();
    if (sender == nullptr || (target != nullptr && target->process == sender)) return;
    std::string to = target == nullptr ? "broadcast title=\"\""
                                       : Narrow(target->windowClass->name) + " title=" + Quote(target->text);
    device.Log(kind, "to=" + to + " msg=" + MessageName(message) + " " + ParamsText(message, wParam, lParam) + suffix);
}

// Restores the earlier value instead of clearing the flag, because waits nest: a procedure run
// while its thread waits for a reply may send a message itself. When that inner wait ends, the
// outer one must still count as waiting or Wake would pass it by.
struct WaitFlag {
    bool& flag;
    bool saved;
    explicit WaitFlag(bool& target) : flag(target), saved(target) { flag = true; }
    ~WaitFlag() { flag = saved; }
};

// Queues the message on the receiver's thread, then blocks until RunOne there marks it done. The
// record is shared between this frame and the receiver's queue, so neither depends on the other to
// keep it alive.
LRESULT SendAcross(Window& target, UINT message, WPARAM wParam, LPARAM lParam) {
    Device& device = Dev();
    Thread* self = device.CurrentThread();
    Thread* receiver = target.thread;
    auto sent = std::make_shared<SentMessage>();
    sent->window = target.handle;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    // Between processes the queued parameters may be rewritten to refer to a copy. The caller's
    // own wParam and lParam stay untouched, since CopyBack needs them afterwards.
    if (target.process != self->process) sent->copy = CopyForReceiver(message, &sent->wParam, &sent->lParam);
    ThreadUserState& theirs = QueueOf(*receiver);
    theirs.sent.push_back(sent);
    Wake(theirs, true);
    ThreadUserState& mine = QueueOf(*self);
    WaitFlag waiting(mine.waitingForReply);
    for (;;) {
        // Serving this thread's own sent messages on each pass is what lets two threads send to
        // each other: if B sends to A while A waits for B, A runs B's message here and B can then
        // answer.
        RunSentMessages(mine);
        // A receiver that ended before reaching the message will not mark it done, so its end has
        // to stop the wait as well.
        if (sent->done || receiver->finished) break;
        // Being woken does not mean the reply has come. Wake also readies this thread for a newly
        // sent message, so the loop checks again.
        device.scheduler.Block();
    }
    if (!sent->done) return 0;
    if (sent->copy) CopyBack(*sent->copy, message, wParam, lParam, sent->result);
    return sent->result;
}

// A window of the calling thread gets a direct procedure call with no queue involved; one of
// another thread goes through SendAcross. A window that is gone, has no thread or whose thread has
// ended gives 0.
LRESULT SendTo(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr || window->thread->finished) return 0;
    Thread* self = Dev().CurrentThread();
    if (window->thread == self) return CallProcedure(handle, message, wParam, lParam);
    // With no current thread there is nothing to block, so the message is queued without a wait
    // and the result is 0.
    if (self == nullptr) {
        SendNotify(handle, message, wParam, lParam);
        return 0;
    }
    return SendAcross(*window, message, wParam, lParam);
}

// The handle -1 asks for messages that belong to no window, and null leaves the filter open. Any
// other handle must name a window of the calling thread, as a thread reads only its own queue.
bool CheckFilterWindow(HWND window, Filter* filter) {
    if (window == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        filter->threadOnly = true;
        return true;
    }
    if (window == nullptr) return true;
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->thread != Dev().CurrentThread()) return false;
    filter->window = window;
    return true;
}

// Its destructor runs both when RunOne returns and when the stack is unwound in the middle of a
// procedure. In the first case the message is already done and all that is left is to take it off
// the running list.
struct RunningGuard {
    ThreadUserState& queue;
    std::shared_ptr<SentMessage> message;
    ~RunningGuard() {
        auto& running = queue.running;
        running.erase(std::remove(running.begin(), running.end(), message), running.end());
        // The receiver is being ended in the middle of the message: its sender gets 0.
        if (!message->done) {
            message->result = 0;
            message->done = true;
            if (message->sender != nullptr) Dev().scheduler.MakeReady(message->sender);
        }
    }
};

// The receiving half of a send. The window is looked up again because it may have been destroyed
// since the message was queued; the result is then 0 and the sender is still released.
void RunOne(ThreadUserState& queue, const std::shared_ptr<SentMessage>& sent) {
    queue.running.push_back(sent);
    RunningGuard guard{queue, sent};
    LRESULT result = 0;
    Window* window = FindWindowRecord(sent->window);
    if (window != nullptr && window->thread == queue.thread)
        result = CallProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
    // The result is stored before done is set, and done before the sender is readied, because the
    // sender reads the result as soon as it sees the message done.
    sent->result = result;
    sent->done = true;
    if (sent->sender != nullptr) Dev().scheduler.MakeReady(sent->sender);
}

// The messages sent to the thread whose senders wait for them, ahead of the rest.
void RunAwaitedSends(ThreadUserState& queue) {
    // The search starts from the front after each message, since the procedure just run may have
    // changed the queue and made any kept iterator invalid. Entries without a sender stay queued
    // in their order.
    for (;;) {
        auto& list = queue.sent;
        auto found = std::find_if(list.begin(), list.end(), [](const auto& sent) { return sent->sender != nullptr; });
        if (found == list.end()) return;
        // This copy keeps the message alive once its queue entry is erased.
        std::shared_ptr<SentMessage> sent = *found;
        list.erase(found);
        RunOne(queue, sent);
    }
}

// Whether the thread a queued message is for takes it as soon as it runs: it
// waits in a message call. A thread blocked in anything else (a wait for a
// process, a sleep) takes it only when it next looks at its messages, and
// the device holds no other thread back for that.
bool ReceiverTakesMessages(const SentMessage& sent) {
    // A window that is gone or whose thread has ended gives false, which lets Await give up
    // instead of blocking for a message that will not run.
    Window* window = FindWindowRecord(sent.window);
    if (window == nullptr || window->thread == nullptr || window->thread->finished || !window->thread->user)
        return false;
    const ThreadUserState& receiver = *window->thread->user;
    return receiver.waitingForMessages || receiver.waitingForReply;
}

// Blocks the queue's thread (the calling one) until a message it did not send
// itself has run, or its receiver ended or is busy elsewhere; `serve` runs
// what is sent to the thread meanwhile.
void Await(ThreadUserState& queue, SentMessage& awaited, void (*serve)(ThreadUserState&)) {
    // Marks the thread as waiting for a reply, so that a message sent to it wakes it and `serve`
    // can run it on the next pass.
    WaitFlag waiting(queue.waitingForReply);
    for (;;) {
        serve(queue);
        if (awaited.done || !ReceiverTakesMessages(awaited)) return;
        // Woken when it has run (as a sender is); only while blocked here.
        awaited.sender = queue.thread;
        Dev().scheduler.Block();
        // Cleared after each wake. A sender left here would make RunAwaitedSends treat the message
        // as one a thread waits for, and RunOne ready this thread when it had stopped waiting.
        awaited.sender = nullptr;
    }
}

}  // namespace

// Makes the state on first use, so calling this gives the thread a message queue. Code that has to
// tell whether a queue exists must look at `user` itself, as PostThreadMessageW does.
ThreadUserState& QueueOf(Thread& thread) {
    if (!thread.user) {
        thread.user = std::make_unique<ThreadUserState>();
        thread.user->thread = &thread;
    }
    return *thread.user;
}

// Call it after the message is in the queue. A posted message wakes a thread waiting for messages;
// a sent one also wakes a thread waiting for a reply, which has to serve it. A thread blocked in
// anything else is left alone.
void Wake(ThreadUserState& queue, bool sentMessage) {
    if (queue.waitingForMessages || (sentMessage && queue.waitingForReply)) Dev().scheduler.MakeReady(queue.thread);
}

LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return 0;
    // The record is not touched once the procedure has been called, because the procedure may
    // destroy its own window.
    WNDPROC proc = window->proc;
    if (proc == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
    return proc(handle, message, wParam, lParam);
}

// Returns null when nothing is left to wait for: the window cannot take the message, or it belongs
// to the calling thread and the message has already run. Otherwise the returned record can be
// handed to QueueBehind.
std::shared_ptr<SentMessage> SendNotify(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr || window->thread->finished) return nullptr;
    if (window->thread == Dev().CurrentThread()) {
        CallProcedure(handle, message, wParam, lParam);
        return nullptr;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = handle;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    ThreadUserState& queue = QueueOf(*window->thread);
    queue.sent.push_back(sent);
    Wake(queue, true);
    return sent;
}

bool PostInternal(Thread& thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (thread.finished) return false;
    ThreadUserState& queue = QueueOf(thread);
    // The limit covers posted messages alone; sent messages and input are held in other lists.
    if (queue.posted.size() >= kPostedQueueLimit) return false;
    // Time and pointer position are those of the posting, so a message that waits in the queue
    // reports when it was posted and not when it was taken.
    MSG entry{window, message, wParam, lParam, TickNow(), State().lastPoint};
    queue.posted.push_back(entry);
    Wake(queue, false);
    return true;
}

// Each entry is taken off the queue before it runs. A procedure that retrieves messages comes back
// in here, and would otherwise start the same message again.
void RunSentMessages(ThreadUserState& queue) {
    while (!queue.sent.empty()) {
        std::shared_ptr<SentMessage> sent = queue.sent.front();
        queue.sent.pop_front();
        // A barrier holds back what was queued behind it until another message has run. With A, a
        // barrier on B, then C queued, A runs, the thread waits for B, and then C runs.
        if (sent->after) {
            // What follows the barrier keeps its order; only what a waiting
            // sender needs runs meanwhile, so that two threads never wait for each other.
            Await(queue, *sent->after, &RunAwaitedSends);
            continue;
        }
        RunOne(queue, sent);
    }
}

// Makes later sent messages of this queue wait for `first`. The calling thread can simply wait
// here; for another thread a barrier is queued, which RunSentMessages meets in its turn. A null or
// finished message needs neither.
void QueueBehind(ThreadUserState& queue, const std::shared_ptr<SentMessage>& first) {
    if (first == nullptr || first->done) return;
    if (queue.thread == Dev().CurrentThread()) {
        Await(queue, *first, &RunSentMessages);
        return;
    }
    auto barrier = std::make_shared<SentMessage>();
    barrier->after = first;
    queue.sent.push_back(barrier);
    Wake(queue, true);
}

// Both callers run the sent messages first, as this function does not look at them. It returns
// false at once when nothing matches; waiting is up to the caller.
bool TakeMessage(ThreadUserState& queue, const Filter& filter, bool remove, MSG* message) {
    if (TakePosted(queue, filter, remove, message)) return true;
    // The quit flag ignores the filter, so WM_QUIT comes out even for a range that excludes it.
    // Posted messages that match still go before it.
    if (queue.quit) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, TickNow(), State().lastPoint};
        if (remove) queue.quit = false;
        return true;
    }
    if (TakeInput(queue, filter, remove, message)) return true;
    // The count saves walking all windows when none of the thread's needs painting. Taking
    // WM_PAINT changes nothing even with `remove` set: the same message is made up again until the
    // window is no longer invalid.
    if (queue.invalidWindows > 0 && InRange(filter, WM_PAINT) && !filter.threadOnly) {
        for (auto& [value, window] : State().windows) {
            if (!window->invalid || window->thread != queue.thread || !ForWindow(filter, window->handle)) continue;
            *message = MSG{window->handle, WM_PAINT, 0, 0, TickNow(), State().lastPoint};
            return true;
        }
    }
    if (!queue.timers.empty() && InRange(filter, WM_TIMER)) {
        Ms now = Dev().scheduler.Now();
        // Of several due timers the one waiting longest wins, so a short period cannot starve the
        // others. On a tie the earlier one in the list is taken.
        Timer* due = nullptr;
        for (Timer& timer : queue.timers)
            if (timer.next <= now && ForWindow(filter, timer.window) && (due == nullptr || timer.next < due->next))
                due = &timer;
        if (due != nullptr) {
            *message = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), TickNow(),
                           State().lastPoint};
            // With next at 100, a period of 50 and now at 260, 160 / 50 + 1 gives 4 periods and
            // next becomes 300. Taken exactly at 100 it moves to 150. SetTimer keeps the period at
            // 10 or more, so the division cannot be by zero.
            if (remove) due->next += ((now - due->next) / due->elapseMs + 1) * due->elapseMs;
            return true;
        }
    }
    return false;
}

// Returns when a message wakes the thread, when `until` comes or when the next timer is due,
// without telling which. The caller has to look at the queue again.
void WaitForMessages(ThreadUserState& queue, Ms until) {
    Device& device = Dev();
    WaitFlag waiting(queue.waitingForMessages);
    device.scheduler.Block(std::min(until, NextTimerMoment(queue, device.scheduler.Now())));
}

// Must run while the window's record still exists, because the timers are kept in the owning
// thread's queue and that thread is found through the window.
void ReleaseWindowTimers(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr || !window->thread->user) return;
    auto& timers = window->thread->user->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [handle](const Timer& t) { return t.window == handle; }),
                 timers.end());
}

std::string MessageName(UINT message) {
    struct Name {
        UINT number;
        const char* name;
    };
    static const Name kNames[] = {
        {WM_NULL, "WM_NULL"},         {WM_CREATE, "WM_CREATE"},         {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},         {WM_SIZE, "WM_SIZE"},             {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},   {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},   {WM_GETTEXT, "WM_GETTEXT"},       {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},       {WM_CLOSE, "WM_CLOSE"},           {WM_QUIT, "WM_QUIT"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"}, {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_NOTIFY, "WM_NOTIFY"},     {WM_KEYDOWN, "WM_KEYDOWN"},       {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},         {WM_COMMAND, "WM_COMMAND"},       {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},       {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_HOTKEY, "WM_HOTKEY"},     {WM_COPYDATA, "WM_COPYDATA"},     {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"}, {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"},
        {WM_NCPAINT, "WM_NCPAINT"},
    };
    // A number outside the table is given in hexadecimal, so the journal can show any message.
    for (const Name& name : kNames)
        if (name.number == message) return name.name;
    return Hex(message, 4);
}

}  // namespace user
}  // namespace sim

using sim::Dev;
using sim::Window;
using sim::user::FindWindowRecord;
using sim::user::State;

// ---- sending and posting ----

LRESULT WINAPI SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    sim::Device& device = Dev();
    if (handle == HWND_BROADCAST) {
        sim::user::JournalCrossProcess("send", nullptr, message, wParam, lParam);
        // Works on a copy because the procedures run by SendTo may create or destroy top-level
        // windows and change the list. SendTo looks each handle up again and passes over those
        // gone by then.
        std::vector<HWND> list = State().topLevel;
        for (HWND target : list) sim::user::SendTo(target, message, wParam, lParam);
        return 0;
    }
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (device.CurrentThread() == nullptr) {
        device.NoteUnmodelled("SendMessageW", "from outside a simulated thread");
        sim::user::SendNotify(handle, message, wParam, lParam);
        return 0;
    }
    // Logged before the send, so the entry comes ahead of whatever the receiver logs while
    // handling the message.
    sim::user::JournalCrossProcess("send", window, message, wParam, lParam);
    return sim::user::SendTo(handle, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    sim::Device& device = Dev();
    // Checked before the handle, so such a message fails with the sync-only error even when the
    // handle is invalid too.
    if (sim::user::OnlySent(message)) {
        if (handle != nullptr) {
            Window* window = handle == HWND_BROADCAST ? nullptr : FindWindowRecord(handle);
            if (window != nullptr || handle == HWND_BROADCAST)
                sim::user::JournalCrossProcess("post", window, message, wParam, lParam, " refused=sync-only");
        }
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    // With no window the message goes to the calling thread's own queue, and is later taken as a
    // thread message with a null window.
    if (handle == nullptr) {
        sim::Thread* self = device.CurrentThread();
        if (self == nullptr || !sim::user::PostInternal(*self, nullptr, message, wParam, lParam)) {
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return FALSE;
        }
        return TRUE;
    }
    if (handle == HWND_BROADCAST) {
        sim::user::JournalCrossProcess("post", nullptr, message, wParam, lParam);
        // A broadcast reports success whatever becomes of the single posts: a full queue or a
        // window without a thread is passed over.
        std::vector<HWND> list = State().topLevel;
        for (HWND target : list) {
            Window* window = FindWindowRecord(target);
            if (window != nullptr && window->thread != nullptr)
                sim::user::PostInternal(*window->thread, target, message, wParam, lParam);
        }
        return TRUE;
    }
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->thread == nullptr) {
        // The stand-in's own desktop window takes messages and does nothing.
        sim::user::JournalCrossProcess("post", window, message, wParam, lParam);
        return TRUE;
    }
    if (!sim::user::PostInternal(*window->thread, handle, message, wParam, lParam)) {
        sim::user::JournalCrossProcess("post", window, message, wParam, lParam, " refused=queue-full");
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    sim::user::JournalCrossProcess("post", window, message, wParam, lParam);
    return TRUE;
}

// A thread that has not made its message queue yet cannot be posted to: it
// fails as an unknown thread does.
BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    sim::Device& device = Dev();
    sim::Thread* target = nullptr;
    for (auto& [id, process] : device.processes)
        for (auto& thread : process->threads)
            if (thread->id == threadId && !thread->finished) target = thread.get();
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // Tests the pointer directly, because QueueOf would create the very queue whose absence has to
    // be reported.
    bool hasQueue = target->user != nullptr;
    bool syncOnly = sim::user::OnlySent(message);
    // The order of the tests matters: PostInternal calls QueueOf, so it must not be reached for a
    // thread without a queue.
    bool posted = hasQueue && !syncOnly && sim::user::PostInternal(*target, nullptr, message, wParam, lParam);
    const char* refusal = posted     ? ""
                          : syncOnly ? " refused=sync-only"
                          : hasQueue ? " refused=queue-full"
                                     : " refused=no-queue";
    sim::Process* sender = device.CurrentProcess();
    if (sender != nullptr && sender != target->process)
        device.Log("post", "thread=" + std::to_string(threadId) + " process=" + target->process->label +
                               " msg=" + sim::user::MessageName(message) + " " +
                               sim::user::ParamsText(message, wParam, lParam) + refusal);
    if (!posted) {
        SetLastError(syncOnly ? ERROR_MESSAGE_SYNC_ONLY : hasQueue ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

// ---- retrieval ----

BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    sim::Thread* self = Dev().CurrentThread();
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    for (;;) {
        // The filter and its window are checked on every pass, since the window may be destroyed
        // by a message run here or during the wait. The call then ends with -1 instead of waiting
        // for a window that is gone.
        sim::user::Filter filter;
        filter.first = filterMin;
        filter.last = filterMax;
        if (message == nullptr || !sim::user::CheckFilterWindow(window, &filter)) {
            SetLastError(message == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        sim::user::RunSentMessages(queue);
        if (sim::user::TakeMessage(queue, filter, true, message)) {
            queue.messageTime = message->time;
            queue.messagePos = message->pt;
            // Judged by the message taken, so a WM_QUIT that was posted as an ordinary message
            // ends the loop just as the quit flag does.
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        sim::user::WaitForMessages(queue);
    }
}

// Does one pass of what GetMessageW repeats and does not wait for a message. WM_QUIT counts as
// found here and gives TRUE, so a loop built on this call has to test for it.
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    sim::Thread* self = Dev().CurrentThread();
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    sim::user::Filter filter;
    filter.first = filterMin;
    filter.last = filterMax;
    if (message == nullptr || !sim::user::CheckFilterWindow(window, &filter)) {
        SetLastError(message == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (removeFlags & ~(PM_REMOVE | PM_NOYIELD)) Dev().NoteUnmodelled("PeekMessageW", "flags " + sim::Hex(removeFlags));
    // Runs even when the message is only looked at, so a peek can call window procedures.
    sim::user::RunSentMessages(queue);
    if (!sim::user::TakeMessage(queue, filter, (removeFlags & PM_REMOVE) != 0, message)) return FALSE;
    queue.messageTime = message->time;
    queue.messagePos = message->pt;
    return TRUE;
}

// Posts the character of a key press, by the device's layout and the key
// state of the press: WM_CHAR for WM_KEYDOWN, WM_SYSCHAR for WM_SYSKEYDOWN (a
// key held with Alt). A repeated press gives the character again.
BOOL WINAPI TranslateMessage(const MSG* message) {
    if (message == nullptr) return FALSE;
    UINT kind = message->message;
    if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP) return FALSE;
    sim::Thread* self = Dev().CurrentThread();
    // A key release counts as translated and gives TRUE although it posts nothing.
    if (kind == WM_KEYUP || kind == WM_SYSKEYUP || self == nullptr) return TRUE;
    // The key state used is the one TakeInput stored when the press was removed, so the call
    // belongs before the next input is taken. The character is posted, and posted messages precede
    // input, so it arrives before the following key.
    const sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    WCHAR character = sim::user::CharacterOf(static_cast<BYTE>(message->wParam), queue.keys.data());
    if (character != 0)
        sim::user::PostInternal(*self, message->hwnd, kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character,
                                message->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* message) {
    if (message == nullptr) return 0;
    // TakeMessage puts the timer's callback in lParam. A nonzero one is called directly and the
    // window procedure is bypassed, which is how a timer without a window gets handled.
    if (message->message == WM_TIMER && message->lParam != 0) {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(message->lParam);
        proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    // Messages posted to the thread itself have no procedure to go to and are dropped here; the
    // loop must handle them before dispatching.
    if (message->hwnd == nullptr) return 0;
    Window* window = FindWindowRecord(message->hwnd);
    if (window == nullptr || window->thread != Dev().CurrentThread()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return sim::user::CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Sets a flag instead of queueing a message, so posted messages that match are still taken first.
// A second call before WM_QUIT is taken replaces the exit code. No wake is needed, since the
// calling thread is running.
void WINAPI PostQuitMessage(int exitCode) {
    sim::Thread* self = Dev().CurrentThread();
    if (self == nullptr) return;
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    queue.quit = true;
    queue.quitCode = exitCode;
}

DWORD WINAPI GetMessagePos() {
    sim::Thread* self = Dev().CurrentThread();
    if (self == nullptr) return 0;
    POINT point = sim::user::QueueOf(*self).messagePos;
    // x goes in the low word and y in the high word: the point (10, 20) gives 20 * 65536 + 10 =
    // 1310730.
    return static_cast<DWORD>(MAKELONG(point.x, point.y));
}

LONG WINAPI GetMessageTime() {
    sim::Thread* self = Dev().CurrentThread();
    // The time is that of the last message GetMessageW or PeekMessageW returned. Ticks of
    // 2147483648 and above come out negative.
    return self == nullptr ? 0 : static_cast<LONG>(sim::user::QueueOf(*self).messageTime);
}

// ---- timers ----

UINT_PTR WINAPI SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    sim::Device& device = Dev();
    sim::Thread* self = device.CurrentThread();
    if (handle != nullptr) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || window->thread != self) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    // The device, like the desktop, has a shortest period.
    UINT period = std::clamp<UINT>(elapse, 10u, 0x7FFFFFFFu);
    sim::ThreadUserState& queue = sim::user::QueueOf(*self);
    sim::Timer* timer = nullptr;
    // A second call for the same window and id restarts that timer instead of adding one. Without
    // a window, id 0 matches nothing and so asks for a new timer.
    for (sim::Timer& existing : queue.timers)
        if (existing.window == handle && existing.id == id && (handle != nullptr || id != 0)) timer = &existing;
    if (timer == nullptr) {
        // A timer without a window gets its id from the shared counter, and an id the caller
        // passed that matched no timer is replaced. The caller needs the returned value for
        // KillTimer.
        if (handle == nullptr) id = State().nextThreadTimer++;
        queue.timers.push_back(sim::Timer{});
        timer = &queue.timers.back();
        timer->window = handle;
        timer->id = id;
        timer->process = self->process;
    }
    // New and restarted timers both get the period, callback and first moment here, so a restart
    // begins a full period from now. A requested period of 0 has become 10 by this point.
    timer->elapseMs = period;
    timer->proc = callback;
    timer->next = device.scheduler.Now() + period;
    if (handle == nullptr) return id;
    // 0 would mean failure, so a window timer with id 0 reports 1. It is still stored under 0, and
    // KillTimer finds it by 0.
    return id == 0 ? 1 : id;
}

BOOL WINAPI KillTimer(HWND handle, UINT_PTR id) {
    sim::Thread* self = Dev().CurrentThread();
    sim::Thread* owner = self;
    if (handle != nullptr) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || window->thread == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // A window's timers are kept by the thread that owns it, so the search goes there even
        // when another thread calls.
        owner = window->thread;
    }
    auto& timers = sim::user::QueueOf(*owner).timers;
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->window == handle && it->id == id) {
            // The erase invalidates the iterator, hence the return at once. As WM_TIMER is made up
            // at retrieval, no queued message of this timer has to be removed.
            timers.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
