#include "service/actions/Bluetooth.h"

#include "MorvikPlatform.h"

// Nothing is kept between calls: the radio's state lives in the stack, and the
// person may switch it from the device's own settings at any time.

enum { WIDCOMM_RADIO_OFF = 4097, WIDCOMM_RADIO_ON = 4098 };

static const WCHAR kWidcommKey[] = L"SOFTWARE\\Widcomm\\BtConfig\\General";
static const WCHAR kConsoleClass[] = L"WCE_BTTRAY";
static const WCHAR kConsoleTitle[] = L"Bluetooth Console";
static const WCHAR kSystemStackLibrary[] = L"bthutil.dll";

typedef int (*BthGetModeFunction)(DWORD* mode);
typedef int (*BthSetModeFunction)(DWORD mode);

int WidcommBluetoothState() {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWidcommKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return WIDCOMM_NO_STACK;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = REG_NONE;
    LONG result = RegQueryValueExW(key, L"StackMode", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type counts as off, whatever its bytes hold.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return 0;
    return value != 0 ? 1 : 0;
}

int WidcommBluetoothToggle() {
    int state = WidcommBluetoothState();
    if (state == WIDCOMM_NO_STACK) return WIDCOMM_NO_STACK;
    HWND console = FindWindowW(kConsoleClass, kConsoleTitle);
    if (console == NULL) return WIDCOMM_NO_CONSOLE;
    // Sent, not posted: the action is done only once the console has switched.
    SendMessageW(console, WM_COMMAND, state == 1 ? WIDCOMM_RADIO_OFF : WIDCOMM_RADIO_ON, 0);
    return 0;
}

// The system stack's mode; false when the library, its export or the call fails.
static bool SystemStackMode(DWORD* mode) {
    HMODULE library = LoadLibraryW(kSystemStackLibrary);
    if (library == NULL) return false;
    bool answered = false;
    FARPROC found = GetProcAddressW(library, L"BthGetMode");
    if (found != NULL) {
        BthGetModeFunction getMode = reinterpret_cast<BthGetModeFunction>(reinterpret_cast<void (*)()>(found));
        answered = getMode(mode) == 0;
    }
    FreeLibrary(library);
    return answered;
}

bool BluetoothAvailable() {
    if (WidcommBluetoothState() != WIDCOMM_NO_STACK) return true;
    DWORD mode = 0;
    return SystemStackMode(&mode);
}

bool BluetoothIsOn() {
    int widcomm = WidcommBluetoothState();
    if (widcomm != WIDCOMM_NO_STACK) return widcomm == 1;
    DWORD mode = 0;
    return SystemStackMode(&mode) && mode != 0;
}

void BluetoothToggle() {
    if (WidcommBluetoothToggle() == 0) return;
    // No Widcomm stack, or its console is gone: the system stack, if there is one.
    HMODULE library = LoadLibraryW(kSystemStackLibrary);
    if (library == NULL) return;
    FARPROC foundGet = GetProcAddressW(library, L"BthGetMode");
    FARPROC foundSet = GetProcAddressW(library, L"BthSetMode");
    if (foundGet != NULL && foundSet != NULL) {
        BthGetModeFunction getMode = reinterpret_cast<BthGetModeFunction>(reinterpret_cast<void (*)()>(foundGet));
        BthSetModeFunction setMode = reinterpret_cast<BthSetModeFunction>(reinterpret_cast<void (*)()>(foundSet));
        DWORD mode = 0;
        if (getMode(&mode) == 0) setMode(mode == BTH_POWER_OFF ? BTH_CONNECTABLE : BTH_POWER_OFF);
    }
    FreeLibrary(library);
}
