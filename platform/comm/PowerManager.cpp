// The power manager, for the devices it knows: the network adapters of the
// profile, named "{98C5250D-C29A-4985-AE5F-AFE5367E5006}\<adapter>" (the NDIS
// class, a backslash, the adapter's instance name; case does not matter).
//
// A driver's DevicePowerNotify asks for a state, which the power manager
// grants at once; SetDevicePower sets it. An adapter switched to D4 is still
// known and answers queries. Devices are named by string only (POWER_NAME);
// naming by class GUID is not modelled.
#include "comm/RadioState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {

constexpr std::wstring_view kNdisClass = L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\";

// The adapter that a power-manager name names, or null.
PowerDevice* Named(RadioState& state, const std::wstring& name) {
    if (name.size() <= kNdisClass.size() || !SameNoCase(name.substr(0, kNdisClass.size()), kNdisClass)) return nullptr;
    std::wstring adapter = name.substr(kNdisClass.size());
    for (PowerDevice& device : state.adapters)
        if (SameNoCase(device.name, adapter)) return &device;
    return nullptr;
}

// Checks the flags and the name; on success *name holds the device's name.
bool Arguments(const char* call, PVOID device, DWORD flags, std::wstring* name) {
    if ((flags & ~static_cast<DWORD>(POWER_NAME | POWER_FORCE)) != 0 || (flags & POWER_NAME) == 0) {
        Dev().NoteUnmodelled(call, "flags " + Hex(flags, 8));
        return false;
    }
    if (device == nullptr) return false;
    *name = static_cast<const wchar_t*>(device);
    return true;
}

std::string StateField(int state) {
    return state >= 0 && state <= 4 ? comm::StateName(state) : std::to_string(state);
}

// The change both calls make, journaled as kind.
DWORD Apply(const char* call, const char* kind, PVOID device, DWORD flags, CEDEVICE_POWER_STATE state) {
    Device& dev = Dev();
    std::wstring name;
    if (!Arguments(call, device, flags, &name)) return ERROR_INVALID_PARAMETER;
    std::string fields = "device=" + Quote(name) + " state=" + StateField(state);
    DWORD result = ERROR_SUCCESS;
    PowerDevice* known = Named(comm::Radios(dev), name);
    if (state < D0 || state > D4) {
        result = ERROR_INVALID_PARAMETER;
    } else if (known == nullptr) {
        result = ERROR_FILE_NOT_FOUND;
    } else if (dev.faults.Fire(call, name)) {
        result = ERROR_GEN_FAILURE;
    } else {
        fields += " was=" + comm::StateName(known->state);
        known->state = state;
    }
    dev.Log(kind, fields + " result=" + std::to_string(result));
    return result;
}

}  // namespace

}  // namespace sim

using sim::Dev;

DWORD WINAPI GetDevicePower(PVOID device, DWORD deviceFlags, PCEDEVICE_POWER_STATE state) {
    std::wstring name;
    if (!sim::Arguments("GetDevicePower", device, deviceFlags, &name) || state == nullptr)
        return ERROR_INVALID_PARAMETER;
    sim::PowerDevice* known = sim::Named(sim::comm::Radios(Dev()), name);
    if (known == nullptr) return ERROR_FILE_NOT_FOUND;
    if (Dev().faults.Fire("GetDevicePower", name)) return ERROR_GEN_FAILURE;
    *state = static_cast<CEDEVICE_POWER_STATE>(known->state);
    return ERROR_SUCCESS;
}

DWORD WINAPI SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state) {
    return sim::Apply("SetDevicePower", "power-set", device, deviceFlags, state);
}

DWORD WINAPI DevicePowerNotify(PVOID device, CEDEVICE_POWER_STATE state, DWORD flags) {
    return sim::Apply("DevicePowerNotify", "power-notify", device, flags, state);
}
