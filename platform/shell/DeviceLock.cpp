// The person locks and unlocks the device. The device keeps its lock state in
// the registry, where programs read it: "Lock" (REG_DWORD) under
// HKEY_LOCAL_MACHINE\System\State is 2 while locked and 0 when not.
#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim {

namespace {

constexpr DWORD kLocked = 2;
constexpr DWORD kUnlocked = 0;

// Writes the value as the person; the registry lines match those of
// RegCreateKeyExW and RegSetValueExW.
void SetLockValue(Device& device, DWORD state) {
    storage::Registry& registry = storage::State(device).registry;
    storage::RegKey* key = registry.Root(L"HKEY_LOCAL_MACHINE");
    for (const wchar_t* part : {L"System", L"State"}) {
        storage::RegKey* child = key->Child(part);
        if (child == nullptr) {
            child = registry.Create(key, part);
            device.LogAs("person", "reg-create-key", "key=" + Quote(child->Path()));
        }
        key = child;
    }
    std::vector<uint8_t> data = {static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                                 static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(state >> 24)};
    if (storage::RegValue* value = key->Value(L"Lock")) {
        value->type = REG_DWORD;
        value->data = data;
    } else {
        storage::RegValue added;
        added.name = L"Lock";
        added.type = REG_DWORD;
        added.data = data;
        key->values.push_back(added);
    }
    device.LogAs("person", "reg-set",
                 "key=" + Quote(key->Path()) + " value=\"Lock\" type=REG_DWORD data=" + Hex(state, 8));
    storage::SaveRegistry(device);
}

}  // namespace

void Device::Lock() {
    LogAs("person", "lock", "");
    SetLockValue(*this, kLocked);
}

void Device::Unlock() {
    LogAs("person", "unlock", "");
    SetLockValue(*this, kUnlocked);
}

}  // namespace sim
