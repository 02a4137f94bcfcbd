// Texts that tell what a button does: the main dialog's description field and
// the summary file.
#ifndef MORVIK_SETTINGS_BUTTONDESCRIPTION_H
#define MORVIK_SETTINGS_BUTTONDESCRIPTION_H

#include "config/ButtonConfig.h"
#include "config/LanguageFile.h"

// Sized for the longest texts the pieces make, so that nothing is cut: an
// action is at most a quoted program with its arguments (a path and an
// argument text of MAX_PATH each), a language text, or a title with a
// button's name; a description is a first line and four gesture lines, each
// a language text followed by an action. A longer text (a path longer than
// the device takes) is cut before a whole character.
enum {
    ACTION_TEXT_CHARS = 2 * MAX_PATH + 8,
    DESCRIPTION_CHARS = (LANGUAGE_TEXT_CHARS + 1) + SLOT_COUNT * (LANGUAGE_TEXT_CHARS + ACTION_TEXT_CHARS + 1) + 2
};

// What a gesture slot of the button with code keyCode does, into text (ACTION_TEXT_CHARS).
void DescribeAction(WORD keyCode, const ActionSlot* slot, WCHAR* text);
// What the button list's entry index does, line by line, into text
// (DESCRIPTION_CHARS); empty for an index outside the list.
void DescribeButton(int index, WCHAR* text);

#endif
