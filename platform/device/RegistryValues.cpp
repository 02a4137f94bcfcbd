/*
 * Reads and writes single values under HKEY_LOCAL_MACHINE directly in the device's registry tree.
 * The path is given as a list of key names, walked one level at a time from the root. Writing
 * creates keys on the way and then saves the registry; reading creates nothing and reports a
 * missing key or a value of the wrong type as false.
 */
#include "device/RegistryValues.h"

#include <vector>

#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim::device {

namespace {

// Returns null as soon as a part is missing. A final key marked deleted counts as missing too.
storage::RegKey* FindKey(Device& device, std::initializer_list<const wchar_t*> parts) {
    storage::RegKey* key = storage::State(device).registry.Root(L"HKEY_LOCAL_MACHINE");
    for (const wchar_t* part : parts) {
        if (key == nullptr) return nullptr;
        key = key->Child(part);
    }
    return key != nullptr && !key->deleted ? key : nullptr;
}

}  // namespace

void SetMachineDword(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                     DWORD value) {
    storage::Registry& registry = storage::State(device).registry;
    storage::RegKey* key = registry.Root(L"HKEY_LOCAL_MACHINE");
    for (const wchar_t* part : parts) key = registry.Create(key, part);
    // Low byte first, as REG_DWORD data is stored: 0x12345678 becomes 78 56 34 12.
    std::vector<uint8_t> data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                 static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    storage::RegValue* held = key->Value(name);
    if (held == nullptr) {
        key->values.push_back(storage::RegValue{std::wstring(name), REG_DWORD, {}});
        // Taken after the push_back, which may move the elements.
        held = &key->values.back();
    }
    // Set for a value that was already there as well, since it may have held another type.
    held->type = REG_DWORD;
    held->data = data;
    storage::SaveRegistry(device);
}

bool ReadMachineDword(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                      DWORD* value) {
    storage::RegKey* key = FindKey(device, parts);
    storage::RegValue* held = key != nullptr ? key->Value(name) : nullptr;
    // The size must be exactly 4, because the four bytes are read by index below.
    if (held == nullptr || held->type != REG_DWORD || held->data.size() != 4) return false;
    *value = held->data[0] | held->data[1] << 8 | held->data[2] << 16 | static_cast<DWORD>(held->data[3]) << 24;
    return true;
}

bool ReadMachineString(Device& device, std::initializer_list<const wchar_t*> parts, std::wstring_view name,
                       std::wstring* value) {
    storage::RegKey* key = FindKey(device, parts);
    storage::RegValue* held = key != nullptr ? key->Value(name) : nullptr;
    if (held == nullptr || (held->type != REG_SZ && held->type != REG_EXPAND_SZ)) return false;
    std::wstring text = storage::FromUtf16(held->data.data(), held->data.size());
    // Stored strings usually carry their terminator; the text is cut at the first one.
    size_t end = text.find(L'\0');
    *value = end == std::wstring::npos ? text : text.substr(0, end);
    return true;
}

}  // namespace sim::device
