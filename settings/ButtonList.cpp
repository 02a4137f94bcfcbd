#include "settings/ButtonList.h"

#include <string.h>

#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"
#include "config/PlatformProbes.h"
#include "config/ShellButtons.h"
#include "config/WideText.h"
#include "settings/ButtonImages.h"
#include "settings/SettingsConfig.h"

enum { STRING_UNNAMED_BUTTON = 106 };

PROCESS_LOCAL(ButtonListState, g_buttonList);

// The device's own buttons, listed after the registered application buttons.
enum FixedCondition { ALWAYS, ON_PHONE, WITH_SOFT_KEYS, FIXED_CONDITIONS };
struct FixedButton {
    WORD code;
    WORD nameString;
    signed char icon;
    FixedCondition condition;
};
static const FixedButton kFixedButtons[] = {
    {0x4075, 113, 6, ALWAYS},      // F6 with the Win modifier
    {0x405B, 112, 5, ALWAYS},      // the Windows key with the Win modifier
    {0x000D, 107, 7, ALWAYS},      // the Enter key of the navigation pad
    {0x0075, 100, 1, ALWAYS},      // volume up
    {0x0076, 101, 2, ALWAYS},      // volume down
    {0x0072, 102, 3, ON_PHONE},    // Talk
    {0x0073, 103, 4, ON_PHONE},    // End
    {0x0070, 104, 0, WITH_SOFT_KEYS},
    {0x0071, 105, 0, WITH_SOFT_KEYS},
    {0x0026, 109, 0, ALWAYS},      // up
    {0x0028, 111, 0, ALWAYS},      // down
    {0x0025, 108, 0, ALWAYS},      // left
    {0x0027, 110, 0, ALWAYS},      // right
};

ButtonListState* ButtonList() { return g_buttonList.Get(); }

int ButtonCount() { return SettingsConfig()->keyCount; }

int FindButton(WORD code) {
    const ButtonConfig* config = SettingsConfig();
    for (int i = 0; i < config->keyCount; ++i)
        if (config->keys[i].keyCode == code) return i;
    return -1;
}

static void ClearEntry(int index) {
    KeyBinding* binding = &SettingsConfig()->keys[index];
    for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&binding->slots[s]);
    memset(binding, 0, sizeof *binding);
    for (int s = 0; s < SLOT_COUNT; ++s) binding->slots[s].kind = BuiltIn;
    ButtonListState* list = g_buttonList.Get();
    list->names[index][0] = 0;
    list->icons[index] = 0;
    list->modes[index] = ModeSystem;
}

int AddButton(WORD code, const WCHAR* name, int icon) {
    ButtonConfig* config = SettingsConfig();
    if (config->keyCount >= MAX_KEYS) return -1;
    int index = FindButton(code);
    if (index < 0) {
        index = config->keyCount++;
        ClearEntry(index);
        config->keys[index].keyCode = code;
    }
    ButtonListState* list = g_buttonList.Get();
    CopyWhole(list->names[index], name, BUTTON_NAME_CHARS);
    list->icons[index] = static_cast<signed char>(icon);
    return index;
}


// The shell's registered application buttons that are the device's own,
// each with its registered name and icon.
static void AddRegisteredButtons() {
    for (WORD code = APP_BUTTON_FIRST; code <= APP_BUTTON_LAST; ++code) {
        WCHAR name[SHELL_TEXT_CHARS];
        WCHAR iconFile[SHELL_TEXT_CHARS];
        WORD iconNumber = 0;
        if (ReadShellButton(code, name, NULL, iconFile, &iconNumber) != SHELL_BUTTON_SYSTEM) continue;
        int icon = AddButtonImage(iconFile, iconNumber);
        AddButton(code, name, icon < 0 ? 0 : icon);
    }
}

static void AddFixedButtons() {
    bool wanted[FIXED_CONDITIONS];
    wanted[ALWAYS] = true;
    wanted[ON_PHONE] = IsPhoneDevice();
    wanted[WITH_SOFT_KEYS] = IsSmartphone() || OsMajorVersion() >= 5;
    for (size_t i = 0; i < sizeof kFixedButtons / sizeof kFixedButtons[0]; ++i) {
        const FixedButton& fixed = kFixedButtons[i];
        if (wanted[fixed.condition]) AddButton(fixed.code, GetString(fixed.nameString), fixed.icon);
    }
}

static bool Configured(const KeyBinding* keys, int count, WORD code) {
    for (int k = 0; k < count; ++k)
        if (keys[k].keyCode == code) return true;
    return false;
}

// A full list still takes every configured key: the last entry that no
// configured key uses and that is left to the system makes room, so that
// saving never drops a key of the file.
static void MakeRoomFor(const KeyBinding* keys, int count) {
    ButtonConfig* config = SettingsConfig();
    ButtonListState* list = g_buttonList.Get();
    for (int i = config->keyCount - 1; i >= 0; --i) {
        if (list->modes[i] != ModeSystem || Configured(keys, count, config->keys[i].keyCode)) continue;
        for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&config->keys[i].slots[s]);
        for (int j = i; j + 1 < config->keyCount; ++j) {
            config->keys[j] = config->keys[j + 1];
            memcpy(list->names[j], list->names[j + 1], sizeof list->names[j]);
            list->icons[j] = list->icons[j + 1];
            list->modes[j] = list->modes[j + 1];
        }
        --config->keyCount;
        // The moved-up binding now lives one place higher: the last place holds nothing of its own.
        memset(&config->keys[config->keyCount], 0, sizeof config->keys[config->keyCount]);
        return;
    }
}

static void TakeConfiguredKey(KeyBinding* key, const KeyBinding* keys, int count) {
    int index = FindButton(key->keyCode);
    if (index < 0) {
        if (SettingsConfig()->keyCount >= MAX_KEYS) MakeRoomFor(keys, count);
        WCHAR name[BUTTON_NAME_CHARS];
        FormatArg code = IntegerArg(key->keyCode);
        FormatString(name, BUTTON_NAME_CHARS, STRING_UNNAMED_BUTTON, &code, 1);
        DropCutHalf(name);
        index = AddButton(key->keyCode, name, 0);
    }
    if (index < 0) {
        for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&key->slots[s]);
        return;
    }
    KeyBinding* entry = &SettingsConfig()->keys[index];
    // The entry takes the slots over with their strings.
    for (int s = 0; s < SLOT_COUNT; ++s) {
        ResetSlot(&entry->slots[s]);
        entry->slots[s] = key->slots[s];
        key->slots[s].programPath = NULL;
        key->slots[s].programArgs = NULL;
    }
    g_buttonList->modes[index] = CountUsedSlots(entry) != 0 ? ModeActions : ModeDisabled;
}

void BuildButtonList() {
    ButtonConfig* config = SettingsConfig();
    ButtonListState* list = g_buttonList.Get();
    // The configured keys, taken out of the record: the list is built anew in its place.
    KeyBinding keys[MAX_KEYS];
    int count = config->keyCount > MAX_KEYS ? static_cast<int>(MAX_KEYS) : static_cast<int>(config->keyCount);
    memcpy(keys, config->keys, sizeof keys);
    memset(config->keys, 0, sizeof config->keys);
    config->keyCount = 0;
    memset(list, 0, sizeof *list);

    CreateButtonImages();
    LoadOwnButtonImages();
    AddRegisteredButtons();
    AddFixedButtons();
    for (int k = 0; k < count; ++k) TakeConfiguredKey(&keys[k], keys, count);
    // Keys beyond the count hold nothing the record still owns.
    for (int k = count; k < MAX_KEYS; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&keys[k].slots[s]);
    memcpy(list->modesAtLoad, list->modes, sizeof list->modesAtLoad);
}

void FreeButtonList() {
    ButtonConfig* config = SettingsConfig();
    for (int k = 0; k < MAX_KEYS; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&config->keys[k].slots[s]);
    memset(config->keys, 0, sizeof config->keys);
    config->keyCount = 0;
    memset(g_buttonList.Get(), 0, sizeof(ButtonListState));
    DestroyButtonImages();
}
