// "BootCount" under HKEY_LOCAL_MACHINE\Comm: the device's networking keeps
// the number of boots in the registry, one more at every restart, 1 on a
// fresh device. A profile with [device] keeps_boot_count = no has none.
#include "device/RegistryValues.h"
#include "sim/Device.h"

namespace sim::device {

void BootCountBoot(Device& device) {
    if (!device.profile.Bool("device", "keeps_boot_count", true)) return;
    DWORD count = 0;
    if (!ReadMachineDword(device, {L"Comm"}, L"BootCount", &count)) count = 0;
    SetMachineDword(device, {L"Comm"}, L"BootCount", count + 1);
}

}  // namespace sim::device
