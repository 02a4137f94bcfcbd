/*
 * Warns when the Windows key's own entry is taken over while other buttons with the Win modifier
 * stay with the system. CheckWinKeyConflict returns early unless that entry exists and is taken
 * over; NameSystemWinButtons then collects the names, and an empty result means no message.
 */
#include "settings/WinKeyConflict.h"

#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "settings/ButtonList.h"
#include "settings/SettingsConfig.h"

enum {
    STRING_WIN_KEY_WARNING = 270,
    // Every name in quotes with its separator.
    NAMES_CHARS = MAX_KEYS * (BUTTON_NAME_CHARS + 4),
    WARNING_CHARS = LANGUAGE_TEXT_CHARS + NAMES_CHARS
};

// Working buffers for one check, kept off the stack; each check that reaches them starts the names
// afresh.
struct WinKeyConflictState {
    WCHAR names[NAMES_CHARS];
    WCHAR warning[WARNING_CHARS];
};
PROCESS_LOCAL(WinKeyConflictState, g_conflict);

// "\"name\", \"name\"" of the buttons with the Win modifier that the system keeps.
static void NameSystemWinButtons(WCHAR* names) {
    const ButtonConfig* config = SettingsConfig();
    const ButtonListState* list = ButtonList();
    names[0] = 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        WORD code = config->keys[i].keyCode;
        // The Windows key's own entry is passed over, because it is the button that was taken
        // over.
        if ((code & KEYCODE_WIN) == 0 || code == WIN_KEY_ENTRY_CODE || list->modes[i] != ModeSystem) continue;
        if (names[0] != 0) AppendWhole(names, NAMES_CHARS, L", ");
        AppendWhole(names, NAMES_CHARS, L"\"");
        AppendWhole(names, NAMES_CHARS, list->names[i]);
        AppendWhole(names, NAMES_CHARS, L"\"");
    }
}

void CheckWinKeyConflict() {
    int winKey = FindButton(WIN_KEY_ENTRY_CODE);
    if (winKey < 0 || ButtonList()->modes[winKey] == ModeSystem) return;
    WinKeyConflictState* state = g_conflict.Get();
    NameSystemWinButtons(state->names);
    if (state->names[0] == 0) return;
    FormatArg arg = TextArg(state->names);
    FormatString(state->warning, WARNING_CHARS, STRING_WIN_KEY_WARNING, &arg, 1);
    DropCutHalf(state->warning);
    MessageBoxW(NULL, state->warning, L"", MB_ICONEXCLAMATION | MB_TOPMOST);
}
