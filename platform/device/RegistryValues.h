// Values the system itself keeps in the machine's registry (the locale, the
// boot count, the Bluetooth stack's mode), written as the device's own
// components write them: the key made as needed, the registry file saved.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::device {

// Sets the REG_DWORD value under HKEY_LOCAL_MACHINE\<parts...>, making the keys it lacks.
void SetMachineDword(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                     DWORD value);
// The REG_DWORD value there, or false when the key or a DWORD value is missing.
bool ReadMachineDword(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                      DWORD* value);

// The REG_SZ (or REG_EXPAND_SZ) value there without its terminator, or false when the key or
// a string value is missing.
bool ReadMachineString(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                       std::wstring* value);

// At every boot: "BootCount" under HKEY_LOCAL_MACHINE\Comm one more (1 when missing), where the
// profile keeps it (device/BootCount.cpp).
void BootCountBoot(Device& device);

}  // namespace sim::device
