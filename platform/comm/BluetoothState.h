// Bluetooth's share of the device: which stack the device carries and the
// radio's mode. Devices carry one of two stacks, or none:
//   - the Widcomm stack: a console program (window class "WCE_BTTRAY", title
//     "Bluetooth Console") that switches the radio on WM_COMMAND 4097 (off)
//     and 4098 (on), and records the radio in the registry value "StackMode"
//     (REG_DWORD, 1 on, 0 off) under
//     HKEY_LOCAL_MACHINE\SOFTWARE\Widcomm\BtConfig\General;
//   - the system stack: bthutil.dll, whose BthGetMode and BthSetMode read and
//     set the mode (off, connectable, discoverable).
// A new device's radio starts in the profile's mode and keeps its mode across restarts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "MorvikPlatform.h"

namespace sim {

class Device;

enum class BluetoothStack { None, Widcomm, System };

struct BluetoothState {
    uint32_t bootCount = 0;  // the boot the state was made for
    BluetoothStack stack = BluetoothStack::None;
    DWORD mode = BTH_POWER_OFF;  // BTH_POWER_OFF, BTH_CONNECTABLE or BTH_DISCOVERABLE
};

namespace comm {

// The device's Bluetooth, (re)made from the profile's [bluetooth] on first use after a boot.
BluetoothState& Bluetooth(Device& device);

// Switches the radio to mode as actor and journals it; on the Widcomm stack
// the stack also records the new state in "StackMode".
void SwitchBluetooth(Device& device, DWORD mode, std::string_view actor);

// Writes "StackMode" from the radio's mode as actor (making the key when it is
// missing), with the registry lines that RegCreateKeyExW and RegSetValueExW write.
void WriteStackMode(Device& device, std::string_view actor);

// "off", "connectable", "discoverable", or the number.
std::string BluetoothModeName(DWORD mode);

// Puts bthutil.dll and the Widcomm console into the loader's tables.
void RegisterBluetooth();

// The Widcomm console's entry ("btconsole").
int BluetoothConsoleMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);
// bthutil.dll's exports.
int BthGetMode(DWORD* mode);
int BthSetMode(DWORD mode);

}  // namespace comm
}  // namespace sim
