/*
 * Writes the edited configuration and ends the program, or explains why it could not. SaveSettings
 * derives a reduced record from the edited one, hands it to the writer and clears it again. Only
 * after a successful write do the registrations, the restart question and the quit message follow,
 * in that order.
 */
#include "settings/SaveSettings.h"

#include <string.h>

#include "config/CheckedFormat.h"
#include "config/InstallFolder.h"
#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "settings/ButtonList.h"
#include "settings/SettingsConfig.h"
#include "settings/SettingsProgram.h"
#include "settings/ShellRegistrations.h"

// The failure texts are found by number: result 1 uses 371, result 2 uses 372. FAILURE_TEXT_CHARS
// has room for two language texts, a folder path and the line breaks between them.
enum {
    STRING_RESTART_QUESTION = 340,
    STRING_RESTART_CAPTION = 341,
    STRING_NOT_SAVED_CAPTION = 370,
    STRING_FIRST_SAVE_FAILURE = 371,  // one per refusal, in the order of ConfigWriteResult from 1
    STRING_NOTHING_SAVED = 380,
    SAVE_FAILURES = CONFIG_NOT_WRITTEN,
    FAILURE_TEXT_CHARS = 2 * LANGUAGE_TEXT_CHARS + MAX_PATH + 4
};

// The saved record: a copy of the edited one, but for the buttons.
struct SaveState {
    ButtonConfig saved;
};
PROCESS_LOCAL(SaveState, g_save);

// The pointers are dropped and not freed, because the strings still belong to the edited record.
static void EmptySlots(KeyBinding* binding) {
    for (int s = 0; s < SLOT_COUNT; ++s) {
        binding->slots[s].kind = BuiltIn;
        binding->slots[s].code = 0;
        binding->slots[s].programPath = NULL;
        binding->slots[s].programArgs = NULL;
    }
}

// The kept buttons close up. With the modes system, disabled and a third that is neither, entry 0
// is left out, entry 1 becomes saved entry 0 with empty slots, and entry 2 becomes saved entry 1.
// An index into the button list therefore does not fit the saved record.
void BuildSavedRecord(ButtonConfig* saved) {
    const ButtonConfig* edited = SettingsConfig();
    const ButtonListState* list = ButtonList();
    *saved = *edited;
    saved->keyCount = 0;
    memset(saved->keys, 0, sizeof saved->keys);
    for (int i = 0; i < edited->keyCount; ++i) {
        if (list->modes[i] == ModeSystem) continue;
        KeyBinding* binding = &saved->keys[saved->keyCount++];
        *binding = edited->keys[i];
        if (list->modes[i] == ModeDisabled) EmptySlots(binding);
    }
}

// A button that was taken over at start and goes back to the system keeps
// the shell from having its own use of it until the device restarts.
static bool GivesButtonsBack() {
    const ButtonListState* list = ButtonList();
    for (int i = 0; i < ButtonCount(); ++i)
        if (list->modesAtLoad[i] != ModeSystem && list->modes[i] == ModeSystem) return true;
    return false;
}

void DescribeSaveFailure(ConfigWriteResult result, WCHAR* text, int capacity) {
    text[0] = 0;
    // A result outside the known refusals gets just the closing text, without a reason.
    if (static_cast<int>(result) >= 1 && static_cast<int>(result) <= static_cast<int>(SAVE_FAILURES)) {
        WCHAR folder[MAX_PATH];
        FormatArg arg = TextArg(GetInstallFolder(folder));
        FormatString(text, capacity, static_cast<WORD>(STRING_FIRST_SAVE_FAILURE + static_cast<int>(result) - 1), &arg, 1);
        DropCutHalf(text);
        AppendWhole(text, capacity, L"\n\n");
    }
    AppendWhole(text, capacity, GetString(STRING_NOTHING_SAVED));
}

static void ReportSaveFailure(ConfigWriteResult result) {
    WCHAR text[FAILURE_TEXT_CHARS];
    DescribeSaveFailure(result, text, FAILURE_TEXT_CHARS);
    MessageBoxW(SettingsProgram()->mainDialog, text, GetString(STRING_NOT_SAVED_CAPTION),
                MB_ICONEXCLAMATION | MB_TOPMOST);
}

// The restart takes effect at once, so whatever has to be kept must be written before this call.
// Any answer but yes lets the normal quit go on.
static void OfferRestart() {
    int answer = MessageBoxW(SettingsProgram()->mainDialog, GetString(STRING_RESTART_QUESTION),
                             GetString(STRING_RESTART_CAPTION), MB_YESNO | MB_TOPMOST);
    if (answer == IDYES) KernelIoControl(IOCTL_HAL_REBOOT, NULL, 0, NULL, 0, NULL);
}

bool SaveSettings() {
    SettingsProgramState* program = SettingsProgram();
    // The flag is only ever raised here, so advice given earlier survives, also across a save that
    // fails and is tried again.
    if (GivesButtonsBack()) program->restartAdvised = true;
    ButtonConfig* saved = &g_save->saved;
    BuildSavedRecord(saved);
    ConfigWriteResult result = CONFIG_WRITTEN;
    bool written = WriteConfiguration(saved, &result);
    // The copy shares the edited record's strings: it must not free them.
    memset(saved, 0, sizeof *saved);
    if (!written) {
        ReportSaveFailure(result);
        return false;
    }
    SaveShellRegistrations();
    if (program->restartAdvised) OfferRestart();
    // Ends the loop in RunSettings; EndSettings then removes the dialog and tells the service to
    // reload the file just written.
    PostQuitMessage(0);
    return true;
}
