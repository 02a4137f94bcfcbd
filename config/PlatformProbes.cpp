/*
 * Each probe asks the system anew and keeps no result between calls.
 */
#include "config/PlatformProbes.h"

#include <string.h>

#include "MorvikPlatform.h"
#include "config/WideText.h"

bool IsSmartphone() {
    WCHAR platform[63];  // 126 bytes
    platform[0] = 0;
    // A query refused with ERROR_ACCESS_DENIED counts as a smartphone; any other failure counts as
    // none.
    if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(platform), platform, 0))
        return GetLastError() == ERROR_ACCESS_DENIED;
    platform[62] = 0;
    return SameTextNoCase(platform, L"smartphone");
}

bool IsPhoneDevice() {
    HMODULE library = LoadLibraryW(L"celltsp.dll");
    // Loading serves only to learn whether the library is there.
    if (library == NULL) return false;
    FreeLibrary(library);
    return true;
}

unsigned OsMajorVersion() {
    OSVERSIONINFO version;
    memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionEx(&version) ? static_cast<unsigned>(version.dwMajorVersion) : 0;
}
