// The device's installer and Remove Programs, programs of the device as its
// own are: the installer (\Windows\wceload.exe, "wceload") installs the
// package the shell opened it on; Remove Programs (\Windows\unload.exe,
// "unload") removes an installed program by its name. What they read and do:
// platform/device/INSTALLER.md.
#pragma once

#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "device/InstallRecord.h"

namespace sim::device {

int InstallerMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);  // "wceload"
int RemoveProgramsMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show);  // "unload"

// Exit codes of both.
enum InstallerExit { kInstallDone = 0, kInstallRefused = 1, kInstallCancelled = 2, kInstallFailed = 3 };

// Shared by the two: the one argument of a command line, one pair of quotes
// taken off; the program's record as the device keeps it (false when
// it is not installed), and what they say to the person.
std::wstring CommandArgument(LPCWSTR commandLine);
bool ReadInstallRecord(const std::wstring& appName, InstallRecord* record);
int AskPerson(HWND owner, const std::wstring& text, UINT flags);
// Removes what the items list, the last first: files and shortcuts, the
// registry values, the keys and folders made (when nothing else is in them
// now). A file still in use is asked about (Retry, Cancel). Returns what is
// left: what could not be removed, and with Cancel all not yet removed.
std::vector<InstalledItem> RemoveInstalledItems(const std::vector<InstalledItem>& items, HWND owner);
// After a removal: with nothing left, the program's record, the copy of its
// setup library and its entry in the list go; otherwise the record keeps what
// is left, so that a second removal finishes it.
void SettleRecord(const InstallRecord& record, const std::vector<InstalledItem>& left);

}  // namespace sim::device
