// The device's libraries as the loader knows them. Whether a device has one is
// decided by its files (the profile lays \Windows\coredll.dll on every device
// and \Windows\celltsp.dll on phone devices) and which exports it lacks by
// "[loader] missing"; this table only says what each library holds.
#include "device/DeviceInfo.h"
#include "device/SoundState.h"
#include "sim/Device.h"
#include "user/UnregisterFunc1.h"

namespace sim::device {

namespace {
template <class Function>
FARPROC Export(Function* function) {
    // Through the generic function type, which any function pointer converts to.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}
}  // namespace

void RegisterLibraries() {
    LibraryImage coredll;
    coredll.name = L"coredll";
    coredll.exports = {
        {"UnregisterFunc1", 0, Export(&SimUnregisterFunc1)},
        {"RegisterHotKey", 0, Export(&RegisterHotKey)},
        {"UnregisterHotKey", 0, Export(&UnregisterHotKey)},
        {"keybd_event", 0, Export(&keybd_event)},
        {"GetTickCount", 0, Export(&GetTickCount)},
        {"SystemParametersInfoW", 0, Export(&SystemParametersInfoW)},
        {"GetSystemMetrics", 0, Export(&GetSystemMetrics)},
        {"GetVersionExW", 0, Export(&GetVersionExW)},
        {"SetLastError", 0, Export(&SetLastError)},
        {"GetLastError", 0, Export(&GetLastError)},
    };
    Device::RegisterLibrary(coredll);

    // The phone's telephony service provider: programs only ask whether it
    // loads (a phone device) and look nothing up in it.
    LibraryImage celltsp;
    celltsp.name = L"celltsp";
    Device::RegisterLibrary(celltsp);

    // The shell's library: its UI metrics query, which Windows Mobile 5 brought
    // (the earlier profiles leave it out); its sound calls follow.
    LibraryImage aygshell;
    aygshell.name = L"aygshell";
    aygshell.exports = {{"SHGetUIMetrics", 0, Export(&SHGetUIMetrics)}};
    Device::RegisterLibrary(aygshell);

    // Sound: aygshell's sound settings and coredll's AudioUpdateFromRegistry (device/SoundLibraries.cpp).
    RegisterSoundLibraries();
}

}  // namespace sim::device
