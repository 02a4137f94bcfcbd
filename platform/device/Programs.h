// The device's own programs: small programs of the stand-in that behave as
// the device's do where our programs meet them, and journal what they get.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim::device {

// Journal fields of a WM_HOTKEY: "id=2 lParam=0x00750000 vk=VK_TVOLUMEUP down".
std::string HotKeyFields(WPARAM id, LPARAM lParam);
// Journal fields of a key message: "vk=VK_F6 down", with " repeat" for an
// auto-repeated press (lParam bit 30).
std::string KeyFields(UINT message, WPARAM wParam, LPARAM lParam);
bool IsKeyMessage(UINT message);

// Entry points, registered under the names the profiles' image files give.
int PhoneMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);     // "cprog"
int CalendarMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);  // "calendar"
int ContactsMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);  // "poutlook"
int NotesMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);     // "notes"

}  // namespace sim::device

namespace sim::shell {
int ShellMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);  // "shell32"
}  // namespace sim::shell
