// Registration of the device's own programs and the journal fields they share.
#include "device/Programs.h"

#include "device/Installer.h"

#include "device/DeviceIcons.h"
#include "device/DeviceInfo.h"
#include "sim/Device.h"
#include "sim/Keys.h"

namespace sim::device {

std::string HotKeyFields(WPARAM id, LPARAM lParam) {
    // WM_HOTKEY packs the modifiers in the low word of lParam and the virtual key in the high
    // word: 0x00750000 is key 0x75 without modifiers.
    UINT modifiers = LOWORD(lParam);
    BYTE key = static_cast<BYTE>(HIWORD(lParam));
    // The id goes through INT_PTR so that a negative one is journalled as negative, not as a huge
    // unsigned number.
    return "id=" + std::to_string(static_cast<long long>(static_cast<INT_PTR>(id))) + " lParam=" +
           Hex(static_cast<DWORD>(lParam), 8) + " vk=" + KeyName(key) + ((modifiers & MOD_KEYUP) ? " up" : " down");
}

bool IsKeyMessage(UINT message) {
    // Character messages such as WM_CHAR are not counted: their wParam is a character, which
    // KeyFields would misread as a virtual key.
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

std::string KeyFields(UINT message, WPARAM wParam, LPARAM lParam) {
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    std::string fields = "vk=" + KeyName(static_cast<BYTE>(wParam)) + (down ? " down" : " up");
    // Bit 30 says the key was already down before the message. It is set on releases too, hence
    // the test of down.
    if (down && (static_cast<DWORD>(lParam) & 0x40000000u)) fields += " repeat";
    return fields;
}

void RegisterPrograms() {
    RegisterDeviceIcons();
    Device::RegisterProgram(L"shell32", &shell::ShellMain);
    Device::RegisterProgram(L"cprog", &PhoneMain);
    Device::RegisterProgram(L"calendar", &CalendarMain);
    Device::RegisterProgram(L"poutlook", &ContactsMain);
    Device::RegisterProgram(L"notes", &NotesMain);
    Device::RegisterProgram(L"wceload", &InstallerMain);
    Device::RegisterProgram(L"unload", &RemoveProgramsMain);
}

}  // namespace sim::device
