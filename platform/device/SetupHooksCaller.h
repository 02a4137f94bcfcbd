// A package's setup library as the device's installer and Remove Programs use
// it: loaded from the installer's copy like any library (its entry point sees
// the load), its four hooks looked up by name, each call journaled with the
// arguments the convention gives and the code the hook answered.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim::device {

class SetupHooksCaller {
public:
    SetupHooksCaller() = default;
    SetupHooksCaller(const SetupHooksCaller&) = delete;
    SetupHooksCaller& operator=(const SetupHooksCaller&) = delete;
    ~SetupHooksCaller() { Free(); }

    // Loads the library and finds all four hooks; false with *why (the
    // library will not load, or lacks a hook), and nothing stays loaded.
    bool Load(const std::wstring& path, std::string* why);
    void Free();
    bool Loaded() const { return module_ != nullptr; }

    codeINSTALL_INIT InstallInit(HWND parent, bool previouslyInstalled, const std::wstring& folder);
    codeINSTALL_EXIT InstallExit(HWND parent, const std::wstring& folder, WORD failedFiles);
    codeUNINSTALL_INIT UninstallInit(HWND parent, const std::wstring& folder);
    codeUNINSTALL_EXIT UninstallExit(HWND parent);

private:
    using InstallInitHook = codeINSTALL_INIT (*)(HWND, BOOL, BOOL, LPCWSTR);
    using InstallExitHook = codeINSTALL_EXIT (*)(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD);
    using UninstallInitHook = codeUNINSTALL_INIT (*)(HWND, LPCWSTR);
    using UninstallExitHook = codeUNINSTALL_EXIT (*)(HWND);

    HMODULE module_ = nullptr;
    InstallInitHook installInit_ = nullptr;
    InstallExitHook installExit_ = nullptr;
    UninstallInitHook uninstallInit_ = nullptr;
    UninstallExitHook uninstallExit_ = nullptr;
};

}  // namespace sim::device
