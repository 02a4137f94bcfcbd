/*
 * Loads a setup library, finds its four hooks and passes calls on to them, writing a journal entry
 * before and after each. Load must succeed before a hook method is used, because those methods
 * call the stored pointers without a check. The module handle and the four pointers belong
 * together: Free clears them all, and both a Load that lacks a hook and the destructor go through
 * it.
 */
#include "device/SetupHooksCaller.h"

#include "sim/Device.h"

namespace sim::device {

namespace {

template <class Hook>
bool Find(HMODULE module, const wchar_t* name, Hook* hook) {
    FARPROC found = GetProcAddressW(module, name);
    // Through the generic function type, which is how an export is meant to be cast.
    *hook = reinterpret_cast<Hook>(reinterpret_cast<void (*)()>(found));
    return found != nullptr;
}

std::string Parent(HWND parent) { return parent != nullptr ? "parent=installer" : "parent=none"; }

// Written before the hook runs, so a hook that never returns still leaves its entry, without a
// matching setup-hook-done.
void Called(const char* hook, const std::string& arguments) { Dev().Log("setup-hook", std::string(hook) + " " + arguments); }
void Answered(const char* hook, int code) {
    Dev().Log("setup-hook-done", std::string(hook) + " code=" + std::to_string(code));
}

}  // namespace

bool SetupHooksCaller::Load(const std::wstring& path, std::string* why) {
    // Loading again first lets go of the earlier library, whose handle would otherwise be
    // overwritten and never freed.
    Free();
    module_ = LoadLibraryW(path.c_str());
    if (module_ == nullptr) {
        *why = "its setup library cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The chain stops at the first hook not found: without Install_Exit, that name is reported and
    // the two uninstall hooks are not looked up. Free then clears the pointer already set.
    const wchar_t* missing = !Find(module_, L"Install_Init", &installInit_)       ? L"Install_Init"
                             : !Find(module_, L"Install_Exit", &installExit_)     ? L"Install_Exit"
                             : !Find(module_, L"Uninstall_Init", &uninstallInit_) ? L"Uninstall_Init"
                             : !Find(module_, L"Uninstall_Exit", &uninstallExit_) ? L"Uninstall_Exit"
                                                                                   : nullptr;
    if (missing != nullptr) {
        *why = "its setup library has no " + Narrow(missing);
        Free();
        return false;
    }
    return true;
}

void SetupHooksCaller::Free() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
    installInit_ = nullptr;
    installExit_ = nullptr;
    uninstallInit_ = nullptr;
    uninstallExit_ = nullptr;
}

codeINSTALL_INIT SetupHooksCaller::InstallInit(HWND parent, bool previouslyInstalled, const std::wstring& folder) {
    Called("Install_Init", Parent(parent) + " first=1 previous=" + (previouslyInstalled ? "1" : "0") +
                               " folder=" + Quote(folder));
    codeINSTALL_INIT code = installInit_(parent, TRUE, previouslyInstalled ? TRUE : FALSE, folder.c_str());
    Answered("Install_Init", code);
    return code;
}

codeINSTALL_EXIT SetupHooksCaller::InstallExit(HWND parent, const std::wstring& folder, WORD failedFiles) {
    Called("Install_Exit", Parent(parent) + " folder=" + Quote(folder) + " failed-dirs=0 failed-files=" +
                               std::to_string(failedFiles) + " failed-keys=0 failed-values=0 failed-shortcuts=0");
    // Of the five counts only the second, failed files, comes from the caller; the zeros must
    // match those written to the journal above.
    codeINSTALL_EXIT code = installExit_(parent, folder.c_str(), 0, failedFiles, 0, 0, 0);
    Answered("Install_Exit", code);
    return code;
}

codeUNINSTALL_INIT SetupHooksCaller::UninstallInit(HWND parent, const std::wstring& folder) {
    Called("Uninstall_Init", Parent(parent) + " folder=" + Quote(folder));
    codeUNINSTALL_INIT code = uninstallInit_(parent, folder.c_str());
    Answered("Uninstall_Init", code);
    return code;
}

codeUNINSTALL_EXIT SetupHooksCaller::UninstallExit(HWND parent) {
    Called("Uninstall_Exit", Parent(parent));
    codeUNINSTALL_EXIT code = uninstallExit_(parent);
    Answered("Uninstall_Exit", code);
    return code;
}

}  // namespace sim::device
