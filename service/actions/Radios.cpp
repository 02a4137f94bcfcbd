#include "service/actions/Radios.h"
#include "config/WideText.h"

#include "MorvikPlatform.h"

enum {
    MAX_ADAPTERS = 8,
    ADAPTER_NAME_CHARS = 14,
    SUBKEY_NAME_CHARS = 260,
    POWER_NAME_CHARS = 64,
    PROBE_REUSE_MS = 5000,
    MAX_CONNECTIONS = 16,
    RADIO_TYPE_PHONE = 2
};

// Adapter names of well-known devices, addressed even when the registry marks no adapter as wireless.
static const WCHAR* const kBuiltInAdapters[] = {L"TIACXWLN1", L"TNETWLN1", L"SWLD245L1"};
static const WCHAR kDataAddress[] = L"http://www.example.com/";

// The record of the radio library's device list; the library owns the list.
struct RadioDeviceRecord {
    const WCHAR* name;
    const WCHAR* displayName;
    DWORD state;  // 0 off
    DWORD savedState;
    DWORD type;
    RadioDeviceRecord* next;
};

typedef HRESULT (WINAPI* GetRadioDevicesFn)(RadioDeviceRecord** list, DWORD flags);
typedef HRESULT (WINAPI* ChangeRadioStateFn)(RadioDeviceRecord* device, DWORD state, DWORD save);
typedef HRESULT (WINAPI* FreeRadioDevicesFn)(RadioDeviceRecord* list);

struct RadiosState {
    bool listed;  // the built-in names are in
    bool probed;  // the registry has been walked at least once
    WCHAR names[MAX_ADAPTERS][ADAPTER_NAME_CHARS + 1];
    int count;
    int selected;  // -1 when none answered the last power query
    BYTE present;
    DWORD lastWalkTick;
    HANDLE dataConnection;  // the last connection request, kept so that it stays in force
};

PROCESS_LOCAL(RadiosState, g_radios);

// Appends text to buffer at *at, cutting at capacity - 1 characters.
static void Append(WCHAR* buffer, int capacity, int* at, const WCHAR* text) {
    while (*text != 0 && *at < capacity - 1) buffer[(*at)++] = *text++;
    buffer[*at] = 0;
}

static RadiosState* State() {
    RadiosState* wlan = g_radios.Get();
    if (!wlan->listed) {
        for (int i = 0; i < 3; ++i) {
            int at = 0;
            Append(wlan->names[i], ADAPTER_NAME_CHARS + 1, &at, kBuiltInAdapters[i]);
        }
        wlan->count = 3;
        wlan->selected = -1;
        wlan->listed = true;
    }
    return wlan;
}

static bool Listed(const RadiosState* wlan, const WCHAR* name) {
    for (int i = 0; i < wlan->count; ++i)
        if (SameTextNoCase(wlan->names[i], name)) return true;
    return false;
}

// The power manager names an adapter by the NDIS class, a backslash and its name.
static void PowerName(const WCHAR* adapter, WCHAR* name) {
    int at = 0;
    Append(name, POWER_NAME_CHARS, &at, PMCLASS_NDIS_MINIPORT);
    Append(name, POWER_NAME_CHARS, &at, L"\\");
    Append(name, POWER_NAME_CHARS, &at, adapter);
}

static bool QueryPower(const WCHAR* adapter, CEDEVICE_POWER_STATE* state) {
    WCHAR name[POWER_NAME_CHARS];
    PowerName(adapter, name);
    return GetDevicePower(name, POWER_NAME, state) == ERROR_SUCCESS;
}

static bool IsWireless(const WCHAR* adapter) {
    WCHAR path[SUBKEY_NAME_CHARS + 8];
    int at = 0;
    Append(path, SUBKEY_NAME_CHARS + 8, &at, L"\\Comm\\");
    Append(path, SUBKEY_NAME_CHARS + 8, &at, adapter);
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    DWORD value = 0, type = 0, size = sizeof value;
    LONG read = RegQueryValueExW(key, L"Wireless", NULL, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value == 1;
}

static void WalkRegistry(RadiosState* wlan) {
    HKEY comm = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Comm", 0, KEY_ALL_ACCESS, &comm) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        WCHAR name[SUBKEY_NAME_CHARS + 1];
        DWORD chars = SUBKEY_NAME_CHARS + 1;
        if (RegEnumKeyExW(comm, index, name, &chars, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
        // A name too long for a slot of the list could never be addressed.
        if (TextLength(name) > ADAPTER_NAME_CHARS || !IsWireless(name)) continue;
        if (Listed(wlan, name)) {
            wlan->present = 1;
        } else if (wlan->count < MAX_ADAPTERS) {
            wlan->present = 1;
            int at = 0;
            Append(wlan->names[wlan->count], ADAPTER_NAME_CHARS + 1, &at, name);
            ++wlan->count;
        }
    }
    RegCloseKey(comm);
}

bool WlanProbe() {
    RadiosState* wlan = State();
    DWORD now = GetTickCount();
    // The first probe always walks, even within five seconds of boot. The
    // five seconds count from the last walk, not the last call: calls that
    // keep coming must not keep an adapter that went away.
    if (!wlan->probed || now - wlan->lastWalkTick >= PROBE_REUSE_MS) {
        wlan->probed = true;
        wlan->lastWalkTick = now;
        wlan->present = 0;
        WalkRegistry(wlan);
        wlan->selected = -1;
        // Last to first, so that the first in list order that answers is the one selected.
        for (int i = wlan->count - 1; i >= 0; --i) {
            CEDEVICE_POWER_STATE state = PwrDeviceUnspecified;
            if (QueryPower(wlan->names[i], &state)) {
                wlan->present = 1;
                wlan->selected = i;
            }
        }
    }
    return wlan->present != 0;
}

bool WlanIsOn() {
    // Probing first, so that the answer does not rest on a list nobody has walked yet.
    if (!WlanProbe()) return false;
    RadiosState* wlan = State();
    if (wlan->selected < 0) return false;
    CEDEVICE_POWER_STATE state = PwrDeviceUnspecified;
    if (!QueryPower(wlan->names[wlan->selected], &state)) return false;
    return state == D0 || state == D1;
}

static void SetAdapterPower(const WCHAR* adapter, CEDEVICE_POWER_STATE state) {
    WCHAR name[POWER_NAME_CHARS];
    PowerName(adapter, name);
    DevicePowerNotify(name, state, POWER_NAME);
    SetDevicePower(name, POWER_NAME, state);
}

void WlanSetPower(bool on) {
    WlanProbe();
    RadiosState* wlan = State();
    CEDEVICE_POWER_STATE state = on ? D0 : D4;
    if (wlan->selected >= 0) {
        SetAdapterPower(wlan->names[wlan->selected], state);
        return;
    }
    // No adapter answered: address every name, one of them may be the device's.
    for (int i = wlan->count - 1; i >= 0; --i) SetAdapterPower(wlan->names[i], state);
}

void WlanToggle() { WlanSetPower(!WlanIsOn()); }

void PhoneRadioToggle() {
    HMODULE library = LoadLibraryW(L"ossvcs.dll");
    if (library == NULL) return;
    GetRadioDevicesFn getDevices = reinterpret_cast<GetRadioDevicesFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(library, MAKEINTRESOURCEW(276))));
    ChangeRadioStateFn changeState = reinterpret_cast<ChangeRadioStateFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(library, MAKEINTRESOURCEW(273))));
    FreeRadioDevicesFn freeDevices = reinterpret_cast<FreeRadioDevicesFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(library, MAKEINTRESOURCEW(280))));
    RadioDeviceRecord* list = NULL;
    if (getDevices != NULL && changeState != NULL && freeDevices != NULL && getDevices(&list, 0) == S_OK) {
        for (RadioDeviceRecord* device = list; device != NULL; device = device->next)
            if (device->type == RADIO_TYPE_PHONE) changeState(device, device->state == 0 ? 1 : 0, 1);
        if (list != NULL) freeDevices(list);
    }
    FreeLibrary(library);
}

bool HangUpAllConnections() {
    RASCONN connections[MAX_CONNECTIONS];
    for (int i = 0; i < MAX_CONNECTIONS; ++i) connections[i].dwSize = sizeof(RASCONN);
    DWORD bytes = sizeof connections;
    DWORD count = 0;
    if (RasEnumConnections(connections, &bytes, &count) != 0) return false;
    bool hungUp = false;
    for (DWORD i = 0; i < count && i < MAX_CONNECTIONS; ++i)
        if (RasHangUp(connections[i].hrasconn) == 0) hungUp = true;
    return hungUp;
}

void ConnectData() {
    CONNMGR_CONNECTIONINFO request;
    BYTE* bytes = reinterpret_cast<BYTE*>(&request);
    for (unsigned i = 0; i < sizeof request; ++i) bytes[i] = 0;
    request.cbSize = sizeof request;
    request.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    request.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    // A failed mapping leaves the zero network, which the connection manager refuses.
    DWORD index = 0;
    ConnMgrMapURL(kDataAddress, &request.guidDestNet, &index);
    HANDLE connection = NULL;
    // The handle is never released: releasing it would end the request.
    if (ConnMgrEstablishConnection(&request, &connection) == S_OK) State()->dataConnection = connection;
}
