/*
 * Turns a button's mode and gesture slots into text for display. DescribeButton picks a fixed text
 * by mode; for a button with actions it walks the slots, and DescribeAction words each one,
 * through the action catalogue where that has a matching entry. The pieces are put together by
 * appending, so both public functions first end the buffer at its first character, and the helpers
 * add to whatever is already there.
 */
#include "settings/ButtonDescription.h"

#include "config/CheckedFormat.h"
#include "config/ShellButtons.h"
#include "config/WideText.h"
#include "settings/ActionCatalogue.h"
#include "settings/ButtonList.h"
#include "settings/ProgramList.h"
#include "settings/SettingsConfig.h"

enum {
    STRING_OWN_KEY = 240,
    STRING_UNKNOWN_KEYSTROKE = 241,
    STRING_NO_PROGRAM = 242,
    STRING_UNKNOWN_ACTION = 243,
    STRING_LEFT_TO_SYSTEM = 250,
    STRING_DISABLED = 251,
    STRING_END_HANGS_UP = 252,
    STRING_VOLUME_EXCEPTIONS = 253,
    // Base of a run: the slot's index is added to it for every slot but the last, which has
    // STRING_HOLD_SLOT instead.
    STRING_FIRST_PRESS_SLOT = 260,
    STRING_HOLD_SLOT = 268,
    STRING_UNKNOWN_MODE = 269
};

// The program's display name, with its arguments after a blank, in double quotes.
static void QuoteProgram(const ActionSlot* slot, WCHAR* text) {
    // Appends rather than copies, so the text must already be terminated on entry.
    AppendWhole(text, ACTION_TEXT_CHARS, L"\"");
    if (slot->programPath != 0) {
        WCHAR name[PROGRAM_NAME_CHARS];
        DisplayNameForPath(slot->programPath, name);
        AppendWhole(text, ACTION_TEXT_CHARS, name);
    }
    if (slot->programArgs != 0) {
        AppendWhole(text, ACTION_TEXT_CHARS, L" ");
        AppendWhole(text, ACTION_TEXT_CHARS, slot->programArgs);
    }
    AppendWhole(text, ACTION_TEXT_CHARS, L"\"");
}

// The mask drops the low four bits, so a run of 16 codes matches. The bits above them must equal
// the base's, so a code with a modifier bit that the base lacks does not count.
static bool IsAppButtonKeystroke(const CatalogueEntry* entry) {
    return entry->kind == Keystroke && (entry->code & 0xFFF0) == APP_BUTTON_BASE;
}

// The catalogue has a single entry for programs, so the program's name and arguments come from the
// slot; other actions are worded from the entry alone.
static void DescribeListedAction(const CatalogueEntry* entry, const ActionSlot* slot, WCHAR* text) {
    if (entry->kind == Program) {
        QuoteProgram(slot, text);
        return;
    }
    AppendWhole(text, ACTION_TEXT_CHARS, entry->title);
    if (IsAppButtonKeystroke(entry) && entry->fixedName == 0) {
        AppendWhole(text, ACTION_TEXT_CHARS, L" (\"");
        AppendWhole(text, ACTION_TEXT_CHARS, entry->buttonName);
        AppendWhole(text, ACTION_TEXT_CHARS, L"\")");
    }
}

void DescribeAction(WORD keyCode, const ActionSlot* slot, WCHAR* text) {
    text[0] = 0;
    // Tested before the catalogue, which may list the same key code and would then show its title
    // instead of the button's own-key text.
    if (slot->kind == Keystroke && slot->code == keyCode) {
        CopyWhole(text, GetString(STRING_OWN_KEY), ACTION_TEXT_CHARS);
        return;
    }
    // The catalogue always has its program entry, which would show a program
    // action without a program as an empty pair of quotes.
    if (slot->kind == Program && slot->programPath == 0) {
        CopyWhole(text, GetString(STRING_NO_PROGRAM), ACTION_TEXT_CHARS);
        return;
    }
    int found = FindCatalogueEntry(slot);
    if (found >= 0) {
        DescribeListedAction(&ActionCatalogue()->entries[found], slot, text);
        return;
    }
    // The catalogue did not know the action. A keystroke is then shown by its number, since the
    // code is all the slot tells about it.
    if (slot->kind == Keystroke) {
        FormatArg code = IntegerArg(slot->code);
        FormatString(text, ACTION_TEXT_CHARS, STRING_UNKNOWN_KEYSTROKE, &code, 1);
        DropCutHalf(text);
    } else if (slot->kind == Program) {
        // A program that gets here has a path, because the slot without one returned above.
        QuoteProgram(slot, text);
    } else {
        CopyWhole(text, GetString(STRING_UNKNOWN_ACTION), ACTION_TEXT_CHARS);
    }
}

static void AppendLine(WCHAR* text, const WCHAR* line) {
    AppendWhole(text, DESCRIPTION_CHARS, line);
    AppendWhole(text, DESCRIPTION_CHARS, L"\n");
}

// The line before the gestures: what the telephone rules do to the button first.
static void AppendRuleLine(WORD keyCode, WCHAR* text) {
    const ButtonConfig* config = SettingsConfig();
    // End is compared by its masked key code, so its modifier variants get the line too. The
    // volume keys are compared by the whole code, so a variant with modifier bits gets none.
    if ((keyCode & KEYCODE_VK_MASK) == KEY_END && (config->Options & OPT_END_HANGS_UP) != 0)
        AppendLine(text, GetString(STRING_END_HANGS_UP));
    else if ((keyCode == KEY_VOLUME_UP || keyCode == KEY_VOLUME_DOWN) && config->VOptions != 0)
        AppendLine(text, GetString(STRING_VOLUME_EXCEPTIONS));
}

static void DescribeActions(const KeyBinding* binding, WCHAR* text) {
    AppendRuleLine(binding->keyCode, text);
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const ActionSlot* slot = &binding->slots[s];
        if (IsEmptySlot(slot)) continue;
        // With four slots, slots 0 to 2 take strings 260 to 262 and slot 3 takes 268.
        WORD label = static_cast<WORD>(s < SLOT_COUNT - 1 ? STRING_FIRST_PRESS_SLOT + s : STRING_HOLD_SLOT);
        WCHAR action[ACTION_TEXT_CHARS];
        DescribeAction(binding->keyCode, slot, action);
        AppendWhole(text, DESCRIPTION_CHARS, GetString(label));
        AppendLine(text, action);
    }
    // A blank line closes the description even when every slot was empty; DESCRIPTION_CHARS has
    // room for it and for the terminator.
    AppendWhole(text, DESCRIPTION_CHARS, L"\n");
}

void DescribeButton(int index, WCHAR* text) {
    text[0] = 0;
    if (index < 0 || index >= ButtonCount()) return;
    switch (ButtonList()->modes[index]) {
        case ModeSystem:
            CopyWhole(text, GetString(STRING_LEFT_TO_SYSTEM), DESCRIPTION_CHARS);
            break;
        case ModeDisabled:
            CopyWhole(text, GetString(STRING_DISABLED), DESCRIPTION_CHARS);
            break;
        case ModeActions:
            // The modes and the configuration's keys are parallel arrays, so one index serves
            // both.
            DescribeActions(&SettingsConfig()->keys[index], text);
            break;
        default:
            CopyWhole(text, GetString(STRING_UNKNOWN_MODE), DESCRIPTION_CHARS);
            break;
    }
}
