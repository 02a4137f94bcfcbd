// coredll's "UnregisterFunc1", which takes a hot key away from whichever
// window holds it. The device does not declare it; both programs look it
// up by name and keep its library loaded until they end.
#ifndef MORVIK_CONFIG_HOTKEYRELEASE_H
#define MORVIK_CONFIG_HOTKEYRELEASE_H

#include "MorvikPlatform.h"

typedef BOOL(WINAPI* HotKeyReleaseFunc)(UINT modifiers, UINT virtualKey);

// Loads coredll into *library (null when it cannot be loaded) and returns the
// export, or null when the device lacks it.
HotKeyReleaseFunc LoadHotKeyRelease(HMODULE* library);

#endif
