/*
 * Manages the strings and defaults of a ButtonConfig record. Slot texts are separate heap blocks
 * made by CopyText and released by ResetSlot, so a byte-wise copy of a record shares them and only
 * one of the two may be freed. FreeConfig and ResetConfig free whatever pointers they find, which
 * means a record has to be zero-filled before its first use. ResetConfig builds on FreeConfig: the
 * zero fill supplies the defaults that are not set explicitly afterwards.
 */
#include "config/ButtonConfig.h"

#include <string.h>

#include "config/PlatformProbes.h"
#include "service/actions/Bluetooth.h"
#include "service/actions/Radios.h"

WCHAR* CopyText(const WCHAR* text) {
    if (text == NULL) return NULL;
    size_t length = 0;
    while (text[length] != 0) ++length;
    WCHAR* copy = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, static_cast<UINT>((length + 1) * sizeof(WCHAR))));
    if (copy == NULL) return NULL;
    for (size_t i = 0; i <= length; ++i) copy[i] = text[i];
    return copy;
}

void ResetSlot(ActionSlot* slot) {
    if (slot->programPath != NULL) LocalFree(slot->programPath);
    if (slot->programArgs != NULL) LocalFree(slot->programArgs);
    slot->programPath = NULL;
    slot->programArgs = NULL;
}

void AttachProgram(ActionSlot* slot, const WCHAR* path, const WCHAR* args) {
    // The old texts are freed first, so path and args must not point at this slot's own strings.
    ResetSlot(slot);
    if (slot->kind != Program) return;
    if (path != NULL && path[0] != 0) slot->programPath = CopyText(path);
    if (args != NULL && args[0] != 0) slot->programArgs = CopyText(args);
}

void AppendMenuAction(ButtonConfig* config, WORD code) {
    for (int i = 0; i < MAX_MENU_ACTIONS; ++i) {
        // Code 0 marks a free entry; when all 20 are taken the action is dropped without a report.
        if (config->MenuActions[i].code == 0) {
            config->MenuActions[i].kind = BuiltIn;
            config->MenuActions[i].code = code;
            return;
        }
    }
}

// Gives the index of the last used slot plus one, not a tally: with only slots 0 and 2 in use the
// result is 3.
int CountUsedSlots(const KeyBinding* binding) {
    for (int i = SLOT_COUNT - 1; i >= 0; --i) {
        if (binding->slots[i].kind == Program || binding->slots[i].code != 0) return i + 1;
    }
    return 0;
}

bool IsEmptySlot(const ActionSlot* slot) { return slot->kind == BuiltIn && slot->code == 0; }

void FreeConfig(ButtonConfig* config) {
    // Strings can sit in any slot the settings program edited, so free them all.
    for (int k = 0; k < MAX_KEYS; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s) ResetSlot(&config->keys[k].slots[s]);
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m) ResetSlot(&config->MenuActions[m]);
    for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t)
        if (config->tmExceptions[t] != NULL) LocalFree(config->tmExceptions[t]);
    memset(config, 0, sizeof(*config));
}

static WORD DefaultLanguage() {
    HKEY key = NULL;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"nls", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    LONG result = RegQueryValueExW(key, L"DefaultLCID", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The query also succeeds for values of other types, hence the checks. The low word of an LCID
    // is its language identifier: 0x00000409 gives 0x0409.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return 0;
    return static_cast<WORD>(value & 0xFFFF);
}

void ResetConfig(ButtonConfig* config) {
    FreeConfig(config);
    config->Language = DefaultLanguage();
    config->VOptions = IsPhoneDevice() ? 1 : 0;
    config->Options = OPT_NOTIFY | OPT_END_HANGS_UP;
    config->Orientation = 11;
    config->Temp100C = 100;
    static const WORD kMenuBefore[] = {13, 3, 25, 7, 21};
    static const WORD kMenuAfter[] = {28, 23, 29, 10, 24, 19, 20};
    // The calls append in menu order and fill at most 5 + 2 + 7 = 14 of the 20 entries.
    for (size_t i = 0; i < sizeof(kMenuBefore) / sizeof(kMenuBefore[0]); ++i) AppendMenuAction(config, kMenuBefore[i]);
    if (BluetoothAvailable()) AppendMenuAction(config, 11);
    if (WlanProbe()) AppendMenuAction(config, 26);
    for (size_t i = 0; i < sizeof(kMenuAfter) / sizeof(kMenuAfter[0]); ++i) AppendMenuAction(config, kMenuAfter[i]);
}
