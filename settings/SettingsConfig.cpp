/*
 * Keeps the one edited configuration record; callers share it by pointer.
 */
#include "settings/SettingsConfig.h"

struct SettingsConfigState {
    ButtonConfig config;
};
PROCESS_LOCAL(SettingsConfigState, g_settingsConfig);

ButtonConfig* SettingsConfig() { return &g_settingsConfig->config; }
