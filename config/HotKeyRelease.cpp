#include "config/HotKeyRelease.h"

HotKeyReleaseFunc LoadHotKeyRelease(HMODULE* library) {
    *library = LoadLibraryW(L"coredll.dll");
    if (*library == NULL) return NULL;
    // Through the generic function type, which is how an export is meant to be cast.
    return reinterpret_cast<HotKeyReleaseFunc>(
        reinterpret_cast<void (*)()>(GetProcAddressW(*library, L"UnregisterFunc1")));
}
