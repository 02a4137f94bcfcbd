#include "service/windows/BootCount.h"

DWORD ReadBootCount() {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm\\", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG result = RegQueryValueExW(key, L"BootCount", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size is no count.
    return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) ? value : 0;
}
