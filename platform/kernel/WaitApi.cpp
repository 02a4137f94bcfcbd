// Waits, handles, events and critical sections.
#include <map>

#include "sim/Device.h"

namespace sim {

namespace {
// The stand-in's side of a CRITICAL_SECTION: who waits for it.
struct SectionState {
    // In order of arrival; LeaveCriticalSection empties the list as a whole.
    std::vector<Thread*> waiters;
};

// Keyed by the address of the program's structure. An entry appears at the first contended enter
// and goes with DeleteCriticalSection.
std::map<const CRITICAL_SECTION*, SectionState>& Sections() {
    static std::map<const CRITICAL_SECTION*, SectionState> sections;
    return sections;
}

// Waits until one of the objects is signalled (the first in order wins) or
// the time-out, in running time, has passed.
DWORD Wait(const std::vector<std::shared_ptr<KernelObject>>& objects, DWORD milliseconds) {
    Device& device = Dev();
    Thread* self = device.CurrentThread();
    // Fixed once, so that waking without getting an object does not lengthen the wait.
    Ms deadline = milliseconds == INFINITE ? kNever : device.scheduler.Now() + milliseconds;
    for (;;) {
        // The objects are tested before the time-out, so a wait of 0 ms still gets an object that
        // is signalled, and one signalled right at the deadline wins over WAIT_TIMEOUT.
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->Signaled()) {
                // Only the object that ends the wait is acquired; others that are signalled too
                // keep their state.
                objects[i]->Acquired();
                return WAIT_OBJECT_0 + static_cast<DWORD>(i);
            }
        if (deadline != kNever && device.scheduler.Now() >= deadline) return WAIT_TIMEOUT;
        // No wake-up can be lost between the test above and this: another thread gets the CPU only
        // in Block.
        for (auto& object : objects) object->AddWaiter(self);
        try {
            device.scheduler.Block(deadline);
        } catch (...) {
            // ThreadKilled passes through here; without this the objects would keep a pointer to a
            // thread that is ending.
            for (auto& object : objects) object->RemoveWaiter(self);
            throw;
        }
        // Being woken is no success yet: another waiter may have run first and acquired the
        // object, so the loop tests again and registers anew if needed.
        for (auto& object : objects) object->RemoveWaiter(self);
    }
}
}  // namespace
}  // namespace sim

using sim::Caller;
using sim::Dev;

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = Caller().Lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return sim::Wait({object}, milliseconds);
}

// The device waits for any one of at most MAXIMUM_WAIT_OBJECTS handles and
// cannot wait for all of them.
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    constexpr DWORD kMaximumWaitObjects = 64;
    // One refusal covers the wait for all and a bad count, before a handle is read.
    if (waitAll || count == 0 || count > kMaximumWaitObjects || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<sim::KernelObject>> objects;
    // Each handle is looked up before the wait starts, so one bad handle fails the call even if an
    // earlier object is signalled. The shared pointers keep the objects alive if a handle is
    // closed meanwhile.
    for (DWORD i = 0; i < count; ++i) {
        auto object = Caller().Lookup(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(object);
    }
    return sim::Wait(objects, milliseconds);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    sim::Process& caller = Caller();
    // The pseudo handles are constants without an entry in the handle table, so closing them
    // succeeds and changes nothing.
    if (handle == sim::CurrentProcessPseudoHandle() || handle == sim::CurrentThreadPseudoHandle()) return TRUE;
    if (!caller.RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// A named event that exists already is opened (its own manual-reset and state
// stay) and the last error says ERROR_ALREADY_EXISTS; names are case-sensitive
// and last as long as some process holds a handle to the event.
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    sim::Device& device = Dev();
    if (name != nullptr && name[0] != 0) {
        auto found = device.namedObjects.find(name);
        if (found != device.namedObjects.end()) {
            // The table holds weak references, so it does not keep an event alive. A name whose
            // event is gone falls through, and its entry is replaced below.
            if (auto existing = found->second.lock()) {
                HANDLE handle = Caller().AddHandle(existing);
                SetLastError(ERROR_ALREADY_EXISTS);
                return handle;
            }
        }
    }
    auto event = std::make_shared<sim::EventObject>(manualReset != FALSE, initialState != FALSE);
    if (name != nullptr && name[0] != 0) device.namedObjects[name] = event;
    HANDLE handle = Caller().AddHandle(event);
    // Clears an older error, so that a caller testing for ERROR_ALREADY_EXISTS can tell a new
    // event from an opened one.
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI SetEvent(HANDLE handle) {
    auto event = Caller().LookupAs<sim::EventObject>(handle, sim::ObjectType::Event);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Set before the wake-up, because woken threads test the object again in Wait.
    event->state = true;
    event->WakeWaiters();
    return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE handle) {
    auto event = Caller().LookupAs<sim::EventObject>(handle, sim::ObjectType::Event);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->state = false;
    return TRUE;
}

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
    section->internal = nullptr;
    section->ownerThread = 0;
    // A recursion of 0 is what marks the section as free; EnterCriticalSection tests it before it
    // compares the owner.
    section->recursion = 0;
    section->contention = 0;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    sim::Sections().erase(section);
    section->ownerThread = 0;
    section->recursion = 0;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
    sim::Device& device = Dev();
    sim::Thread* self = device.CurrentThread();
    // The owner may enter again without waiting: after two enters recursion is 2, and two leaves
    // are needed to free the section.
    if (section->recursion > 0 && section->ownerThread == self->id) {
        ++section->recursion;
        return;
    }
    // A loop, because leaving wakes all waiters: with B and C woken, B takes the section, and C
    // finds recursion at 1 and queues again. The contention count rises with each such round.
    while (section->recursion > 0) {
        // Contended: wait until the owner leaves.
        ++section->contention;
        auto& waiters = sim::Sections()[section].waiters;
        waiters.push_back(self);
        try {
            device.scheduler.Block();
        } catch (...) {
            // Looked up afresh, as DeleteCriticalSection may have erased the entry during the wait
            // and left the earlier reference dangling.
            auto& list = sim::Sections()[section].waiters;
            list.erase(std::remove(list.begin(), list.end(), self), list.end());
            throw;
        }
    }
    section->ownerThread = self->id;
    section->recursion = 1;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
    sim::Device& device = Dev();
    if (section->recursion == 0 || section->ownerThread != device.CurrentThread()->id) {
        device.NoteUnmodelled("LeaveCriticalSection", "by a thread that does not own it");
        return;
    }
    if (--section->recursion > 0) return;
    section->ownerThread = 0;
    auto found = sim::Sections().find(section);
    // No entry means that no thread has had to wait for this section.
    if (found == sim::Sections().end()) return;
    std::vector<sim::Thread*> waking;
    // The list is emptied first, so a thread that loses the race can add itself again without
    // being listed twice. MakeReady only queues the threads; the leaving thread runs on until it
    // blocks.
    waking.swap(found->second.waiters);
    for (sim::Thread* thread : waking) device.scheduler.MakeReady(thread);
}
