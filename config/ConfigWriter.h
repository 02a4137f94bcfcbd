// Writes the configuration record back to Morvik.cfg.
#ifndef MORVIK_CONFIG_CONFIGWRITER_H
#define MORVIK_CONFIG_CONFIGWRITER_H

#include "config/ButtonConfig.h"

enum ConfigWriteResult {
    CONFIG_WRITTEN = 0,
    CONFIG_NOT_CREATED = 1,
    // A program path with its arguments, or an exception text, would make a
    // line the reader cannot take whole; nothing was written.
    CONFIG_LINE_TOO_LONG = 2
};

// True when the file was written. Every Program slot receives its new Exec
// id as its code. result (optional) says why nothing was written.
bool WriteConfiguration(ButtonConfig* config, ConfigWriteResult* result);

// The text the writer produces, into buffer (capacity bytes, zero-terminated);
// returns its length, or -1 when a line would be too long or the buffer is too
// small. Renumbers the Program slots like WriteConfiguration.
int FormatConfiguration(ButtonConfig* config, char* buffer, int capacity, ConfigWriteResult* result);

#endif
