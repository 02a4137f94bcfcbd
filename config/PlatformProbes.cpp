#include "config/PlatformProbes.h"

#include "MorvikPlatform.h"

bool IsSmartphone() {
    WCHAR platform[63];  // 126 bytes
    platform[0] = 0;
    if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(platform), platform, 0))
        return GetLastError() == ERROR_ACCESS_DENIED;
    platform[62] = 0;
    const WCHAR* expected = L"smartphone";
    int i = 0;
    for (; expected[i] != 0; ++i) {
        WCHAR c = platform[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<WCHAR>(c - L'A' + L'a');
        if (c != expected[i]) return false;
    }
    return platform[i] == 0;
}

bool IsPhoneDevice() {
    HMODULE library = LoadLibraryW(L"celltsp.dll");
    if (library == NULL) return false;
    FreeLibrary(library);
    return true;
}
