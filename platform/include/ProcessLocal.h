// Module state of product code lives in one record per module. On the device a
// process has its own copy of every static by nature; on the host several
// simulated processes share one address space, so the record is looked up in
// the current simulated process instead. Product code declares its record with
// PROCESS_LOCAL and reaches it through Get() or ->. The device check (a
// Windows cross compiler, __MINGW32__) compiles the device's form.
#ifndef MORVIK_PROCESSLOCAL_H
#define MORVIK_PROCESSLOCAL_H

#if defined(_WIN32_WCE) || defined(__MINGW32__)

template <class T>
class ProcessLocal {
public:
    T* Get() { return &value_; }
    T* operator->() { return &value_; }
    T& operator*() { return value_; }

private:
    T value_;
};

#else

#include <new>

// Returns the current simulated process's copy of the record identified by
// key, constructing it (value-initialised) on first use; it is destroyed when
// the process ends.
void* SimProcessLocalSlot(const void* key, size_t size, void (*construct)(void*), void (*destruct)(void*));

template <class T>
class ProcessLocal {
public:
    T* Get() { return static_cast<T*>(SimProcessLocalSlot(this, sizeof(T), &Construct, &Destruct)); }
    T* operator->() { return Get(); }
    T& operator*() { return *Get(); }

private:
    static void Construct(void* place) { new (place) T(); }
    static void Destruct(void* place) { static_cast<T*>(place)->~T(); }
};

#endif

#define PROCESS_LOCAL(Type, name) static ProcessLocal<Type> name

#endif
