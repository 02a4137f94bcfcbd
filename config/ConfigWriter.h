// Writes the configuration record back to Morvik.cfg.
#ifndef MORVIK_CONFIG_CONFIGWRITER_H
#define MORVIK_CONFIG_CONFIGWRITER_H

#include "config/ButtonConfig.h"
#include "config/ConfigReader.h"

// Why nothing was written. On every refusal and failure the old file stays
// as it was; the record keeps its Exec ids.
enum ConfigWriteResult {
    CONFIG_WRITTEN = 0,
    // The new file could not be made, or Morvik.cfg is read-only.
    CONFIG_NOT_CREATED = 1,
    // A program path with its arguments, or an exception text, would make a
    // line the reader cannot take whole.
    CONFIG_LINE_TOO_LONG = 2,
    // More distinct programs (path and arguments) than the file has Exec lines.
    CONFIG_TOO_MANY_PROGRAMS = 3,
    // A text the file cannot hold as it stands: a line end, a semicolon (the
    // reader takes it for a comment), a character the device's code page has
    // no byte for; in a path also a double quote; in arguments white space at
    // either end, in an exception white space at its end or a control
    // character at its start (the reader drops them).
    CONFIG_BAD_PROGRAM_PATH = 4,
    CONFIG_BAD_PROGRAM_ARGS = 5,
    CONFIG_BAD_EXCEPTION = 6,
    // Two buttons with the same key code: the reader stops at the second.
    CONFIG_DUPLICATE_KEY = 7,
    // More exceptions than the reader keeps.
    CONFIG_TOO_MANY_EXCEPTIONS = 8,
    // Writing, flushing or putting the new file in place failed (a full store,
    // a failing device): Morvik.cfg is still the old file.
    CONFIG_NOT_WRITTEN = 9
};

// The largest text a writable record makes: every Exec and TMException line
// at the reader's limit, all buttons, a full menu and the settings.
enum {
    CONFIG_SETTINGS_BYTES = 512,
    CONFIG_KEY_LINE_BYTES = 8 + SLOT_COUNT * 6 + 2,
    CONFIG_MENU_LINE_BYTES = 12 + MAX_MENU_ACTIONS * 6 + 2,
    CONFIG_TEXT_BYTES = CONFIG_SETTINGS_BYTES + MAX_EXEC * (CONFIG_LINE_CHARS + 2) + 2 +
                        MAX_KEYS * CONFIG_KEY_LINE_BYTES + 2 + CONFIG_MENU_LINE_BYTES +
                        MAX_TM_EXCEPTIONS * (CONFIG_LINE_CHARS + 2) + 2 + 1
};

// True when the new file is in place. Every Program slot then carries its
// Exec id as its code; slots that start the same program share one id.
// result (optional) says why nothing was written.
bool WriteConfiguration(ButtonConfig* config, ConfigWriteResult* result);

// The text the writer produces, into buffer (capacity bytes, zero-terminated);
// returns its length, or -1 with the reason in result (CONFIG_NOT_CREATED when
// the buffer is too small; CONFIG_TEXT_BYTES always suffices). On success the
// Program slots get their Exec ids like WriteConfiguration.
int FormatConfiguration(ButtonConfig* config, char* buffer, int capacity, ConfigWriteResult* result);

#endif
