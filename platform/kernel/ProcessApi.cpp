// Processes, threads, handles and the last error.
#include <cstring>

#include "kernel/Image.h"
#include "user/UserState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

// Defined here and not in the header, where ThreadUserState is only declared: the unique_ptr to it
// can be destroyed only where the full type is known.
Thread::Thread() : KernelObject(ObjectType::Thread) {}
Thread::~Thread() = default;
Process::~Process() = default;

// Values count up in steps of 4 from 0x100, so the first handles are 0x100 and 0x104. A value is
// not given out again after its handle is removed, so a stale handle finds nothing instead of
// another object. The entry shares ownership, which keeps the object alive while the handle is
// open.
HANDLE Process::AddHandle(std::shared_ptr<KernelObject> object) {
    uintptr_t value = nextHandle;
    nextHandle += 4;
    handles[value] = HandleEntry{std::move(object)};
    return reinterpret_cast<HANDLE>(value);
}

// Pseudo handles have no entry in the table and are resolved at each use. The process one finds
// this process's own record in the device, since a shared pointer is needed; the thread one means
// whichever thread is running now, and gives null if that thread belongs to another process.
std::shared_ptr<KernelObject> Process::Lookup(HANDLE handle) const {
    if (handle == CurrentProcessPseudoHandle()) {
        Device& device = Dev();
        auto found = device.processes.find(id);
        return found == device.processes.end() ? nullptr : found->second;
    }
    if (handle == CurrentThreadPseudoHandle()) {
        Thread* self = Dev().CurrentThread();
        for (auto& thread : threads)
            if (thread.get() == self) return thread;
        return nullptr;
    }
    auto found = handles.find(reinterpret_cast<uintptr_t>(handle));
    return found == handles.end() ? nullptr : found->second.object;
}

// Drops this handle's reference only; the object lives on while others hold it. The pseudo handles
// lie below 0x100, where the numbering starts, so removing one gives false.
bool Process::RemoveHandle(HANDLE handle) { return handles.erase(reinterpret_cast<uintptr_t>(handle)) != 0; }

// Finished threads can still be in the list, so its size alone would not tell how many are left.
int Process::LiveThreads() const {
    int live = 0;
    for (auto& thread : threads)
        if (!thread->finished) ++live;
    return live;
}

void KernelObject::WakeWaiters() {
    if (waiters.empty()) return;
    Device* device = Device::Current();
    if (device == nullptr) return;
    std::vector<Thread*> waking;
    // The list is emptied before the first thread is made ready. A thread that finds its condition
    // still unmet has to add itself again, and it then lands on the fresh list and not in the one
    // being walked.
    waking.swap(waiters);
    for (Thread* thread : waking) device->scheduler.MakeReady(thread);
}

// The calling simulated process; programs only ever call from one.
Process& Caller() {
    Process* process = Dev().CurrentProcess();
    // The result is a reference and cannot say "none", so a call from the host side stops the run
    // here.
    if (process == nullptr) {
        std::fprintf(stderr, "sim: a device call was made outside a simulated process\n");
        std::abort();
    }
    return *process;
}

// Searches this process only and also finds threads that have finished, as long as they are in its
// list.
std::shared_ptr<Thread> ThreadOf(Process& process, DWORD threadId) {
    for (auto& thread : process.threads)
        if (thread->id == threadId) return thread;
    return nullptr;
}

}  // namespace sim

using sim::Caller;
using sim::Dev;

// The last error belongs to the thread, so simulated threads do not overwrite each other's. With
// no current thread it reads as 0, and SetLastError drops the value.
DWORD WINAPI GetLastError() {
    sim::Thread* thread = Dev().CurrentThread();
    return thread == nullptr ? 0 : thread->lastError;
}

void WINAPI SetLastError(DWORD error) {
    sim::Thread* thread = Dev().CurrentThread();
    if (thread != nullptr) thread->lastError = error;
}

BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                           BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                           LPSTARTUPINFOW, LPPROCESS_INFORMATION processInformation) {
    sim::Device& device = Dev();
    sim::Process& caller = Caller();
    if (applicationName == nullptr) {
        // The device takes the program from the application name only.
        device.NoteUnmodelled("CreateProcessW", "without an application name");
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (creationFlags != 0 || environment != nullptr || currentDirectory != nullptr || inheritHandles)
        device.NoteUnmodelled("CreateProcessW", "flags, environment, directory or inherited handles");
    DWORD error = 0;
    // A missing command line is passed on as an empty one. The error is filled in by LaunchImage,
    // and only when it returns null.
    auto process = sim::LaunchImage(device, applicationName, commandLine == nullptr ? L"" : commandLine, &error);
    if (!process) {
        device.Log("process-start-failed", sim::Quote(applicationName) + " error=" + std::to_string(error));
        SetLastError(error);
        return FALSE;
    }
    // Both handles go into the caller's table, each with a reference of its own, so the exit codes
    // can still be read after the program has ended. The thread handle names the first thread,
    // which must already exist when LaunchImage returns. Without processInformation no handle is
    // opened.
    if (processInformation != nullptr) {
        processInformation->hProcess = caller.AddHandle(process);
        processInformation->hThread = caller.AddHandle(process->threads.front());
        processInformation->dwProcessId = process->id;
        processInformation->dwThreadId = process->threads.front()->id;
    }
    return TRUE;
}

HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD processId) {
    sim::Device& device = Dev();
    sim::Process* target = device.FindProcess(processId);
    // A process that has ended cannot be opened anew even if its record is still there, while a
    // handle opened earlier goes on working.
    if (target == nullptr || target->ended) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The index relies on the id having been found above: for an unknown id the map would add an
    // empty entry.
    return Caller().AddHandle(device.processes[processId]);
}

BOOL WINAPI TerminateProcess(HANDLE handle, UINT exitCode) {
    auto process = Caller().LookupAs<sim::Process>(handle, sim::ObjectType::Process);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Logged first, so this line stands in the journal ahead of whatever ending the process adds.
    Dev().Log("terminate-process", process->label + " pid=" + std::to_string(process->id));
    Dev().EndProcess(*process, exitCode);
    return TRUE;
}

void WINAPI ExitProcess(UINT exitCode) {
    Dev().EndProcess(Caller(), exitCode);
    // The exception unwinds the calling thread's stack, so destructors of the program's locals run
    // and control does not come back to the code after the call.
    throw sim::ThreadKilled{};
}

// The answer depends on the ended flag and not on the stored code, so a running process always
// reads as STILL_ACTIVE. A process that ended with that same value looks no different; waiting on
// the handle tells them apart.
BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    auto process = Caller().LookupAs<sim::Process>(handle, sim::ObjectType::Process);
    if (!process || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = process->ended ? process->exitCode : STILL_ACTIVE;
    return TRUE;
}

HANDLE WINAPI GetCurrentProcess() { return sim::CurrentProcessPseudoHandle(); }
DWORD WINAPI GetCurrentProcessId() { return Caller().id; }
HANDLE WINAPI GetCurrentThread() { return sim::CurrentThreadPseudoHandle(); }
DWORD WINAPI GetCurrentThreadId() { return Dev().CurrentThread()->id; }

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD creationFlags, LPDWORD threadId) {
    sim::Device& device = Dev();
    sim::Process& process = Caller();
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The flag is only noted; the thread is created the same way as without it.
    if (creationFlags & CREATE_SUSPENDED) device.NoteUnmodelled("CreateThread", "CREATE_SUSPENDED");
    // The start routine and its parameter are copied into the closure, because the thread may run
    // after this call's own variables are gone.
    auto thread = device.CreateThreadIn(process, [start, parameter]() -> DWORD { return start(parameter); });
    if (threadId != nullptr) *threadId = thread->id;
    return process.AddHandle(thread);
}

void WINAPI ExitThread(DWORD exitCode) {
    sim::Thread* self = Dev().CurrentThread();
    // Stored before the thread counts as finished; until then GetExitCodeThread goes on answering
    // STILL_ACTIVE.
    self->exitCode = exitCode;
    sim::Process& process = *self->process;
    // The first thread in the list is the main one, and its exit ends the whole process with the
    // same code. Any other thread leaves the process running and only unwinds its own stack.
    if (!process.threads.empty() && process.threads.front().get() == self) {
        Dev().EndProcess(process, exitCode);
    }
    throw sim::ThreadKilled{};
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = Caller().LookupAs<sim::Thread>(handle, sim::ObjectType::Thread);
    if (!thread || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->finished ? thread->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL WINAPI SetThreadPriority(HANDLE handle, int priority) {
    auto thread = Caller().LookupAs<sim::Thread>(handle, sim::ObjectType::Thread);
    if (!thread) return FALSE;
    // One simulated CPU without preemption: a priority changes nothing here.
    thread->priority = priority;
    return TRUE;
}

int WINAPI GetThreadPriority(HANDLE handle) {
    auto thread = Caller().LookupAs<sim::Thread>(handle, sim::ObjectType::Thread);
    return thread ? thread->priority : 0x7FFFFFFF;
}

// Hands out the process's own buffer and not a copy, so what the program writes into it shows in
// later calls.
LPWSTR WINAPI GetCommandLineW() { return Caller().commandLine.data(); }

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    sim::Process& caller = Caller();
    std::wstring path;
    if (module == nullptr || module == caller.instance) {
        path = caller.imagePath;
    } else if (auto process = caller.LookupAs<sim::Process>(reinterpret_cast<HANDLE>(module), sim::ObjectType::Process)) {
        // The device accepts a process handle here and answers that process's program file.
        path = process->imagePath;
    } else {
        // Tried last, after the program itself and process handles. A module handle is the key
        // under which the loader entered the library, so one that was freed is no longer found.
        auto found = caller.modules.find(reinterpret_cast<uintptr_t>(module));
        if (found == caller.modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        path = found->second.path;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One place is kept for the terminator. With a size of 10, a path of 12 characters is cut to 9
    // plus the zero and the error is set below; a path of 9 just fits.
    DWORD copied = static_cast<DWORD>(path.size() < size ? path.size() : size - 1);
    for (DWORD i = 0; i < copied; ++i) fileName[i] = path[i];
    fileName[copied] = 0;
    if (copied < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return copied;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName) {
    sim::Process& caller = Caller();
    // A null name means the program itself, which is not in the module table.
    if (moduleName == nullptr) return caller.instance;
    std::wstring wanted = moduleName;
    // Compared with the file name including its extension, so "coredll" does not match
    // "coredll.dll". A library whose last reference is being freed stays in the table while its
    // entry runs, and the count keeps it from being found then. No reference is added, so the
    // handle lasts only as long as someone else keeps the library loaded.
    for (auto& [value, module] : caller.modules)
        if (module.references > 0 && sim::SameNoCase(module.name, wanted)) return reinterpret_cast<HMODULE>(value);
    return nullptr;
}
