// Kernel objects: what a HANDLE names. Processes, threads, events, open files
// and find searches are all objects with a reference count (through
// shared_ptr) and, where they can be waited on, a signaled state and a list
// of threads waiting for it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

struct Thread;

enum class ObjectType { Process, Thread, Event, File, Find, Other };

struct KernelObject {
    explicit KernelObject(ObjectType objectType) : type(objectType) {}
    virtual ~KernelObject() = default;
    ObjectType type;
    std::vector<Thread*> waiters;

    virtual bool Signaled() const { return false; }
    // Called when a wait is satisfied by this object (auto-reset events clear).
    virtual void Acquired() {}
    // Makes every waiting thread ready; each rechecks its own condition.
    void WakeWaiters();
    void AddWaiter(Thread* thread) { waiters.push_back(thread); }
    void RemoveWaiter(Thread* thread) { waiters.erase(std::remove(waiters.begin(), waiters.end(), thread), waiters.end()); }
};

struct EventObject : KernelObject {
    EventObject(bool manual, bool initial) : KernelObject(ObjectType::Event), manualReset(manual), state(initial) {}
    bool manualReset;
    bool state;
    bool Signaled() const override { return state; }
    void Acquired() override {
        if (!manualReset) state = false;
    }
};

}  // namespace sim
