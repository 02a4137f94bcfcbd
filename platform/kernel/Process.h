// Simulated processes and threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "MorvikPlatform.h"
#include "kernel/Fiber.h"
#include "kernel/Objects.h"
#include "kernel/Scheduler.h"

namespace sim {

struct Process;
struct ThreadUserState;  // message queue and input state, owned by user/

struct Thread : KernelObject {
    Thread();
    ~Thread() override;
    DWORD id = 0;
    Process* process = nullptr;
    std::unique_ptr<Fiber> fiber;
    std::function<DWORD()> body;
    DWORD exitCode = STILL_ACTIVE;
    DWORD lastError = 0;
    int priority = THREAD_PRIORITY_NORMAL;
    bool started = false;
    bool finished = false;
    bool killed = false;
    // Scheduler bookkeeping.
    bool blocked = false;
    bool queued = false;
    uint64_t wakeToken = 0;
    // Entries of the scheduler's ready queue and deadlines naming this
    // thread: its record may only be let go once none is left.
    int scheduled = 0;
    // Busy-loop detection: device calls since the clock last moved, and
    // whether the thread was stopped for making too many.
    Ms callMoment = 0;
    uint64_t callsAtMoment = 0;
    bool busy = false;
    std::unique_ptr<ThreadUserState> user;

    bool Signaled() const override { return finished; }
};

// One open handle of a process.
struct HandleEntry {
    std::shared_ptr<KernelObject> object;
};

struct ProcessLocalSlot {
    void* memory = nullptr;
    void (*destruct)(void*) = nullptr;
};

struct LoadedModule {
    std::wstring name;      // as the library is known, e.g. "coredll.dll"
    std::wstring path;      // device path of its file
    std::wstring library;   // name of the host library it names
    bool dataFile = false;
    int references = 0;
    // The library's file, held open while it is loaded (storage's MapFile):
    // a loaded library cannot be replaced or deleted.
    std::shared_ptr<KernelObject> file;
};

using ProgramEntry = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);

struct Process : KernelObject {
    Process() : KernelObject(ObjectType::Process) {}
    ~Process() override;
    DWORD id = 0;
    std::wstring imagePath;  // device path of the program file
    // The program file, held open while the process runs, as the loader maps
    // it: a running program's file cannot be replaced or deleted. Null for a
    // process without a program file of its own (Device::Call).
    std::shared_ptr<KernelObject> imageFile;
    // Why the system ended the process, for its process-exit line ("reboot",
    // "card-removed"); empty when it ended by itself or was terminated.
    std::string endedBy;
    std::wstring name;       // file name part, e.g. "Morvik.exe"
    std::string label;       // name for the journal
    std::vector<WCHAR> commandLine;  // arguments only, zero-terminated, writable
    HINSTANCE instance = nullptr;
    DWORD exitCode = STILL_ACTIVE;
    bool ended = false;
    bool exiting = false;
    std::vector<std::shared_ptr<Thread>> threads;
    std::map<uintptr_t, HandleEntry> handles;
    uintptr_t nextHandle = 0x100;
    std::map<const void*, ProcessLocalSlot> locals;
    std::map<uintptr_t, LoadedModule> modules;  // by HMODULE value
    // The process's heap (LocalAlloc), each block with the bytes asked for:
    // released with the process, as on the device.
    std::unordered_map<void*, size_t> heap;
    uintptr_t nextModule = 0x01000000;

    bool Signaled() const override { return ended; }

    HANDLE AddHandle(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> Lookup(HANDLE handle) const;
    template <class T>
    std::shared_ptr<T> LookupAs(HANDLE handle, ObjectType type) const {
        auto object = Lookup(handle);
        if (!object || object->type != type) return nullptr;
        return std::static_pointer_cast<T>(object);
    }
    bool RemoveHandle(HANDLE handle);
    int LiveThreads() const;
};

// The calling simulated process; device calls are only made from one.
Process& Caller();

// Pseudo handles, as the device returns them.
inline HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x42)); }
inline HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x41)); }

}  // namespace sim
