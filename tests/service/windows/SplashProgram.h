// A test program that shows the splash window as the settings program does.
// Its command line is the shape and the language: "start 1033" is the
// start-up (the splash, some work with 10 ms pumps, then 100 ms pumps until
// two seconds have passed); "about 1031" is the about box. Either way it
// then runs its own hidden window, which counts what reached it, until that
// window is closed.
#pragma once

#include <cwchar>
#include <vector>

#include "MorvikPlatform.h"
#include "config/LanguageFile.h"
#include "service/windows/SplashWindow.h"

// What the program saw, in its tick counts.
struct SplashProgramRecord {
    DWORD shownTick = 0, hiddenTick = 0;        // around the splash
    std::vector<DWORD> callerMessages;          // WM_APP on the program's own window
    std::vector<DWORD> callerTimers;            // its timer
};

inline SplashProgramRecord& SplashRecord() {
    static SplashProgramRecord record;
    return record;
}

inline constexpr const wchar_t* kSplashCallerClass = L"SplashCaller";
inline constexpr UINT_PTR kSplashCallerTimer = 7;

inline LRESULT CALLBACK SplashCallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_APP:
            SplashRecord().callerMessages.push_back(GetTickCount());
            return 0;
        case WM_TIMER:
            SplashRecord().callerTimers.push_back(GetTickCount());
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, kSplashCallerTimer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

inline void SplashStartUp(HINSTANCE instance) {
    DWORD start = GetTickCount();
    ShowSplash(instance);
    for (int step = 0; step < 5; ++step) {
        Sleep(40);  // a step of the start-up's own work
        PumpSplash(10);
    }
    while (GetTickCount() - start < 2000) PumpSplash(100);
    HideSplash(instance);
}

inline int SplashProgram(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    bool about = std::wcsncmp(commandLine, L"about", 5) == 0;
    const wchar_t* number = std::wcschr(commandLine, L' ');
    WORD language = static_cast<WORD>(number != nullptr ? std::wcstol(number, nullptr, 10) : 1033);
    if (LoadLanguageList(L"\\Program Files\\Morvik\\Morvik.lng", nullptr)) LoadLanguageStrings(language);

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = SplashCallerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kSplashCallerClass;
    RegisterClassW(&windowClass);
    HWND own = CreateWindowExW(0, kSplashCallerClass, L"Caller", 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    SetTimer(own, kSplashCallerTimer, 100, nullptr);

    SplashRecord().shownTick = GetTickCount();
    if (about) ShowAboutBox(instance);
    else SplashStartUp(instance);
    SplashRecord().hiddenTick = GetTickCount();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnregisterClassW(kSplashCallerClass, instance);
    FreeLanguageStrings();
    return 0;
}
