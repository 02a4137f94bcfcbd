// The settings program's entry: start-up behind the splash window, the main
// dialog's message loop, and the end, which tells the service to reload.
#include "config/ConfigReader.h"
#include "config/ControlMessages.h"
#include "config/HotKeyRelease.h"
#include "config/InstallFolder.h"
#include "config/LanguageFile.h"
#include "config/PlatformProbes.h"
#include "service/actions/Sound.h"
#include "service/windows/SplashWindow.h"
#include "settings/ActionCatalogue.h"
#include "settings/ButtonList.h"
#include "settings/KeyRules.h"
#include "settings/MainDialog.h"
#include "settings/ProgramList.h"
#include "settings/SettingsConfig.h"
#include "settings/SettingsMain.h"
#include "settings/SettingsProgram.h"
#include "settings/StorageCardNotice.h"
#include "settings/WinKeyConflict.h"

enum {
    SPLASH_MINIMUM_MS = 2000,
    BUILD_PUMP_MS = 10,
    WAIT_PUMP_MS = 100
};

static bool LoadLanguageFile() {
    WCHAR path[MAX_PATH];
    WCHAR error[LANGUAGE_ERROR_CHARS];
    error[0] = 0;
    if (LoadLanguageList(InstallFilePath(path, L"Morvik.lng"), error)) return true;
    MessageBoxW(NULL, error, L"LNG file error", MB_OK | MB_ICONSTOP | MB_TOPMOST);
    return false;
}

// A configured language the file does not offer becomes its first one.
static void ChooseListedLanguage() {
    ButtonConfig* config = SettingsConfig();
    for (int i = 0; i < LanguageCount(); ++i)
        if (LanguageAt(i)->id == config->Language) return;
    config->Language = LanguageAt(0)->id;
}

// The lists are built while the splash shows, which stays at least two
// seconds from shownAt, so that the person can read it.
static void BuildListsBehindSplash(DWORD shownAt) {
    HINSTANCE instance = SettingsProgram()->instance;
    ShowSplash(instance);
    BuildButtonList();
    PumpSplash(BUILD_PUMP_MS);
    BuildActionCatalogue();
    PumpSplash(BUILD_PUMP_MS);
    BuildProgramList();
    PumpSplash(BUILD_PUMP_MS);
    // The difference stays right when the tick count wraps.
    for (DWORD passed = GetTickCount() - shownAt; passed < SPLASH_MINIMUM_MS; passed = GetTickCount() - shownAt) {
        DWORD left = SPLASH_MINIMUM_MS - passed;
        PumpSplash(left < WAIT_PUMP_MS ? left : static_cast<DWORD>(WAIT_PUMP_MS));
    }
    HideSplash(instance);
}

void RunSettings() {
    MSG message;
    for (;;) {
        BOOL got = GetMessageW(&message, NULL, 0, 0);
        if (got == 0 || got == -1) break;
        if (SettingsProgram()->keyRules && ApplyKeyRules(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

static void TellServiceToReload() {
    HWND service = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
    if (service != NULL) PostMessageW(service, WM_BTN_RELOAD, 0, 0);
}

static void ReleaseEverything() {
    SettingsProgramState* program = SettingsProgram();
    FreeProgramList();
    FreeButtonList();
    FreeConfig(SettingsConfig());
    FreeLanguageStrings();
    if (program->coredll != NULL) FreeLibrary(program->coredll);
    program->coredll = NULL;
    program->releaseHotKey = NULL;
}

bool StartSettings(HINSTANCE instance, int* exitCode) {
    SettingsProgramState* program = SettingsProgram();
    program->instance = instance;
    program->isSmartphone = IsSmartphone();
    program->restartAdvised = false;
    // Errors in the file are the reader's to show; the program goes on with what was read.
    ReadConfiguration(SettingsConfig());
    if (!LoadLanguageFile()) {
        FreeConfig(SettingsConfig());
        *exitCode = SETTINGS_EXIT_LANGUAGE_ERROR;
        return false;
    }
    ChooseListedLanguage();
    LoadLanguageStrings(SettingsConfig()->Language);
    DWORD shownAt = GetTickCount();
    program->releaseHotKey = LoadHotKeyRelease(&program->coredll);
    BuildListsBehindSplash(shownAt);
    HWND dialog = CreateMainDialog();
    if (dialog == NULL) {
        ReleaseEverything();
        *exitCode = SETTINGS_EXIT_NO_DIALOG;
        return false;
    }
    ShowStorageCardNotice(dialog);
    CheckWinKeyConflict();
    program->keyRules = true;
    return true;
}

int EndSettings() {
    SettingsProgram()->keyRules = false;
    DestroyMainDialog();
    TellServiceToReload();
    KeyClickOff();
    ReleaseEverything();
    return SETTINGS_EXIT_DONE;
}

PROGRAM_ENTRY(MorvikSettings) {
    int exitCode = SETTINGS_EXIT_DONE;
    if (!StartSettings(instance, &exitCode)) return exitCode;
    RunSettings();
    return EndSettings();
}
