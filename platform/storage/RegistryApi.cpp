// The registry calls. HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are the
// device's two roots; every other HKEY is a handle in the calling process's
// table, so that a key left open is counted at process exit. Values are
// bytes; every change is journaled and written to the registry file at once.
#include <algorithm>

#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

using sim::Caller;
using sim::Dev;
using sim::storage::KeyHandle;
using sim::storage::RegKey;
using sim::storage::RegValue;

namespace {

// Counted in wchar_t units without the terminator: 255 passes and 256 is refused. SplitSubKey
// applies it to single parts, so a whole path may be longer, and RegSetValueExW applies it to
// value names.
constexpr size_t kMaxNameUnits = 255;

// The registry grants 0 as "everything": device programs pass 0 because the
// device ignores the requested access; any other mask is held to.
REGSAM Effective(REGSAM access) { return access == 0 ? KEY_ALL_ACCESS : access; }

bool Allows(REGSAM granted, REGSAM needed) { return (granted & needed) == needed; }

sim::storage::Registry& Tree() { return sim::storage::State(Dev()).registry; }

// The key an HKEY names; a root key has every right.
LONG KeyOf(HKEY handle, std::shared_ptr<RegKey>* key, REGSAM* access) {
    // The roots are constants, not entries of the handle table, so they are matched before the
    // lookup below. On an error return key and access are left as they were.
    if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER) {
        *key = handle == HKEY_LOCAL_MACHINE ? Tree().localMachine : Tree().currentUser;
        *access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    if (handle == HKEY_CLASSES_ROOT || handle == HKEY_USERS) {
        Dev().NoteUnmodelled("registry", handle == HKEY_CLASSES_ROOT ? "HKEY_CLASSES_ROOT" : "HKEY_USERS");
        return ERROR_INVALID_HANDLE;
    }
    auto object = std::dynamic_pointer_cast<KeyHandle>(Caller().Lookup(reinterpret_cast<HANDLE>(handle)));
    if (!object) return ERROR_INVALID_HANDLE;
    // A handle shares ownership of its key, so the object outlives its removal from the tree; the
    // flag set by MarkDeleted is what shows that the key is gone.
    if (object->key->deleted) return ERROR_KEY_DELETED;
    *key = object->key;
    *access = object->access;
    return ERROR_SUCCESS;
}

// Parts of a subkey path; a leading backslash is accepted as the device does.
bool SplitSubKey(LPCWSTR subKey, std::vector<std::wstring>* parts) {
    std::wstring part;
    if (subKey == nullptr) return true;
    for (const wchar_t* c = subKey;; ++c) {
        if (*c != 0 && *c != L'\\') {
            part += *c;
            continue;
        }
        if (!part.empty()) {
            if (part.size() > kMaxNameUnits) return false;
            parts->push_back(part);
            part.clear();
        }
        if (*c == 0) break;
    }
    return true;
}

// Joins the text without looking the parts up, so the fault and power checks can be given the path
// of a key that does not exist yet. The added parts keep the caller's spelling.
std::wstring TargetPath(const RegKey& key, const std::vector<std::wstring>& parts) {
    std::wstring path = key.Path();
    for (const auto& part : parts) path += L"\\" + part;
    return path;
}

// Finds the owning pointer for a raw key, since Child yields raw pointers while a handle must
// share ownership. A deleted key has a null parent too and would be taken for a root, so the key
// passed in must still be in the tree.
std::shared_ptr<RegKey> Share(RegKey* key) {
    // Roots are held by the tree; other keys by their parent's child list.
    if (key->parent == nullptr) return key == Tree().localMachine.get() ? Tree().localMachine : Tree().currentUser;
    for (const auto& child : key->parent->children)
        if (child.get() == key) return child;
    return nullptr;
}

HKEY NewHandle(const std::shared_ptr<RegKey>& key, REGSAM access) {
    auto object = std::make_shared<KeyHandle>();
    object->key = key;
    object->access = Effective(access);
    return reinterpret_cast<HKEY>(Caller().AddHandle(object));
}

const char* TypeName(DWORD type) {
    switch (type) {
        case REG_NONE: return "REG_NONE";
        case REG_SZ: return "REG_SZ";
        case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
        case REG_BINARY: return "REG_BINARY";
        case REG_DWORD: return "REG_DWORD";
        case REG_MULTI_SZ: return "REG_MULTI_SZ";
        default: return nullptr;
    }
}

std::string JournalData(DWORD type, const std::vector<uint8_t>& data) {
    // The bytes are little-endian: 10 27 00 00 becomes 0x2710. The top byte is widened first,
    // because as an int a byte of 0x80 or more shifted by 24 would reach the sign bit. A REG_DWORD
    // of another length falls through to the hex form.
    if (type == REG_DWORD && data.size() == 4)
        return sim::Hex(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24), 8);
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        // Trailing zeros are cut before quoting. For REG_MULTI_SZ that removes the closing double
        // zero, so the loop splits just at zeros between strings: a, 0, b, 0, 0 becomes two quoted
        // items joined by a comma.
        std::wstring units = sim::storage::FromUtf16(data.data(), data.size());
        while (!units.empty() && units.back() == 0) units.pop_back();
        if (type != REG_MULTI_SZ) return sim::Quote(units);
        std::string out;
        size_t start = 0;
        for (;;) {
            size_t end = units.find(L'\0', start);
            out += (start ? "," : "") + sim::Quote(units.substr(start, end == std::wstring::npos ? end : end - start));
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
        return units.empty() ? "" : out;
    }
    std::string text = sim::storage::DataText(REG_BINARY, data);  // "hex:01,02"
    return text;
}

void Changed() { sim::storage::SaveRegistry(Dev()); }

// A change of the registry reaches storage only while the device has power
// (one byte of a power cut's budget); without power it changes nothing.
bool Reaches(const std::wstring& keyPath) { return Dev().faults.Reach(1, keyPath) == 1; }

// Answers a value's type and bytes into the caller's buffers.
LONG CopyOut(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // The type is answered even when the data does not fit, and a null data pointer makes the call
    // a size query. For a value of 4 bytes, a buffer of 2 gets ERROR_MORE_DATA, a dataSize of 4
    // and no bytes, so the caller can retry with enough room.
    if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    if (type != nullptr) *type = value.type;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (dataSize == nullptr) return ERROR_SUCCESS;
    if (data == nullptr) {
        *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    std::copy(value.data.begin(), value.data.end(), data);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

// Copies a name into a buffer counted in characters with its terminator.
LONG CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD size) {
    // The size goes in counting the terminator and comes out without it: the name Run needs at
    // least 4 and returns 3. A loop over names must therefore reset the size before each call.
    // When the buffer is too small, neither it nor the size is changed.
    if (buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *size) return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Marks the key and its whole subtree and returns the number of keys marked, this one included.
// Children go first, while this key still has its name and parent, so that their full paths can
// still be built.
int MarkDeleted(RegKey& key) {
    // A deleted key keeps its full name for the handles still open on it.
    int count = 1;
    std::wstring path = key.Path();
    for (auto& child : key.children) count += MarkDeleted(*child);
    key.name = path;
    key.parent = nullptr;
    key.deleted = true;
    return count;
}

}  // namespace

LONG WINAPI RegOpenKeyExW(HKEY handle, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    sim::Device& device = Dev();
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (options != 0) device.NoteUnmodelled("RegOpenKeyExW", "options");
    std::vector<std::wstring> parts;
    if (!SplitSubKey(subKey, &parts)) return ERROR_INVALID_PARAMETER;
    if (device.faults.Fire("RegOpenKeyExW", TargetPath(*key, parts))) return ERROR_FILE_NOT_FOUND;
    RegKey* found = key.get();
    for (const auto& part : parts) {
        found = found->Child(part);
        if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    }
    // Opening a root without a subkey hands back the constant and adds nothing to the handle
    // table. A table handle with no subkey does get a second handle, with the access asked for
    // here.
    if (parts.empty() && (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER)) {
        *result = handle;
        return ERROR_SUCCESS;
    }
    *result = NewHandle(Share(found), access);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyExW(HKEY handle, LPCWSTR subKey, DWORD, LPWSTR, DWORD options, REGSAM access,
                            LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    sim::Device& device = Dev();
    if (result == nullptr || subKey == nullptr) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (options != REG_OPTION_NON_VOLATILE) device.NoteUnmodelled("RegCreateKeyExW", "volatile keys");
    std::vector<std::wstring> parts;
    if (!SplitSubKey(subKey, &parts)) return ERROR_INVALID_PARAMETER;
    if (device.faults.Fire("RegCreateKeyExW", TargetPath(*key, parts))) return ERROR_ACCESS_DENIED;
    RegKey* existing = key.get();
    // Counts the leading parts that exist already. For A\B\C with just A present, known ends at 1
    // and existing at A; B and C are then created in turn, with a journal line each but a single
    // save.
    size_t known = 0;
    while (known < parts.size() && existing->Child(parts[known]) != nullptr) existing = existing->Child(parts[known++]);
    bool creates = known < parts.size();
    // The create right matters only when something is missing, so a handle without it can still
    // open an existing key through this call. Power is asked for once for the whole path, before
    // the first Create, so a cut leaves none of the new keys in memory.
    if (creates && !Allows(granted, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    if (creates && !Reaches(TargetPath(*key, parts))) return ERROR_GEN_FAILURE;
    RegKey* current = existing;
    for (size_t i = known; i < parts.size(); ++i) {
        current = Tree().Create(current, parts[i]);
        device.Log("reg-create-key", "key=" + sim::Quote(current->Path()));
    }
    if (creates) Changed();
    if (disposition != nullptr) *disposition = creates ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(Share(current), access);
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExW(HKEY handle, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (!Allows(granted, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (Dev().faults.Fire("RegQueryValueExW", key->Path())) return ERROR_FILE_NOT_FOUND;
    RegValue* value = key->Value(sim::WideOf(valueName));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    return CopyOut(*value, type, data, dataSize);
}

LONG WINAPI RegSetValueExW(HKEY handle, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    sim::Device& device = Dev();
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (!Allows(granted, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (data == nullptr && dataSize != 0) return ERROR_INVALID_PARAMETER;
    std::wstring name = sim::WideOf(valueName);
    if (name.size() > kMaxNameUnits) return ERROR_INVALID_PARAMETER;
    if (device.faults.Fire("RegSetValueExW", key->Path())) return ERROR_ACCESS_DENIED;
    if (!Reaches(key->Path())) return ERROR_GEN_FAILURE;
    RegValue value;
    value.name = name;
    value.type = type;
    if (dataSize != 0) value.data.assign(data, data + dataSize);
    // An existing value is replaced in place, which keeps its index for RegEnumValueW and the
    // stored spelling of its name; type and data both come from the new one. A new value goes to
    // the end.
    if (RegValue* existing = key->Value(name)) {
        value.name = existing->name;
        *existing = value;
    } else {
        key->values.push_back(value);
    }
    const char* typeName = TypeName(type);
    device.Log("reg-set", "key=" + sim::Quote(key->Path()) + " value=" + sim::Quote(name) + " type=" +
                              (typeName ? std::string(typeName) : std::to_string(type)) +
                              " data=" + JournalData(type, value.data));
    Changed();
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyExW(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR className,
                          LPDWORD classSize, LPFILETIME lastWrite) {
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (!Allows(granted, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    // The index counts into the live child list, and a deletion moves later keys down. With A, B
    // and C, once A is deleted B is at 0 and index 1 gives C, so a program that deletes while
    // counting upward skips B.
    if (index >= key->children.size()) return ERROR_NO_MORE_ITEMS;
    if (LONG error = CopyName(key->children[index]->name, name, nameSize)) return error;
    if (className != nullptr && classSize != nullptr && *classSize > 0) className[0] = 0;
    if (classSize != nullptr) *classSize = 0;
    if (lastWrite != nullptr) {
        // Keys carry no write times here: the boot moment stands for all.
        lastWrite->dwLowDateTime = static_cast<DWORD>(Dev().bootFileTime);
        lastWrite->dwHighDateTime = static_cast<DWORD>(Dev().bootFileTime >> 32);
    }
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumValueW(HKEY handle, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
                          LPBYTE data, LPDWORD dataSize) {
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (!Allows(granted, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = key->values[index];
    if (LONG error = CopyName(value.name, valueName, valueNameSize)) return error;
    return CopyOut(value, type, data, dataSize);
}

LONG WINAPI RegDeleteKeyW(HKEY handle, LPCWSTR subKey) {
    sim::Device& device = Dev();
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    std::vector<std::wstring> parts;
    // The path must name at least one part, so the handle's own key cannot be deleted this way. It
    // also means that found ends as a child with a parent, which the erase below needs.
    if (!SplitSubKey(subKey, &parts) || parts.empty()) return ERROR_INVALID_PARAMETER;
    if (device.faults.Fire("RegDeleteKeyW", TargetPath(*key, parts))) return ERROR_ACCESS_DENIED;
    RegKey* found = key.get();
    for (const auto& part : parts) {
        found = found->Child(part);
        if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    }
    if (!Reaches(found->Path())) return ERROR_GEN_FAILURE;
    // What is needed from the key is taken before MarkDeleted renames it and clears its parent.
    // doomed keeps the object alive through the erase, since the sibling list may hold the last
    // other reference.
    std::shared_ptr<RegKey> doomed = Share(found);
    std::string path = sim::Narrow(found->Path());
    RegKey* parent = found->parent;
    int count = MarkDeleted(*found);
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), doomed), siblings.end());
    // count includes the key itself: a key with two children, one of them with a child of its own,
    // gives 4 and is journaled as subkeys=3.
    device.Log("reg-delete-key", "key=" + sim::Quote(path) + " subkeys=" + std::to_string(count - 1));
    Changed();
    return ERROR_SUCCESS;
}

LONG WINAPI RegDeleteValueW(HKEY handle, LPCWSTR valueName) {
    sim::Device& device = Dev();
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    if (!Allows(granted, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (device.faults.Fire("RegDeleteValueW", key->Path())) return ERROR_ACCESS_DENIED;
    std::wstring name = sim::WideOf(valueName);
    auto& values = key->values;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (sim::SameNoCase(it->name, name)) {
            // Power is asked for only once the value is found, so a missing name costs none of the
            // budget. The name is journaled before erase destroys it, and the return must follow
            // because erase invalidates the iterator.
            if (!Reaches(key->Path())) return ERROR_GEN_FAILURE;
            device.Log("reg-delete-value", "key=" + sim::Quote(key->Path()) + " value=" + sim::Quote(it->name));
            values.erase(it);
            Changed();
            return ERROR_SUCCESS;
        }
    return ERROR_FILE_NOT_FOUND;
}

LONG WINAPI RegCloseKey(HKEY handle) {
    if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    HANDLE raw = reinterpret_cast<HANDLE>(handle);
    // KeyOf is not used here, because it refuses a handle whose key was deleted, and that handle
    // must still be closable. The cast keeps handles of other kinds from being closed through this
    // call.
    if (!std::dynamic_pointer_cast<KeyHandle>(Caller().Lookup(raw))) return ERROR_INVALID_HANDLE;
    Caller().RemoveHandle(raw);
    return ERROR_SUCCESS;
}

LONG WINAPI RegFlushKey(HKEY handle) {
    std::shared_ptr<RegKey> key;
    REGSAM granted = 0;
    if (LONG error = KeyOf(handle, &key, &granted)) return error;
    // Changes are saved as they are made, so this writes the file once more. The handle is just
    // checked for validity; the whole registry is written, not this key alone.
    Changed();
    return ERROR_SUCCESS;
}
