// The configuration the settings program edits: read at start-up, changed in
// memory by the dialogs and menus, written back when the person saves. Its
// keys are the entries of the button list.
#ifndef MORVIK_SETTINGS_SETTINGSCONFIG_H
#define MORVIK_SETTINGS_SETTINGSCONFIG_H

#include "config/ButtonConfig.h"

ButtonConfig* SettingsConfig();

#endif
