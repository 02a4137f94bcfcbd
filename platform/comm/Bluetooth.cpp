// The device's Bluetooth radio and the stack that owns it. The profile says
// which stack the device carries ("[bluetooth] stack") and the radio's mode at
// boot ("[bluetooth] mode"); the stack's pieces that programs find (bthutil.dll,
// the Widcomm console program) are laid by the profile's [files]. Every change
// of the radio is one "bluetooth" line, written as whoever made it.
#include <cctype>
#include <vector>

#include "comm/BluetoothState.h"
#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim {

namespace {

// The path below HKEY_LOCAL_MACHINE, outermost key first. WriteStackMode goes down it one part at
// a time, so the order matters and a missing level is created and journaled on its own.
const wchar_t* const kWidcommKeyParts[] = {L"SOFTWARE", L"Widcomm", L"BtConfig", L"General"};
const wchar_t kStackModeValue[] = L"StackMode";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name is compared in lower case, and "microsoft" and "system" mean the same stack. An unknown
// name is journaled as an error and counts as no stack; an empty one counts as no stack without a
// line.
BluetoothStack StackOf(Device& device) {
    std::string stack = Lower(device.profile.Get("bluetooth", "stack", "none"));
    if (stack == "widcomm") return BluetoothStack::Widcomm;
    if (stack == "microsoft" || stack == "system") return BluetoothStack::System;
    if (stack != "none" && !stack.empty()) device.LogAs("device", "bluetooth-error", "stack=" + Quote(stack));
    return BluetoothStack::None;
}

// An unknown mode is journaled and leaves the radio off, so a misspelt profile still boots.
DWORD BootModeOf(Device& device) {
    std::string mode = Lower(device.profile.Get("bluetooth", "mode", "off"));
    if (mode == "off") return BTH_POWER_OFF;
    if (mode == "connectable" || mode == "on") return BTH_CONNECTABLE;
    if (mode == "discoverable") return BTH_DISCOVERABLE;
    device.LogAs("device", "bluetooth-error", "mode=" + Quote(mode));
    return BTH_POWER_OFF;
}

const char* StackName(BluetoothStack stack) {
    switch (stack) {
        case BluetoothStack::Widcomm: return "widcomm";
        case BluetoothStack::System: return "microsoft";
        default: return "none";
    }
}

}  // namespace

namespace comm {

// A boot count that differs from the device's marks the state as stale. It is then replaced by a
// new object, not updated, so a reference taken before a restart must not be used after it.
BluetoothState& Bluetooth(Device& device) {
    if (!device.bluetooth || device.bluetooth->bootCount != device.bootCount) {
        auto state = std::make_shared<BluetoothState>();
        state->bootCount = device.bootCount;
        state->stack = StackOf(device);
        // The radio keeps its mode across a restart, as the stacks remember it.
        if (device.bluetooth && device.bluetooth->stack == state->stack)
            state->mode = device.bluetooth->mode;
        else if (state->stack != BluetoothStack::None)
            state->mode = BootModeOf(device);
        // Replaces the old state only now, because its stack and mode were still read above.
        device.bluetooth = state;
    }
    return *device.bluetooth;
}

std::string BluetoothModeName(DWORD mode) {
    switch (mode) {
        case BTH_POWER_OFF: return "off";
        case BTH_CONNECTABLE: return "connectable";
        case BTH_DISCOVERABLE: return "discoverable";
        default: return std::to_string(mode);
    }
}

// Without a stack this does nothing and writes no line. Otherwise it journals even a switch to the
// mode already set, with "was=" equal to "mode=". The mode is not checked here; BthSetMode checks
// its own argument before it calls.
void SwitchBluetooth(Device& device, DWORD mode, std::string_view actor) {
    BluetoothState& state = Bluetooth(device);
    if (state.stack == BluetoothStack::None) return;
    DWORD was = state.mode;
    state.mode = mode;
    device.LogAs(actor, "bluetooth",
                 std::string("stack=") + StackName(state.stack) + " mode=" + BluetoothModeName(mode) +
                     " was=" + BluetoothModeName(was));
    // Must follow the change of state.mode, since WriteStackMode takes the value from the state
    // and not from an argument.
    if (state.stack == BluetoothStack::Widcomm) WriteStackMode(device, actor);
}

void WriteStackMode(Device& device, std::string_view actor) {
    // Connectable and discoverable both become 1: the value tells only on from off.
    DWORD on = Bluetooth(device).mode != BTH_POWER_OFF ? 1 : 0;
    storage::Registry& registry = storage::State(device).registry;
    storage::RegKey* key = registry.Root(L"HKEY_LOCAL_MACHINE");
    for (const wchar_t* part : kWidcommKeyParts) {
        storage::RegKey* child = key->Child(part);
        if (child == nullptr) {
            child = registry.Create(key, part);
            device.LogAs(actor, "reg-create-key", "key=" + Quote(child->Path()));
        }
        key = child;
    }
    // The four bytes of a REG_DWORD, lowest first: on is 01 00 00 00.
    std::vector<uint8_t> data = {static_cast<uint8_t>(on), 0, 0, 0};
    // An existing value is overwritten together with its type, so one that held another type
    // becomes a REG_DWORD.
    if (storage::RegValue* value = key->Value(kStackModeValue)) {
        value->type = REG_DWORD;
        value->data = data;
    } else {
        storage::RegValue added;
        added.name = kStackModeValue;
        added.type = REG_DWORD;
        added.data = data;
        key->values.push_back(added);
    }
    device.LogAs(actor, "reg-set",
                 "key=" + Quote(key->Path()) + " value=\"StackMode\" type=REG_DWORD data=" + Hex(on, 8));
    storage::SaveRegistry(device);
}

}  // namespace comm

DWORD Device::BluetoothMode() { return comm::Bluetooth(*this).mode; }

void Device::SetBluetoothMode(DWORD mode) { comm::SwitchBluetooth(*this, mode, "person"); }

}  // namespace sim
