// The system Bluetooth stack's library, bthutil.dll: BthGetMode reports the
// radio's mode, BthSetMode switches it (journaled as the calling process).
// Both answer 0 on success. Faults: "BthGetMode" and "BthSetMode" with the
// subject "bthutil.dll" make the call fail with ERROR_GEN_FAILURE.
#include "comm/BluetoothState.h"
#include "sim/Device.h"

namespace sim::comm {

namespace {

constexpr wchar_t kLibraryName[] = L"bthutil.dll";

// A library of the system stack answers only where that stack runs the radio.
bool StackAnswers(Device& device, const char* call) {
    if (device.faults.Fire(call, std::wstring_view(kLibraryName))) return false;
    return Bluetooth(device).stack == BluetoothStack::System;
}

template <class Function>
FARPROC Export(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

int BthGetMode(DWORD* mode) {
    if (mode == nullptr) return ERROR_INVALID_PARAMETER;
    Device& device = Dev();
    if (!StackAnswers(device, "BthGetMode")) return ERROR_GEN_FAILURE;
    *mode = Bluetooth(device).mode;
    return ERROR_SUCCESS;
}

int BthSetMode(DWORD mode) {
    if (mode != BTH_POWER_OFF && mode != BTH_CONNECTABLE && mode != BTH_DISCOVERABLE) return ERROR_INVALID_PARAMETER;
    Device& device = Dev();
    if (!StackAnswers(device, "BthSetMode")) return ERROR_GEN_FAILURE;
    SwitchBluetooth(device, mode, device.ActorLabel());
    return ERROR_SUCCESS;
}

void RegisterBluetooth() {
    LibraryImage bthutil;
    bthutil.name = L"bthutil";
    bthutil.exports = {
        {"BthGetMode", 0, Export(&BthGetMode)},
        {"BthSetMode", 0, Export(&BthSetMode)},
    };
    Device::RegisterLibrary(bthutil);
    Device::RegisterProgram(L"btconsole", &BluetoothConsoleMain);
}

}  // namespace sim::comm
