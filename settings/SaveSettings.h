// Save and quit: the configuration written, the shell's registrations of
// application buttons brought up to date, the restart offered where the
// changes need one, and the program ended. When the file cannot be written
// the person is told why and the program stays open with the edits; then
// neither the file nor the registrations change.
#ifndef MORVIK_SETTINGS_SAVESETTINGS_H
#define MORVIK_SETTINGS_SAVESETTINGS_H

#include "config/ButtonConfig.h"
#include "config/ConfigWriter.h"

// True when the settings were saved and the program is ending.
bool SaveSettings();

// The record as the file is to hold it, sharing the edited record's strings:
// a button left to the system is left out, a disabled one has four empty
// slots. The edited record stays as it is, so that a save that fails loses
// nothing.
void BuildSavedRecord(ButtonConfig* saved);

// The message that says why nothing was saved, into text (capacity characters).
void DescribeSaveFailure(ConfigWriteResult result, WCHAR* text, int capacity);

#endif
