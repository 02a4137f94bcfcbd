// Every action the person may pick for a gesture or for the action menu, in
// the order the pickers show them: no action, a program, the keys of the
// navigation pad, the built-in actions the device can run, and the
// application buttons as keystrokes.
#ifndef MORVIK_SETTINGS_ACTIONCATALOGUE_H
#define MORVIK_SETTINGS_ACTIONCATALOGUE_H

#include "config/ButtonConfig.h"

enum { MAX_CATALOGUE_ENTRIES = 63, CATALOGUE_TEXT_CHARS = 63 };

struct CatalogueEntry {
    ActionKind kind;  // Keystroke, Program or BuiltIn
    WORD code;        // key code, built-in number, or 0 for the one Program entry
    WCHAR title[CATALOGUE_TEXT_CHARS];
    // An application button's name with the shell; empty for other entries.
    WCHAR buttonName[CATALOGUE_TEXT_CHARS];
    BYTE cleanup;    // a mark used only while saving
    BYTE fixedName;  // 0: an application button whose registration the program may write
};

struct ActionCatalogueState {
    CatalogueEntry entries[MAX_CATALOGUE_ENTRIES];
    int count;
};

void BuildActionCatalogue();
// The first entry of the slot's kind and, but for a program, its code; -1 when none.
int FindCatalogueEntry(const ActionSlot* slot);
ActionCatalogueState* ActionCatalogue();

#endif
