#include "settings/ShellRegistrations.h"

#include "config/ShellButtons.h"
#include "settings/ActionCatalogue.h"
#include "settings/ButtonList.h"
#include "settings/SettingsConfig.h"
#include "settings/ShellButtonWriter.h"

enum { OWN_REGISTRATION_UNUSED = 0xFF };

static bool IsAppButtonEntry(const CatalogueEntry* entry) {
    return entry->kind == Keystroke && (entry->code & 0xFFF0) == APP_BUTTON_BASE;
}

void SaveShellRegistrations() {
    ActionCatalogueState* catalogue = ActionCatalogue();
    // Every registration of the program's own is unused until a gesture is found that sends its key.
    for (int i = 0; i < catalogue->count; ++i) {
        CatalogueEntry* entry = &catalogue->entries[i];
        bool own = IsAppButtonEntry(entry) && ReadShellButton(entry->code, 0, 0, 0, 0) == SHELL_BUTTON_OWN;
        entry->cleanup = own ? OWN_REGISTRATION_UNUSED : 0;
    }
    WCHAR iconText[SHELL_ICON_TEXT_CHARS];
    OwnShellIconText(iconText);
    const ButtonConfig* config = SettingsConfig();
    const ButtonListState* list = ButtonList();
    for (int k = 0; k < config->keyCount; ++k) {
        // Only the gestures that are saved count: a button left to the system or disabled saves none.
        if (list->modes[k] != ModeActions) continue;
        for (int s = 0; s < SLOT_COUNT; ++s) {
            int found = FindCatalogueEntry(&config->keys[k].slots[s]);
            if (found < 0) continue;
            CatalogueEntry* entry = &catalogue->entries[found];
            if (entry->kind != Keystroke || entry->fixedName != 0) continue;
            WriteShellButton(entry->code, entry->buttonName, 0, iconText);
            entry->cleanup = 0;
        }
    }
    for (int i = 0; i < catalogue->count; ++i)
        if (catalogue->entries[i].cleanup == OWN_REGISTRATION_UNUSED) DeleteShellButton(catalogue->entries[i].code);
}
