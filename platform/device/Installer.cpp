// The device's installer, started by the shell on a cabinet file. It reads
// and checks the whole package before it changes anything; asks the person
// where to install when a storage card is in the device (a program installed
// before goes where it is); copies the setup library, loads it and calls
// Install_Init; makes the folders, files, shortcuts and registry values;
// writes the program's record and its entry in the device's list of
// programs; calls Install_Exit; and deletes the package file, as the device's
// installer does. An installation that fails half-way is taken back whole.
#include "device/Installer.h"

#include <functional>
#include <memory>

#include "device/InstallChanges.h"
#include "device/InstallerWindow.h"
#include "device/Package.h"
#include "device/SetupHooksCaller.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace sim::device {

namespace {

// The installer's own pace: each file takes this long, as its progress shows.
constexpr DWORD kFilePaceMs = 200;
constexpr const wchar_t* kCaption = L"Installation";
// A flat allowance that MakePlan's main memory total starts from, so main memory needs at least
// this much room even when the program itself goes to a card.
constexpr uint64_t kBookkeepingBytes = 4096;  // the record and the shortcuts
// ReadDeviceFile reports this itself when a file is over the caller's limit, and Run tests for it
// to word the refusal.
constexpr DWORD kTooLarge = 223;               // ERROR_FILE_TOO_LARGE

// Reads a whole file of at most `most` bytes. The size is checked before the buffer is allocated,
// so an oversized file costs no memory. After a false return the buffer may hold zeros, so callers
// have to go by the return value.
bool ReadDeviceFile(const std::wstring& path, size_t most, std::string* bytes, DWORD* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    DWORD high = 0;
    // GetFileSize returns only the low 32 bits. Without the test of `high`, a file of 4 GB and 10
    // bytes would pass as one of 10 bytes.
    DWORD size = GetFileSize(file, &high);
    bool fits = high == 0 && size <= most;
    bytes->assign(fits ? size : 0, '\0');
    DWORD read = 0;
    // An empty file succeeds without a call to ReadFile: size and read are both 0. A read that
    // ends short of the size counts as a failure.
    bool done = fits && (size == 0 || ReadFile(file, bytes->data(), size, &read, nullptr)) && read == size;
    *error = fits ? (done ? 0 : GetLastError()) : kTooLarge;
    // Closed only after GetLastError was read above, since CloseHandle may change the last error.
    CloseHandle(file);
    return done;
}

// Gives the first card in the order of the stores that is in the device, or an empty name. With
// two cards present, only the first is ever offered.
std::wstring PresentCard() {
    for (const storage::Store& store : storage::State(Dev()).stores)
        if (store.card && store.present) return store.name;
    return L"";
}

// The backslash after the name is part of the test. With card "Card", "\Card\App" is on it (the
// character at index 5 is a backslash), while "\Card2\App" is not.
bool OnCard(const std::wstring& path, const std::wstring& card) {
    return !card.empty() && path.size() > card.size() + 1 && SameNoCase(path.substr(1, card.size()), card) &&
           path[card.size() + 1] == L'\\';
}

// A store that cannot be asked counts as having no room, so EnoughRoom refuses instead of starting
// a copy that may not fit.
uint64_t FreeOn(const std::wstring& root) {
    ULARGE_INTEGER free = {};
    return GetDiskFreeSpaceExW(root.c_str(), &free, nullptr, nullptr) ? free.QuadPart : 0;
}

// Rounds up, so that a need is never shown as less than it is: 1024 bytes give 1 KB, 1025 give 2
// KB.
std::wstring Kilobytes(uint64_t bytes) { return std::to_wstring((bytes + 1023) / 1024) + L" KB"; }

// Where this installation puts things: the card chosen (none: main memory)
// and the installation folder that follows.
struct Location {
    // The card's name without a leading backslash; EnoughRoom puts one before it to get the root.
    std::wstring card;
    std::wstring folder;
};

std::wstring ResolveFolder(const PackageFolder& folder, const Location& where) {
    return ResolvePackageFolder(folder, where.card, where.folder);
}

// A registry text with %InstallDir% standing for the installation folder.
std::wstring Translate(const std::wstring& text, const std::wstring& folder) {
    const std::wstring macro = L"%InstallDir%";
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        // The match ignores case. The folder put in is not scanned again, so the loop ends even if
        // the folder's own name held the macro. "%installdir%\a.wav" with folder "\Program
        // Files\X" becomes "\Program Files\X\a.wav".
        if (i + macro.size() <= text.size() && SameNoCase(text.substr(i, macro.size()), macro)) {
            out += folder;
            i += macro.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The bytes are borrowed from the package, not copied, so the package has to stay alive and
// unchanged for as long as the plan is used. Installation keeps both as members and reads the
// package once.
struct PlannedFile {
    std::wstring path;
    const std::string* bytes;
};
struct PlannedShortcut {
    std::wstring path, target;
};
struct PlannedValue {
    std::wstring key, name;
    DWORD type;
    std::vector<BYTE> data;
};

// The description carried over to this device and this location.
struct Plan {
    // May name a folder several times, since every file and shortcut adds its own.
    // Installation::MakeFolders therefore meets folders that an earlier round has just made.
    std::vector<std::wstring> folders;
    std::vector<PlannedFile> files;
    std::vector<PlannedShortcut> shortcuts;
    std::vector<PlannedValue> values;
    uint64_t mainBytes = kBookkeepingBytes, cardBytes = 0;
};

// Only computes: paths, registry data and the bytes each store must take. Nothing on the device
// changes, so its caller can still refuse without undoing anything. After a false return the plan
// is partly filled and must not be used.
bool MakePlan(const Package& package, const Location& where, Plan* plan, std::string* why) {
    const InstallDescription& description = package.description;
    auto fits = [&](const std::wstring& path) {
        // MAX_PATH counts the terminating null, so the longest path accepted has MAX_PATH - 1 =
        // 259 characters.
        if (path.size() < MAX_PATH) return true;
        *why = "the path " + Narrow(path) + " is longer than the device takes";
        return false;
    };
    for (const PackageFolder& folder : description.madeFolders) {
        plan->folders.push_back(ResolveFolder(folder, where));
        if (!fits(plan->folders.back())) return false;
    }
    for (const PackageFile& file : description.files) {
        std::wstring folder = ResolveFolder(file.folder, where);
        // The folder needs no length check of its own, because the file's path checked below
        // contains it and is longer.
        plan->folders.push_back(folder);
        PlannedFile planned{folder + L"\\" + file.name, package.File(file.source)};
        if (!fits(planned.path)) return false;
        (OnCard(planned.path, where.card) ? plan->cardBytes : plan->mainBytes) += planned.bytes->size();
        plan->files.push_back(planned);
    }
    for (const PackageShortcut& shortcut : description.shortcuts) {
        std::wstring folder = ResolveFolder(shortcut.folder, where);
        plan->folders.push_back(folder);
        // The target is quoted because a folder such as "\Program Files" has a space, at which a
        // command line would otherwise be split. The quotes count in the length check below, which
        // leaves 257 characters for the target's path.
        PlannedShortcut planned{folder + L"\\" + shortcut.name,
                                L"\"" + ResolveFolder(shortcut.targetFolder, where) + L"\\" + shortcut.targetName + L"\""};
        if (!fits(planned.path) || !fits(planned.target)) return false;
        plan->shortcuts.push_back(planned);
    }
    for (const PackageValue& value : description.values) {
        PlannedValue planned;
        planned.key = value.machine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
        for (const std::wstring& part : value.keyParts) planned.key += L"\\" + part;
        planned.name = value.name;
        planned.type = value.type;
        // The macro is replaced only in texts the package marks as translated; in others
        // "%InstallDir%" is written as it stands.
        planned.data = value.type == REG_DWORD ? NumberData(value.number)
                                               : StringData(value.translated ? Translate(value.text, where.folder)
                                                                             : value.text);
        plan->values.push_back(planned);
    }
    // The copy of the setup library goes to \Windows\AppMgr, so it counts against main memory even
    // when the program is installed on a card.
    if (!description.setupLibrary.empty()) plan->mainBytes += package.File(description.setupLibrary)->size();
    return true;
}

// The kind has to match as well as the path: a path recorded as a file does not answer for a
// shortcut.
bool Listed(const InstallRecord& record, InstalledItem::Kind kind, const std::wstring& path) {
    for (const InstalledItem& item : record.items)
        if (item.kind == kind && SameNoCase(item.path, path)) return true;
    return false;
}

// One installation, run once. Run fills the members in a fixed order (package_, name_, window_,
// previous_ and where_, then plan_), each step relying on the ones before. Install then makes its
// changes through changes_, which lets Fail take them back.
class Installation {
public:
    Installation(HINSTANCE instance, const std::wstring& packagePath) : instance_(instance), packagePath_(packagePath) {}

    // Returns one of the InstallerExit codes. Up to the call of Install each way out is a refusal
    // or a cancellation with nothing to undo. The first refusals have no owner window, because the
    // window's title needs the name from the package.
    int Run() {
        Dev().Log("install-start", "package=" + Quote(packagePath_));
        std::string bytes, why;
        DWORD error = 0;
        if (!ReadDeviceFile(packagePath_, kMostCabinetBytes, &bytes, &error))
            return Refuse(nullptr, error == kTooLarge ? "it is larger than any package the installer reads"
                                                                  : "it cannot be read (error " + std::to_string(error) + ")");
        if (!ReadPackage(bytes, &package_, &why)) return Refuse(nullptr, why);
        const InstallDescription& description = package_.description;
        name_ = description.appName;
        if (!SystemIsRecentEnough(&why)) return Refuse(nullptr, why);
        window_ = std::make_unique<InstallerWindow>(instance_, L"Installing " + name_);
        window_->Show(L"Preparing...");
        // 0 is a real exit code (kInstallDone), so "go on" is told by a negative number.
        if (int stop = ChooseLocation(); stop >= 0) return stop;
        Dev().Log("install-location", "app=" + Quote(name_) + " folder=" + Quote(where_.folder) + " store=" +
                                          (where_.card.empty() ? std::string("main") : "card card=" + Quote(where_.card)));
        if (!MakePlan(package_, where_, &plan_, &why)) return Refuse(window_->Handle(), why);
        // EnoughRoom has already logged the refusal and told the person, so only the code is
        // returned here.
        if (!EnoughRoom()) return kInstallRefused;
        return Install();
    }

private:
    // For use before the first change only: it takes nothing back. The reason is a clause without
    // its full stop, as it is set into a longer sentence.
    int Refuse(HWND owner, const std::string& why) {
        Dev().Log("install-refused", "package=" + Quote(packagePath_) + " reason=" + Quote(why));
        AskPerson(owner, L"\"" + packagePath_ + L"\" cannot be installed: " + Widen(why) + L".", MB_OK | MB_ICONERROR);
        return kInstallRefused;
    }

    bool SystemIsRecentEnough(std::string* why) {
        const InstallDescription& description = package_.description;
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof version;
        GetVersionExW(&version);
        // Version 5.2 becomes 502 and 4.20 becomes 420, so one comparison orders major before
        // minor. This holds while minor numbers stay below 100.
        int device = static_cast<int>(version.dwMajorVersion) * 100 + static_cast<int>(version.dwMinorVersion);
        if (device >= description.osMajor * 100 + description.osMinor) return true;
        *why = Narrow(name_) + " needs version " + std::to_string(description.osMajor) + "." +
               std::to_string(description.osMinor) + " of the system or later, and this device has " +
               std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion);
        return false;
    }

    // -1 to go on, else the exit code.
    int ChooseLocation() {
        previouslyInstalled_ = ReadInstallRecord(name_, &previous_);
        if (previouslyInstalled_) {
            // Installed again where it is, so that nothing of the old installation is left elsewhere.
            where_.folder = previous_.folder;
            // Takes the first part of the path: in "\Storage Card\X" the second backslash is at
            // 13, so 12 characters from index 1 give "Storage Card". For a program in main memory
            // this is an ordinary folder's name, for which no card is expected.
            std::wstring card = previous_.folder.substr(1, previous_.folder.find(L'\\', 1) - 1);
            storage::Store* store = storage::FindCard(Dev(), card);
            if (store != nullptr && !store->present)
                return Refuse(window_->Handle(), Narrow(name_) + " is installed on the storage card \"" + Narrow(card) +
                                                     "\", which is not in the device: insert it, or remove " +
                                                     Narrow(name_) + " first");
            // Set so that MakePlan counts the files under this folder against the card and not
            // against main memory.
            if (store != nullptr) where_.card = store->name;
            return -1;
        }
        std::wstring card = PresentCard();
        if (!card.empty()) {
            int answer = AskPerson(window_->Handle(),
                                   L"Install \"" + name_ + L"\" in main memory?\n\nYes: main memory\nNo: the storage card \"" +
                                       card + L"\"\nCancel: do not install",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
            // An answer that is neither Yes nor No cancels, including the 0 that MessageBoxW
            // returns when it cannot show the box.
            if (answer != IDYES && answer != IDNO) {
                Dev().Log("install-cancelled", "app=" + Quote(name_) + " at=location");
                return kInstallCancelled;
            }
            if (answer == IDNO) where_.card = card;
        }
        // where_.card has to be settled first, since the folder is resolved against it.
        // where_.folder is still empty during this call; the other package folders are resolved
        // only once it is set.
        where_.folder = ResolveFolder(package_.description.installFolder, where_);
        return -1;
    }

    // Checks each store separately, as room on one does not help the other. Files are counted at
    // full size with nothing taken off for those they replace: a 500 KB file put over an older 500
    // KB one still asks for 500 KB free.
    bool EnoughRoom() {
        struct Need {
            uint64_t bytes;
            std::wstring root, name;
        } needs[] = {{plan_.mainBytes, L"\\", L"the device"},
                     {plan_.cardBytes, where_.card.empty() ? L"" : L"\\" + where_.card, L"the storage card \"" + where_.card + L"\""}};
        for (const Need& need : needs) {
            // Without a card the second entry has an empty root and is passed over; so is a card
            // that no file goes to.
            if (need.bytes == 0 || need.root.empty()) continue;
            uint64_t free = FreeOn(need.root);
            if (free >= need.bytes) continue;
            Refuse(window_->Handle(), "there is not enough room on " + Narrow(need.name) + ": it needs " +
                                          Narrow(Kilobytes(need.bytes)) + ", and " + Narrow(Kilobytes(free)) + " are free");
            return false;
        }
        return true;
    }

    // From here on things change on the device, so each failure before Commit has to leave through
    // Fail. After Commit that way is closed, and taking the program back goes by its record.
    int Install() {
        std::string why;
        if (!LoadSetupLibrary(&why)) return Fail(why);
        if (hooks_.Loaded() && hooks_.InstallInit(window_->Handle(), previouslyInstalled_, where_.folder) !=
                                   codeINSTALL_INIT_CONTINUE) {
            Dev().Log("install-cancelled", "app=" + Quote(name_) + " at=setup-library");
            return Fail("its setup library stopped the installation", kInstallCancelled);
        }
        // Counts files the person chose to keep, not shortcuts. The number goes to the setup
        // library's exit hook and into the log.
        WORD skipped = 0;
        // The first step that fails stops the chain, and `why` holds its reason. Folders come
        // first because the files and shortcuts are written into them.
        if (!MakeFolders(&why) || !CopyFiles(&skipped, &why) || !MakeShortcuts(&why) || !SetValues(&why))
            return Fail(why, cancelled_ ? kInstallCancelled : kInstallFailed);
        // Written before Commit, so that if the list of programs cannot be written, the files and
        // values are taken back too and no unlisted program stays behind.
        if (!RecordInstallation(&why)) return Fail(why);
        changes_.Commit();
        window_->Show(L"Finishing...");
        // The library is freed before the removal because a loaded library's file cannot be
        // deleted. The record also holds the items of earlier installations, so these go as well.
        // This way out returns before the package is deleted, so the package stays.
        if (hooks_.Loaded() && hooks_.InstallExit(window_->Handle(), where_.folder, skipped) == codeINSTALL_EXIT_UNINSTALL) {
            hooks_.Free();
            InstallRecord record;
            ReadInstallRecord(name_, &record);
            SettleRecord(record, RemoveInstalledItems(record.items, window_->Handle()));
            Dev().Log("install-failed", "app=" + Quote(name_) + " reason=\"its setup library took it back\" left=0");
            return kInstallFailed;
        }
        hooks_.Free();
        // The device's installer deletes the package it installed.
        DeleteFileW(packagePath_.c_str());
        Dev().Log("install-done", "app=" + Quote(name_) + " folder=" + Quote(where_.folder) +
                                      " skipped=" + std::to_string(skipped));
        return kInstallDone;
    }

    // Loads the installer's copy, not the package's bytes, so the library has to be written first.
    // The copy goes through changes_ and is undone with the rest. A package without a library
    // succeeds with hooks_ unloaded, which is why Install tests Loaded before each hook.
    bool LoadSetupLibrary(std::string* why) {
        const std::string& library = package_.description.setupLibrary;
        if (library.empty()) return true;
        DWORD error = 0;
        if (!changes_.MakeFolders(kAppManagerFolder, &error) ||
            changes_.WriteFile(SetupLibraryCopy(name_), *package_.File(library), &error) != InstallChanges::Outcome::Done) {
            *why = "its setup library cannot be copied (error " + std::to_string(error) + ")";
            return false;
        }
        return hooks_.Load(SetupLibraryCopy(name_), why);
    }

    bool MakeFolders(std::string* why) {
        for (const std::wstring& folder : plan_.folders) {
            DWORD error = 0;
            if (changes_.MakeFolders(folder, &error)) continue;
            *why = "the folder " + Narrow(folder) + " cannot be made (error " + std::to_string(error) + ")";
            return false;
        }
        return true;
    }

    // A file in use is asked about until it is free or the person gives up.
    bool Replace(const std::wstring& path, const std::function<InstallChanges::Outcome(DWORD*)>& write, std::string* why) {
        for (;;) {
            DWORD error = 0;
            // Each Retry runs the whole write again, so `write` has to be repeatable after an
            // outcome that is neither Done nor Failed.
            InstallChanges::Outcome outcome = write(&error);
            if (outcome == InstallChanges::Outcome::Done) return true;
            if (outcome == InstallChanges::Outcome::Failed) {
                *why = Narrow(path) + " cannot be written (error " + std::to_string(error) + ")";
                return false;
            }
            Dev().Log("install-in-use", "path=" + Quote(path));
            int answer = AskPerson(window_->Handle(),
                                   path + L" is in use by a running program and cannot be replaced.\n\nClose the program "
                                          L"and tap Retry, or Cancel to stop the installation.",
                                   MB_RETRYCANCEL | MB_ICONWARNING);
            // cancelled_ tells Install that the person ended it, which turns the exit code from
            // failed into cancelled.
            if (answer != IDRETRY) {
                Dev().Log("install-cancelled", "app=" + Quote(name_) + " at=in-use");
                cancelled_ = true;
                *why = Narrow(path) + " stayed in use";
                return false;
            }
        }
    }

    // A file that is there and that no installation of this program made is
    // replaced only when the person says so.
    bool MayReplace(const std::wstring& path, InstalledItem::Kind kind) {
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        // previous_ means something only when previouslyInstalled_ is set. Items from its record
        // are replaced without a question, so installing again does not ask about each file.
        if (previouslyInstalled_ && Listed(previous_, kind, path)) return true;
        int answer = AskPerson(window_->Handle(),
                               path + L" is there already, and " + name_ + L" did not install it. Replace it?",
                               MB_YESNO | MB_ICONQUESTION);
        Dev().Log(answer == IDYES ? "install-replace" : "install-skip", "path=" + Quote(path));
        return answer == IDYES;
    }

    // A skipped file never reaches changes_. It is therefore not recorded as made by this
    // installation, and neither Undo nor a later removal on that account touches the person's own
    // file.
    bool CopyFiles(WORD* skipped, std::string* why) {
        for (const PlannedFile& file : plan_.files) {
            window_->Show(L"Copying " + file.path);
            if (!MayReplace(file.path, InstalledItem::Kind::File)) {
                ++*skipped;
                continue;
            }
            if (!Replace(file.path, [&](DWORD* error) { return changes_.WriteFile(file.path, *file.bytes, error); }, why))
                return false;
            Dev().Log("install-file", "path=" + Quote(file.path) + " bytes=" + std::to_string(file.bytes->size()));
            Sleep(kFilePaceMs);
        }
        return true;
    }

    // A shortcut the person keeps is passed over without being counted, unlike a file.
    bool MakeShortcuts(std::string* why) {
        for (const PlannedShortcut& shortcut : plan_.shortcuts) {
            if (!MayReplace(shortcut.path, InstalledItem::Kind::Shortcut)) continue;
            if (!Replace(shortcut.path,
                         [&](DWORD* error) { return changes_.MakeShortcut(shortcut.path, shortcut.target, error); }, why))
                return false;
            Dev().Log("install-shortcut", "path=" + Quote(shortcut.path) + " target=" + Quote(shortcut.target));
        }
        return true;
    }

    // Values already there are overwritten without a question, unlike files and shortcuts.
    bool SetValues(std::string* why) {
        for (const PlannedValue& value : plan_.values) {
            DWORD error = 0;
            if (!changes_.SetValue(value.key, value.name, value.type, value.data, &error)) {
                *why = "the registry value " + Narrow(value.name) + " cannot be written (error " + std::to_string(error) + ")";
                return false;
            }
            Dev().Log("install-value", "key=" + Quote(value.key) + " value=" + Quote(value.name));
        }
        return true;
    }

    // The record lists what this installation made and what an earlier one
    // made, so that a removal removes all of it.
    bool RecordInstallation(std::string* why) {
        InstallRecord record;
        record.name = name_;
        record.folder = where_.folder;
        if (!package_.description.setupLibrary.empty()) record.setupLibrary = SetupLibraryCopy(name_);
        // The earlier items come first and Add drops repeats: with A and B recorded before and B
        // and C made now, the record lists A, B, C. An item the new package no longer has stays
        // listed and so can still be removed.
        if (previouslyInstalled_) record.items = previous_.items;
        for (const InstalledItem& item : changes_.Made()) {
            // The library's copy and the AppMgr folder are left out of the items. SettleRecord
            // removes the copy together with the record, and the folder serves every installed
            // program.
            bool bookkeeping = SameNoCase(item.path, SetupLibraryCopy(name_)) || SameNoCase(item.path, kAppManagerFolder);
            if (!bookkeeping) record.Add(item);
        }
        DWORD error = 0;
        std::wstring apps = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kAppsKey + L"\\" + name_;
        // These writes come after the loop over Made, so the record does not list itself or its
        // registry entry. They still go through changes_, so Fail can take them back.
        if (changes_.WriteFile(RecordPath(name_), RecordText(record), &error) != InstallChanges::Outcome::Done ||
            !changes_.SetValue(apps, L"Instl", REG_DWORD, NumberData(1), &error) ||
            !changes_.SetValue(apps, L"InstlDir", REG_SZ, StringData(where_.folder), &error)) {
            *why = "the device's list of programs cannot be written (error " + std::to_string(error) + ")";
            return false;
        }
        return true;
    }

    // Takes everything back; what cannot be (a card that went) is recorded,
    // so that Remove Programs can finish it once the card is back.
    int Fail(const std::string& why, int code = kInstallFailed) {
        // The library goes first: its copy is among the changes to undo, and its file cannot be
        // deleted while loaded. Fail is also reached with no library loaded.
        hooks_.Free();
        std::vector<InstalledItem> left = changes_.Undo();
        Dev().Log("install-failed", "app=" + Quote(name_) + " reason=" + Quote(why) + " left=" + std::to_string(left.size()));
        std::wstring text = name_ + L" was not installed: " + Widen(why) + L".";
        if (left.empty()) {
            text += L" What the installation had done was taken back.";
        } else {
            InstallRecord record;
            record.name = name_;
            record.folder = where_.folder;
            record.complete = false;
            record.items = left;
            DWORD error = 0;
            // A separate set of changes, committed below, because this record has to outlast the
            // undoing of changes_. "Instl" is 0 here, against 1 for a finished installation.
            InstallChanges bookkeeping;
            bookkeeping.MakeFolders(kAppManagerFolder, &error);
            bookkeeping.WriteFile(RecordPath(name_), RecordText(record), &error);
            std::wstring apps = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kAppsKey + L"\\" + name_;
            bookkeeping.SetValue(apps, L"Instl", REG_DWORD, NumberData(0), &error);
            bookkeeping.SetValue(apps, L"InstlDir", REG_SZ, StringData(where_.folder), &error);
            bookkeeping.Commit();
            text += L" " + std::to_wstring(left.size()) + L" of the things it had copied could not be taken back, " +
                    L"since their storage card is out: put the card back and remove " + name_ + L" in Remove Programs.";
        }
        // Someone who cancelled needs no message when everything was taken back. The same silence
        // follows when the setup library stopped the installation, since it passes the same code.
        if (code != kInstallCancelled || !left.empty()) AskPerson(window_->Handle(), text, MB_OK | MB_ICONERROR);
        return code;
    }

    HINSTANCE instance_;
    std::wstring packagePath_, name_;
    Package package_;
    Location where_;
    Plan plan_;
    InstallRecord previous_;
    bool previouslyInstalled_ = false;
    bool cancelled_ = false;
    std::unique_ptr<InstallerWindow> window_;
    SetupHooksCaller hooks_;
    InstallChanges changes_;
};

}  // namespace

// A null command line counts as empty. Only spaces are trimmed, and those inside the quotes stay:
// `  "\My Files\a.cab" ` gives `\My Files\a.cab`.
std::wstring CommandArgument(LPCWSTR commandLine) {
    std::wstring text = commandLine != nullptr ? commandLine : L"";
    size_t start = text.find_first_not_of(L' ');
    size_t end = text.find_last_not_of(L' ');
    if (start == std::wstring::npos) return L"";
    std::wstring inner = text.substr(start, end - start + 1);
    // The length test keeps a lone quote from being taken as both the opening and the closing one.
    if (inner.size() >= 2 && inner.front() == L'"' && inner.back() == L'"') inner = inner.substr(1, inner.size() - 2);
    return inner;
}

// Reads at most 1 MB. The name inside has to match the one asked for, ignoring case. A mismatch
// returns false with *record already filled, so callers have to test the result before using it.
bool ReadInstallRecord(const std::wstring& appName, InstallRecord* record) {
    std::string text;
    DWORD error = 0;
    return ReadDeviceFile(RecordPath(appName), 1 << 20, &text, &error) && ParseRecord(text, record) &&
           SameNoCase(record->name, appName);
}

int AskPerson(HWND owner, const std::wstring& text, UINT flags) {
    return MessageBoxW(owner, text.c_str(), kCaption, flags | MB_TOPMOST);
}

// Without an argument there is no package to name, so this refusal is only logged and no box is
// shown.
int InstallerMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    std::wstring package = CommandArgument(commandLine);
    if (package.empty()) {
        Dev().Log("install-refused", "package=\"\" reason=\"no package was given\"");
        return kInstallRefused;
    }
    return Installation(instance, package).Run();
}

}  // namespace sim::device
