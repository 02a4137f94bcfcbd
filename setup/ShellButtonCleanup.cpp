#include "setup/ShellButtonCleanup.h"

#include "config/ShellButtons.h"
#include "config/WideText.h"

enum {
    // The table looks only at application buttons 5 to 15.
    TABLE_FIRST_CODE = 0x40C5,
    REMOVAL_NAME_CHARS = 32,
    REMOVAL_ICON_CHARS = 64
};

struct RemovalRow {
    WCHAR name[REMOVAL_NAME_CHARS];
    WCHAR iconFile[REMOVAL_ICON_CHARS];
    WORD iconNumber;  // not compared
};

// What older versions' settings programs registered, without a marker.
static const RemovalRow kRemovalTable[] = {
    {L"Volume Up", L"\\windows\\Morvik.exe", 10001},     {L"Volume Dn", L"\\windows\\Morvik.exe", 10002},
    {L"Green Btn", L"\\windows\\Morvik.exe", 10003},     {L"Red Btn", L"\\windows\\Morvik.exe", 10004},
    {L"Calendar*2", L"\\windows\\outres.dll", 10002},    {L"Contacts*2", L"\\windows\\outres.dll", 10000},
    {L"Camera*2", L"\\windows\\Camera.exe", 0},          {L"Record*2", L"\\windows\\hotvoice.exe", 0},
    {L"Green*2", L"\\windows\\Morvik.exe", 10003},       {L"Red*2", L"\\windows\\Morvik.exe", 10004},
    {L"Calendar*3", L"\\windows\\outres.dll", 10002},    {L"Contacts*3", L"\\windows\\outres.dll", 10000},
    {L"Camera*3", L"\\windows\\Camera.exe", 0},          {L"Record*3", L"\\windows\\hotvoice.exe", 0},
    {L"Green*3", L"\\windows\\Morvik.exe", 10003},       {L"Red*3", L"\\windows\\Morvik.exe", 10004},
};
static const int kRemovalRows = sizeof(kRemovalTable) / sizeof(kRemovalTable[0]);

static bool MatchesARow(const WCHAR* name, const WCHAR* iconFile) {
    for (int i = 0; i < kRemovalRows; ++i)
        if (SameTextNoCase(name, kRemovalTable[i].name) && SameTextNoCase(iconFile, kRemovalTable[i].iconFile))
            return true;
    return false;
}

void RemoveTableRegistrations() {
    for (WORD code = TABLE_FIRST_CODE; code <= APP_BUTTON_LAST; ++code) {
        WCHAR name[SHELL_TEXT_CHARS];
        WCHAR iconFile[SHELL_TEXT_CHARS];
        WORD iconNumber = 0;
        if (ReadShellButton(code, name, NULL, iconFile, &iconNumber) == SHELL_BUTTON_NONE) continue;
        if (MatchesARow(name, iconFile)) DeleteShellButton(code);
    }
}

// All fifteen buttons: the settings program registers any application
// button the device has none for, and the marker shows the registration is
// Morvik's, whichever button it is.
void RemoveMarkedRegistrations() {
    for (WORD code = APP_BUTTON_FIRST; code <= APP_BUTTON_LAST; ++code)
        if (ReadShellButton(code, NULL, NULL, NULL, NULL) == SHELL_BUTTON_OWN) DeleteShellButton(code);
}
