/*
 * Builds the list of actions this device can offer and finds the entry that matches a stored slot.
 * BuildActionCatalogue probes the device, copies the fitting rows of the fixed table and then adds
 * the application buttons. All of it goes into one process-wide array of limited size, which later
 * lookups search. It has to be built before FindCatalogueEntry can match anything, and a rebuild
 * may change the index of an entry.
 */
#include "settings/ActionCatalogue.h"

#include "config/CheckedFormat.h"
#include "config/PlatformProbes.h"
#include "config/ShellButtons.h"
#include "config/WideText.h"
#include "service/actions/Bluetooth.h"
#include "service/actions/CameraToggle.h"
#include "service/actions/Radios.h"

enum { STRING_APP_BUTTON = 239 };

PROCESS_LOCAL(ActionCatalogueState, g_catalogue);

// The values index the array that AskTheDevice fills, and OFFER_KINDS is its size. A new condition
// goes before OFFER_KINDS and needs its own assignment there, or rows using it would test an unset
// value.
enum OfferedWhen { ALWAYS, WITH_SOFT_KEYS, ON_PHONE, WITH_BLUETOOTH, WITH_WLAN, FROM_WM5, WITH_CAMERA, OFFER_KINDS };

struct CatalogueRow {
    ActionKind kind;
    WORD code;
    WORD titleString;
    OfferedWhen when;
};

// The order here is the order of the catalogue; rows that are not offered leave no gap. A code is
// unique only within its kind: 33 is page up as a Keystroke and a different action as a BuiltIn.
static const CatalogueRow kRows[] = {
    {BuiltIn, 0, 200, ALWAYS},
    {Program, 0, 201, ALWAYS},
    {Keystroke, 13, 202, ALWAYS},  // Enter
    {Keystroke, 27, 203, ALWAYS},  // Escape
    {Keystroke, 38, 204, ALWAYS},  // up
    {Keystroke, 40, 205, ALWAYS},  // down
    {Keystroke, 37, 206, ALWAYS},  // left
    {Keystroke, 39, 207, ALWAYS},  // right
    {Keystroke, 33, 216, ALWAYS},  // page up
    {Keystroke, 34, 217, ALWAYS},  // page down
    {BuiltIn, 8, 208, WITH_SOFT_KEYS},
    {BuiltIn, 9, 209, WITH_SOFT_KEYS},
    {BuiltIn, 32, 245, ON_PHONE},
    {BuiltIn, 33, 246, ON_PHONE},
    {BuiltIn, 14, 229, ALWAYS},
    {BuiltIn, 15, 230, ALWAYS},
    {BuiltIn, 16, 231, ALWAYS},
    {BuiltIn, 17, 232, ALWAYS},
    {BuiltIn, 1, 210, ALWAYS},
    {BuiltIn, 2, 211, ALWAYS},
    {BuiltIn, 3, 220, ALWAYS},
    {BuiltIn, 4, 221, ALWAYS},
    {BuiltIn, 30, 152, ALWAYS},
    {BuiltIn, 5, 222, ALWAYS},
    {BuiltIn, 6, 223, ALWAYS},
    {BuiltIn, 13, 228, ALWAYS},
    {BuiltIn, 7, 224, ALWAYS},
    {BuiltIn, 27, 215, ALWAYS},
    {BuiltIn, 18, 233, ALWAYS},
    {BuiltIn, 22, 234, ALWAYS},
    {BuiltIn, 25, 213, ALWAYS},
    {BuiltIn, 10, 225, ALWAYS},
    {BuiltIn, 21, 237, ALWAYS},
    {BuiltIn, 31, 244, ALWAYS},
    {BuiltIn, 11, 226, WITH_BLUETOOTH},
    {BuiltIn, 26, 214, WITH_WLAN},
    {BuiltIn, 37, 218, ON_PHONE},
    {BuiltIn, 12, 227, FROM_WM5},
    {BuiltIn, 35, 248, ON_PHONE},
    {BuiltIn, 36, 249, WITH_CAMERA},
    {BuiltIn, 28, 150, ALWAYS},
    {BuiltIn, 23, 238, ALWAYS},
    {BuiltIn, 29, 151, ALWAYS},
    {BuiltIn, 24, 212, ALWAYS},
    {BuiltIn, 34, 247, FROM_WM5},
    {BuiltIn, 19, 235, ALWAYS},
    {BuiltIn, 20, 236, ALWAYS},
};

ActionCatalogueState* ActionCatalogue() { return g_catalogue.Get(); }

// A text by string number, formatted with one number, cut before a whole character.
static void FormatTitle(WCHAR* title, WORD number, int argument) {
    FormatArg arg = IntegerArg(argument);
    FormatString(title, CATALOGUE_TEXT_CHARS, number, &arg, 1);
    DropCutHalf(title);
}

// Returns 0 when the catalogue is full, and the callers then stop adding. The entry counts from
// this moment on, so its texts start empty and the caller fills in the title.
static CatalogueEntry* AppendEntry(ActionKind kind, WORD code) {
    ActionCatalogueState* catalogue = g_catalogue.Get();
    if (catalogue->count >= MAX_CATALOGUE_ENTRIES) return 0;
    CatalogueEntry* entry = &catalogue->entries[catalogue->count++];
    entry->kind = kind;
    entry->code = code;
    entry->title[0] = 0;
    entry->buttonName[0] = 0;
    entry->cleanup = 0;
    entry->fixedName = 1;
    return entry;
}

// Each probe asks the device once: some of them open devices and libraries.
static void AskTheDevice(bool offered[OFFER_KINDS]) {
    bool fromWm5 = OsMajorVersion() >= 5;
    bool phone = IsPhoneDevice();
    offered[ALWAYS] = true;
    // A Smartphone of any version qualifies, other devices from major version 5 on.
    offered[WITH_SOFT_KEYS] = IsSmartphone() || fromWm5;
    offered[ON_PHONE] = phone;
    offered[WITH_BLUETOOTH] = BluetoothAvailable();
    offered[WITH_WLAN] = WlanProbe();
    offered[FROM_WM5] = fromWm5;
    offered[WITH_CAMERA] = CameraDeviceAnswers();
}

// The application buttons as keystrokes, named after their registrations;
// on a Smartphone only the ones the device itself registered.
static void AppendAppButtons() {
    bool smartphone = IsSmartphone();
    for (WORD code = APP_BUTTON_FIRST; code <= APP_BUTTON_LAST; ++code) {
        WCHAR registered[SHELL_TEXT_CHARS];
        ShellButtonState state = ReadShellButton(code, registered, NULL, NULL, NULL);
        // Skipped before an entry is taken, so a button left out uses up no room.
        if (smartphone && state != SHELL_BUTTON_SYSTEM) continue;
        CatalogueEntry* entry = AppendEntry(Keystroke, code);
        if (entry == 0) return;
        int number = code - APP_BUTTON_BASE;
        // A button registered by the system is titled with its registered name; any other gets the
        // numbered text, with the number counted from APP_BUTTON_BASE.
        if (state == SHELL_BUTTON_SYSTEM) CopyWhole(entry->title, registered, CATALOGUE_TEXT_CHARS);
        else FormatTitle(entry->title, STRING_APP_BUTTON, number);
        // An unregistered button has no name of its own and takes the title just made, so the
        // title must be set first. A button registered by something other than the system keeps
        // the numbered title but carries its registered name here.
        if (state == SHELL_BUTTON_NONE) CopyWhole(entry->buttonName, entry->title, CATALOGUE_TEXT_CHARS);
        else CopyWhole(entry->buttonName, registered, CATALOGUE_TEXT_CHARS);
        // Only names registered by the system are marked fixed; this overrides the 1 that
        // AppendEntry sets.
        entry->fixedName = state == SHELL_BUTTON_SYSTEM ? 1 : 0;
    }
}

void BuildActionCatalogue() {
    g_catalogue->count = 0;
    bool offered[OFFER_KINDS];
    AskTheDevice(offered);
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const CatalogueRow& row = kRows[i];
        if (!offered[row.when]) continue;
        CatalogueEntry* entry = AppendEntry(row.kind, row.code);
        // A full catalogue ends the whole build, so the application buttons are not tried either.
        if (entry == 0) return;
        FormatTitle(entry->title, row.titleString, row.code);
    }
    AppendAppButtons();
}

int FindCatalogueEntry(const ActionSlot* slot) {
    const ActionCatalogueState* catalogue = g_catalogue.Get();
    for (int i = 0; i < catalogue->count; ++i) {
        const CatalogueEntry& entry = catalogue->entries[i];
        // Program slots match on the kind alone, whatever their code, since the table has a single
        // Program row. Other kinds need the code too: a Keystroke slot with code 13 finds Enter
        // and not the BuiltIn action 13. An action this device does not offer has no entry and
        // gives -1.
        if (entry.kind == slot->kind && (slot->kind == Program || entry.code == slot->code)) return i;
    }
    return -1;
}
