// The radios' share of the device: the network adapters that the power manager
// knows, the radio devices of the shell's radio library (ossvcs.dll), the open
// dial-up connections and the connection manager's requests. Read from the
// profile's [radios] section on first use after a boot; the registry under
// HKEY_LOCAL_MACHINE\Comm, which programs walk for adapters, is the storage
// subsystem's (laid by the profile's [registry]).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"

namespace sim {

class Device;

// A network adapter the power manager knows: "{class}\<name>" with the NDIS class.
struct PowerDevice {
    std::wstring name;  // adapter instance name, e.g. "TNETWLN1"
    int state = 4;      // D0 to D4
};

// The record layout of the radio library's device list, as programs read it.
struct RadioRecord {
    const wchar_t* name;
    const wchar_t* displayName;
    DWORD state;       // 0 off, 1 on
    DWORD savedState;  // the state kept for the next boot
    DWORD type;        // 1 wireless LAN, 2 phone, 3 Bluetooth
    RadioRecord* next;
};

struct RadioDevice {
    std::wstring name;
    DWORD type = 2;
    DWORD state = 1;
    DWORD savedState = 1;
};

// One list handed out by the library; the program gives it back.
struct HeldRadioList {
    DWORD owner = 0;  // process id
    std::vector<std::wstring> names;
    std::unique_ptr<RadioRecord[]> records;
    size_t count = 0;
};

struct DialConnection {
    uintptr_t handle = 0;
    std::wstring entry;
};

struct ConnectionRequest {
    uintptr_t handle = 0;
    DWORD owner = 0;  // process id; the request holds while it runs
    GUID network{};
};

struct RadioState {
    uint32_t bootCount = 0;
    std::vector<PowerDevice> adapters;
    std::vector<RadioDevice> radios;
    std::vector<std::unique_ptr<HeldRadioList>> lists;
    std::vector<DialConnection> connections;
    std::vector<ConnectionRequest> requests;
    std::wstring internetEntry;  // what the connection manager dials for the Internet
    uintptr_t nextConnection = 0x00D00000;
    uintptr_t nextRequest = 0x00D80000;
};

namespace comm {

// The device's radios, (re)made from the profile on first use after a boot.
RadioState& Radios(Device& device);

// The connection manager's networks.
extern const GUID kInternetNetwork;
extern const GUID kWorkNetwork;
std::string GuidText(const GUID& guid);  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}

// Opens a dial-up connection of that entry; journals ras-connect as actor.
uintptr_t Connect(Device& device, const std::wstring& entry, std::string_view actor);

// "D0" to "D4".
std::string StateName(int state);

}  // namespace comm
}  // namespace sim
