// The service's program entry: start-up, message loop and shutdown.
#include "config/ConfigReader.h"
#include "config/ControlMessages.h"
#include "config/HotKeyRelease.h"
#include "config/InstallFolder.h"
#include "config/LanguageFile.h"
#include "config/PlatformProbes.h"
#include "service/HotKeyCapture.h"
#include "service/MainTimer.h"
#include "service/MainWindow.h"
#include "service/PhoneWait.h"
#include "service/PressState.h"
#include "service/SecondStart.h"
#include "service/ServiceState.h"
#include "service/WakeDetector.h"
#include "service/actions/DisplayPower.h"
#include "service/actions/Sound.h"
#include "service/windows/UptimeTracking.h"

enum { EXIT_DECLINED = -1, EXIT_FORWARDED = 0, EXIT_LANGUAGE_ERROR = 1 };

static void InitialiseService(HINSTANCE instance) {
    ServiceState* service = Service();
    service->instance = instance;
    service->quit = false;
    service->busy = false;
    service->suspended = false;
    service->keepAwake = false;
    service->instanceName = NULL;
    service->countdowns.clock = COUNTDOWN_IDLE;
    service->countdowns.displayCheck = 0;
    service->countdowns.uptime = 0;
    service->countdowns.reregistration = COUNTDOWN_IDLE;
    ResetPressFully();
}

// The left direction key held at start asks whether to load at all.
static bool SafeModeDeclined() {
    if ((GetAsyncKeyState(VK_LEFT) & 0x8000) == 0) return false;
    int answer = MessageBoxW(NULL, L"Do you want to load Morvik? ", L"Morvik Safe Mode",
                             MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    return answer != IDYES;
}

// A start that finds another one only hands on its command (a declined safe
// mode tells the running service to quit). True when this start ends here;
// false when the other start ended without a window and this one goes on as
// the first.
static bool HandOnToRunningService(bool declined, bool anotherStart) {
    ServiceState* service = Service();
    HWND running = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
    if (running == NULL && anotherStart) running = WaitForRunningService(&service->instanceName);
    if (running == NULL) return declined;
    if (declined) PostMessageW(running, WM_BTN_QUIT, 0, 0);
    else ForwardCommand(running, GetCommandLineW());
    return true;
}

static bool LoadLanguage() {
    WCHAR path[MAX_PATH];
    WCHAR error[LANGUAGE_ERROR_CHARS];
    error[0] = 0;
    if (!LoadLanguageList(InstallFilePath(path, L"Morvik.lng"), error)) {
        MessageBoxW(NULL, error, L"LNG file error", MB_ICONSTOP | MB_TOPMOST);
        return false;
    }
    LoadLanguageStrings(Service()->config.Language);
    return true;
}

static void RunMessageLoop() {
    ServiceState* service = Service();
    MSG msg;
    while (!service->quit) {
        BOOL got = GetMessageW(&msg, NULL, 0, 0);
        // A WM_QUIT (or a failed retrieval) would leave nothing to wait for. It
        // ends the service as WM_BTN_QUIT does, so the watchdog thread, which
        // runs until quit is set, ends too and the shutdown can wait for it.
        if (got == 0 || got == -1) {
            service->exitCode = got == 0 ? static_cast<int>(msg.wParam) : service->exitCode;
            service->quit = true;
            break;
        }
        service->exitCode = static_cast<int>(msg.wParam);
        if (msg.message == WM_BTN_QUIT) service->quit = true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

static void ShutDown() {
    ServiceState* service = Service();
    WaitForWatchdog();
    ReleaseAllButtons();
    KillTimer(service->mainWindow, MAIN_TIMER_ID);
    DestroyWindow(service->mainWindow);
    service->mainWindow = NULL;
    UnregisterMainWindowClass(service->instance);
    if (service->coredll != NULL) FreeLibrary(service->coredll);
    // Its own toggle switches keep-awake off, which also removes its notice.
    if (service->keepAwake) KeepAwakeToggle();
    service->coredll = NULL;
    service->unregisterFunc = NULL;
    FreeLanguageStrings();
    FreeConfig(&service->config);
    StopWakeDetector();
    ReleaseInstanceName(service->instanceName);
    service->instanceName = NULL;
}

PROGRAM_ENTRY(Morvik) {
    Sleep(100);
    bool anotherStart = false;
    HANDLE instanceName = ClaimInstanceName(&anotherStart);
    WCHAR folder[MAX_PATH];
    GetInstallFolder(folder);
    InitialiseService(instance);
    ServiceState* service = Service();
    service->instanceName = instanceName;
    service->isSmartphone = IsSmartphone();
    bool declined = SafeModeDeclined();
    if (HandOnToRunningService(declined, anotherStart)) {
        ReleaseInstanceName(service->instanceName);
        return declined ? EXIT_DECLINED : EXIT_FORWARDED;
    }
    service->countdowns.displayCheck = 150;
    ReadConfiguration(&service->config);
    if (BindsPhoneButtons(&service->config)) WaitForPhoneApplication();
    StartUptimeTracking(&service->config);
    if (!LoadLanguage()) {
        FreeConfig(&service->config);
        ReleaseInstanceName(service->instanceName);
        return EXIT_LANGUAGE_ERROR;
    }
    service->unregisterFunc = LoadHotKeyRelease(&service->coredll);
    RegisterMainWindowClass(instance);
    StartWakeDetector();
    service->mainWindow = CreateMainWindow(instance);
    KeyClickOff();
    StartMainTimer();
    ResetPressFully();
    CaptureAllButtons();
    StartWatchdog();
    RunMessageLoop();
    ShutDown();
    return service->exitCode;
}
