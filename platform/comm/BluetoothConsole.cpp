// The Widcomm stack's console (btconsole.exe), started at boot on devices with
// that stack: a hidden window of class "WCE_BTTRAY", title "Bluetooth
// Console". WM_COMMAND 4097 switches the radio off and 4098 on; each command
// it receives is journaled ("bt-console"), and every switch is recorded in
// the stack's "StackMode" registry value. As it starts it records the radio's
// state there, so the value is what the stack last saw.
#include "comm/BluetoothState.h"
#include "sim/Device.h"

namespace sim::comm {

namespace {

const WCHAR kConsoleClass[] = L"WCE_BTTRAY";
const WCHAR kConsoleTitle[] = L"Bluetooth Console";
constexpr WPARAM kRadioOff = 4097;
constexpr WPARAM kRadioOn = 4098;

void OnCommand(WPARAM command) {
    Device& device = Dev();
    std::string fields = "command=" + std::to_string(static_cast<unsigned long long>(command));
    if (command != kRadioOff && command != kRadioOn) {
        device.Log("bt-console", fields + " action=none");
        return;
    }
    bool on = command == kRadioOn;
    device.Log("bt-console", fields + (on ? " action=on" : " action=off"));
    DWORD mode = Bluetooth(device).mode;
    // Switching on keeps a radio that is already on as it is (discoverable stays discoverable).
    if (!on) mode = BTH_POWER_OFF;
    else if (mode == BTH_POWER_OFF) mode = BTH_CONNECTABLE;
    SwitchBluetooth(device, mode, device.ActorLabel());
}

LRESULT CALLBACK ConsoleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(wParam);
            return 0;
        case WM_CLOSE:
            return 0;  // the console stays resident with the stack
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int BluetoothConsoleMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (FindWindowW(kConsoleClass, nullptr) != nullptr) return 0;  // one console per device
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &ConsoleProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kConsoleClass;
    if (RegisterClassW(&windowClass) == 0) return 1;
    HWND window = CreateWindowExW(0, kConsoleClass, kConsoleTitle, 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        UnregisterClassW(kConsoleClass, instance);
        return 1;
    }
    Device& device = Dev();
    WriteStackMode(device, device.ActorLabel());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassW(kConsoleClass, instance);
    return static_cast<int>(message.wParam);
}

}  // namespace sim::comm
