/*
 * Keeps one state object that callers share through its pointer.
 */
#include "settings/SettingsProgram.h"

PROCESS_LOCAL(SettingsProgramState, g_program);

SettingsProgramState* SettingsProgram() { return g_program.Get(); }
