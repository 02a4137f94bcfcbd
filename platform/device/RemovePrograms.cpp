// Remove Programs: removes an installed program by its name, as the person
// picks it in the device's list. It loads the installer's copy of the
// program's setup library and calls Uninstall_Init, removes exactly what the
// program's record lists, the last made first, calls Uninstall_Exit, and then
// forgets the program. What cannot be removed (a file on a card that is out,
// a file that stays in use) is kept in the record, so that a second removal
// finishes the job.
#include <deque>

#include "device/InstallChanges.h"
#include "device/Installer.h"
#include "device/InstallerWindow.h"
#include "device/SetupHooksCaller.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::device {

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool KeyExists(const std::wstring& keyPath) {
    DWORD error = 0;
    HKEY key = OpenRegistryKey(keyPath, false, &error);
    if (key != nullptr) RegCloseKey(key);
    return key != nullptr;
}

enum class Removal { Done, Kept, Left, Cancelled };

void Note(const char* kind, const InstalledItem& item, const std::string& more = "") {
    Dev().Log(kind, "path=" + Quote(item.path) + (item.kind == InstalledItem::Kind::Value ? " value=" + Quote(item.value) : "") + more);
}

// A file still in use is asked about until it goes or the person gives up.
Removal RemoveFile(const InstalledItem& item, HWND owner) {
    for (;;) {
        if (!Exists(item.path) || DeleteFileW(item.path.c_str())) return Removal::Done;
        DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION) {
            Note("remove-left", item, " error=" + std::to_string(error));
            return Removal::Left;
        }
        Note("remove-in-use", item);
        int answer = AskPerson(owner,
                               item.path + L" is in use by a running program and cannot be removed.\n\nClose the "
                                           L"program and tap Retry, or Cancel to stop the removal.",
                               MB_RETRYCANCEL | MB_ICONWARNING);
        if (answer != IDRETRY) return Removal::Cancelled;
    }
}

Removal RemoveOne(const InstalledItem& item, HWND owner) {
    if (item.kind != InstalledItem::Kind::Key && item.kind != InstalledItem::Kind::Value && OnAbsentCard(item.path)) {
        Note("remove-left", item, " reason=card-out");
        return Removal::Left;
    }
    DWORD error = 0;
    switch (item.kind) {
        case InstalledItem::Kind::File:
        case InstalledItem::Kind::Shortcut:
            return RemoveFile(item, owner);
        case InstalledItem::Kind::Value:
            if (DeleteRegistryValue(item.path, item.value, &error)) return Removal::Done;
            Note("remove-left", item, " error=" + std::to_string(error));
            return Removal::Left;
        case InstalledItem::Kind::Key:
            // A key that holds what others put there is theirs now too.
            if (!KeyExists(item.path) || DeleteEmptyKey(item.path)) return Removal::Done;
            Note("remove-kept", item, " reason=not-empty");
            return Removal::Kept;
        case InstalledItem::Kind::FolderMade:
            // So is a folder with files the programs made (a configuration).
            if (!Exists(item.path) || RemoveDirectoryW(item.path.c_str())) return Removal::Done;
            Note("remove-kept", item, " reason=not-empty");
            return Removal::Kept;
    }
    return Removal::Left;
}

}  // namespace

std::vector<InstalledItem> RemoveInstalledItems(const std::vector<InstalledItem>& items, HWND owner) {
    std::deque<InstalledItem> left;
    for (size_t i = items.size(); i-- > 0;) {
        Removal removal = RemoveOne(items[i], owner);
        if (removal == Removal::Done) Note("remove-item", items[i]);
        if (removal == Removal::Left) left.push_front(items[i]);
        if (removal == Removal::Cancelled) {
            left.insert(left.begin(), items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    }
    return std::vector<InstalledItem>(left.begin(), left.end());
}

void SettleRecord(const InstallRecord& record, const std::vector<InstalledItem>& left) {
    if (left.empty()) {
        DeleteFileW(RecordPath(record.name).c_str());
        if (!record.setupLibrary.empty()) DeleteFileW(record.setupLibrary.c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kAppsKey) + L"\\" + record.name).c_str());
        return;
    }
    InstallRecord rest = record;
    rest.complete = false;
    rest.items = left;
    InstallChanges write;
    DWORD error = 0;
    write.WriteFile(RecordPath(record.name), RecordText(rest), &error);
    write.Commit();
}

int RemoveProgramsMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    std::wstring name = CommandArgument(commandLine);
    Dev().Log("remove-start", "app=" + Quote(name));
    InstallRecord record;
    if (name.empty() || !ReadInstallRecord(name, &record)) {
        Dev().Log("remove-refused", "app=" + Quote(name) + " reason=\"not installed\"");
        AskPerson(nullptr, L"\"" + name + L"\" is not installed on this device.", MB_OK | MB_ICONERROR);
        return kInstallRefused;
    }
    InstallerWindow window(instance, L"Removing " + name);
    window.Show(L"Removing " + record.folder);
    SetupHooksCaller hooks;
    std::string why;
    // Without its setup library the program is still removed; only its hooks are not called.
    if (!record.setupLibrary.empty() && !hooks.Load(record.setupLibrary, &why))
        Dev().Log("remove-without-setup-library", "app=" + Quote(name) + " reason=" + Quote(why));
    if (hooks.Loaded() && hooks.UninstallInit(window.Handle(), record.folder) != codeUNINSTALL_INIT_CONTINUE) {
        Dev().Log("remove-cancelled", "app=" + Quote(name) + " at=setup-library");
        return kInstallCancelled;
    }
    std::vector<InstalledItem> left = RemoveInstalledItems(record.items, window.Handle());
    if (hooks.Loaded()) hooks.UninstallExit(window.Handle());
    hooks.Free();
    SettleRecord(record, left);
    if (left.empty()) {
        Dev().Log("remove-done", "app=" + Quote(name));
        return kInstallDone;
    }
    Dev().Log("remove-incomplete", "app=" + Quote(name) + " left=" + std::to_string(left.size()));
    AskPerson(window.Handle(),
              name + L" could not be removed completely: " + std::to_wstring(left.size()) +
                  L" of its files or settings are still there (on a storage card that is out, or in use). Put the card "
                  L"back or close the program, then remove " + name + L" again.",
              MB_OK | MB_ICONWARNING);
    return kInstallFailed;
}

}  // namespace sim::device
