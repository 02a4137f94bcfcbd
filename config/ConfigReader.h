// Reads Morvik.cfg into the configuration record.
#ifndef MORVIK_CONFIG_CONFIGREADER_H
#define MORVIK_CONFIG_CONFIGREADER_H

#include "config/ButtonConfig.h"
#include "config/ReplaceFile.h"

enum { CONFIG_FILE_BYTES = 32766, CONFIG_LINE_CHARS = 250, CONFIG_MESSAGE_CHARS = 64 };

// The file in the installation folder; while the writer puts a new one in its
// place, the new text goes to a side file first and the old file is moved aside.
#define CONFIG_FILE_NAME L"Morvik.cfg"
#define CONFIG_NEW_FILE_NAME L"Morvik.cfg.new"
#define CONFIG_OLD_FILE_NAME L"Morvik.cfg.old"
extern const ReplacedFile kConfigFileNames;

struct ConfigError {
    int line;
    WCHAR message[CONFIG_MESSAGE_CHARS];
};

// The whole file: true when read without error. False without a message when
// the file cannot be opened; false after a message box when it has an error.
// When Morvik.cfg does not exist, the old file a cut-short replace left aside
// is read in its place.
bool ReadConfiguration(ButtonConfig* config);
// The parser behind it, on the file's bytes (zero-terminated, at most
// CONFIG_FILE_BYTES are looked at), into a record the caller has reset. On an
// error returns false and fills error.
bool ParseConfiguration(const char* text, ButtonConfig* config, ConfigError* error);

#endif
