// The key-click reset, which the settings program runs as well as the service,
// so it lives apart from the service's sound actions.
#include "service/actions/Sound.h"

#include "MorvikPlatform.h"

enum { KEY_CLICK_SETTLE_MS = 100 };

typedef void(WINAPI* AudioUpdateFn)(void);

// Reads "Key" and writes 0 over any other value; true when it wrote.
static bool ClearKeyClickValue(HKEY key) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, L"Key", NULL, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof value || value == 0) return false;
    value = 0;
    return RegSetValueExW(key, L"Key", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

static void RefreshAudio() {
    HMODULE coredll = LoadLibraryW(L"coredll.dll");
    if (coredll == NULL) return;
    AudioUpdateFn update = reinterpret_cast<AudioUpdateFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(coredll, L"AudioUpdateFromRegistry")));
    if (update != NULL) update();
    FreeLibrary(coredll);
}

void KeyClickOff() {
    // Opened, not created: where the device keeps no key-click setting there is nothing to switch off.
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"\\ControlPanel\\Volume", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    bool changed = ClearKeyClickValue(key);
    RegCloseKey(key);
    Sleep(KEY_CLICK_SETTLE_MS);
    if (changed) RefreshAudio();
}
