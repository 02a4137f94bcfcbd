// What the shell and the device's drivers keep for the whole device, beside
// ShellState: the notifications shown, the loaded device drivers and the
// icons that processes hold. Tests read it through the functions below.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "gdi/IconPictures.h"
#include "gdi/ResourceFile.h"

namespace sim {

class Device;
struct Process;
struct LeakReport;
struct MenuBar;  // shell/MenuBar.h

namespace device {
class Driver;
}

// A notification the shell shows (SHNotificationAdd until SHNotificationRemove).
struct Notification {
    CLSID clsid = {};
    DWORD id = 0;
    DWORD priority = 0;
    DWORD durationSeconds = 0;
    DWORD flags = 0;
    HICON icon = nullptr;
    HWND sink = nullptr;
    std::wstring title;
    std::wstring html;
    LPARAM lParam = 0;
    DWORD owner = 0;  // process id of the adder
};

// An icon handle and what it shows.
struct IconObject {
    DWORD owner = 0;  // process id
    std::wstring program;
    gdi::ResourceName group;
    gdi::IconImage image;  // the image chosen for the device's icon size
    // What drawing made of the image: decoded at its first drawing, and at
    // the size it was last drawn at (gdi/IconPictures.h, PictureToDraw).
    mutable std::shared_ptr<const gdi::IconPicture> decoded, sized;
};

struct ShellServices {
    std::vector<Notification> notifications;  // in the order added
    bool driversLoaded = false;
    std::map<std::wstring, std::shared_ptr<device::Driver>> drivers;  // by upper-case name ("CIF1:")
    std::map<uintptr_t, IconObject> icons;                            // by HICON value
    uintptr_t nextIcon = 0x00E00004;
    std::map<uintptr_t, std::shared_ptr<MenuBar>> menuBars;           // by the bar's HWND value
    std::map<uintptr_t, DWORD> fullScreenWindows;                     // SHInitDialog's flags, by HWND value
};

// The device's share (made with the shell's state when missing).
ShellServices& Services(Device& device);

namespace shell {
const std::vector<Notification>& Notifications(Device& device);
// The notification with that class and id, or null.
const Notification* FindNotification(Device& device, const CLSID& clsid, DWORD id);
std::string ClsidText(const CLSID& clsid);  // {85EE47B2-57D7-EEFE-8E7A-36480443D062}
// Counts what a process still holds of these services and journals it.
void ServicesOnProcessEnd(Device& device, Process& process, LeakReport& leaks);
}  // namespace shell

namespace gdi {
// The icon an HICON names, or null.
const IconObject* FindIcon(Device& device, HICON icon);
int IconsHeldBy(Device& device, DWORD processId);
// Releases a process's icons at its end; returns how many it still held.
int ReleaseIconsOf(Device& device, DWORD processId);
// The resource file registered for a linked program, or an empty text.
std::string ProgramResources(const std::wstring& program);
// Resources the stand-in made itself for one of the device's own programs.
void RegisterBuiltInResources(const std::wstring& program, std::vector<Resource> resources);
// An icon of a linked program's resources made for the process `owner`: the
// group named, or without a name the program's first as the device's loader
// orders them (named groups first, then numbered ones by number), with the
// image nearest the size. Null with *error set when the program has no such icon.
HICON ProgramIcon(Device& device, DWORD owner, const std::wstring& program, const ResourceName* group, int width,
                  int height, DWORD* error);
}  // namespace gdi

namespace device {
// The last setting the camera driver accepted; false when none was sent since boot.
bool CameraSetting(Device& device, DWORD* value);
}  // namespace device

}  // namespace sim
